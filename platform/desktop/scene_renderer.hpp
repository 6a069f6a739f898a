#pragma once

// The 3D view: every visible MeshRenderer lit by the scene's sun with cascaded shadows, then the
// skid marks and smoke.

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/desktop/camera_director.hpp"
#include "platform/desktop/effects_renderer.hpp"
#include "platform/desktop/mesh_library.hpp"
#include "platform/desktop/shaders.hpp"
#include "platform/desktop/shadow_map.hpp"

namespace qb {

class GameObject;
class Log;
class Runtime;
class SkidMarks;
class SmokeParticles;

struct ShadowSettings {
  int cascades = 2;
  float distance = 60;  // m; 0 switches shadows off
};

class SceneRenderer {
 public:
  SceneRenderer(Log& log, std::filesystem::path assetsDir);

  // Draws into the bound framebuffer of `width` x `height` pixels.
  void render(Runtime& runtime, const DirectedView& view, int width, int height,
              const ShadowSettings& shadows, const SkidMarks& skids, const SmokeParticles& smoke,
              const SmokeParticles* flames = nullptr);

 private:
  struct Item {
    Mat4 model;
    Color color;
    const GpuMesh* mesh;
    bool castShadows;
  };
  void collect(GameObject& obj, const Mat4& parent);

  Log& log_;
  MeshLibrary meshes_;
  ShaderProgram lit_, depth_;
  ShadowMap shadowMap_;
  EffectsRenderer effects_;
  std::vector<Item> items_;
};

}  // namespace qb
