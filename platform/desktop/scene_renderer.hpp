#pragma once

// The 3D view: every visible MeshRenderer lit by the scene's sun with cascaded shadows, then the
// skid marks and smoke. Renderers come from the runtime's live list; each pass draws only what
// its view box touches, one instanced draw per mesh (colours and placements per instance), then
// the translucent ones far to near. A renderer's placement is kept until its object moves; round
// primitives and car parts that look small on screen or in the shadow map draw coarser forms.

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/desktop/camera_director.hpp"
#include "platform/desktop/effects_renderer.hpp"
#include "platform/desktop/mesh_library.hpp"
#include "platform/desktop/shaders.hpp"
#include "platform/desktop/shadow_map.hpp"

namespace qb {

class GameObject;
class Log;
class MeshRenderer;
class Runtime;
class SkidMarks;
class SmokeParticles;

struct ShadowSettings {
  int cascades = 2;
  float distance = 60;  // m; 0 switches shadows off
  bool soft = true;     // 3x3 filtered edges; else 2x2
};

// The sky and fog colours a scene's clear colour stands for: the clear colour is the horizon's
// haze, the zenith a deeper shade of it.
struct SkyColors {
  Color horizon, zenith, groundHaze;
  Color ambientSky, ambientGround;  // the hemisphere's light from above and below
};
SkyColors skyColorsFor(Color clearColor);

class SceneRenderer {
 public:
  SceneRenderer(Log& log, std::filesystem::path assetsDir);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Draws into the bound framebuffer of `width` x `height` pixels.
  void render(Runtime& runtime, const DirectedView& view, int width, int height,
              const ShadowSettings& shadows, const SkidMarks& skids, const SmokeParticles& smoke,
              const SmokeParticles* flames = nullptr);

 private:
  // Per instance, as the shaders read it: model matrix, normal matrix (3x3), colour.
  struct Instance {
    float model[16];
    float normal[9];
    float color[4];
  };
  // What a renderer draws and where, kept while its mesh name and its object's place stay.
  struct CachedMesh {
    std::uint64_t serial = 0;  // of the renderer: a new one at a freed address starts anew
    std::string name;
    const GpuMesh* mesh = nullptr;  // at its finest
    std::uint32_t placeChanges = 0;
    Instance instance{};         // its colour is the frame's
    BoundingSphere bounds;       // world
    bool cullBackFaces = false;  // a closed mesh not turned inside out by a mirroring scale
  };
  // A renderer drawn this frame.
  struct Item {
    const CachedMesh* place;
    Color color;
    const GpuMesh* mesh;  // the level the main view draws
    float distance2;      // m² from the eye to the bounds' centre
    bool castShadows;
  };
  // `pixelsPerMetre`: how many pixels tall one metre looks one metre in front of `eye`.
  void collect(Runtime& runtime, Vec3 eye, float pixelsPerMetre);
  // The renderer's mesh and placement, recomputed only after they changed.
  const CachedMesh& placed(const MeshRenderer& renderer);
  // An item and the level of its mesh one pass draws.
  struct Drawn {
    const Item* item;
    const GpuMesh* mesh;
  };
  // Uploads `batch` (sorted by mesh) and draws it with one instanced call per run of one mesh.
  // The shadow pass needs placements only; the opaque pass skips back faces of closed meshes.
  enum class Pass { Shadow, Opaque, Translucent };
  void drawBatches(const std::vector<Drawn>& batch, Pass pass);

  Log& log_;
  MeshLibrary meshes_;
  void drawSky(const DirectedView& view, float aspect, const SkyColors& sky, Vec3 towardsSun,
               Color sunColor);

  // The lit program for plain materials, for the textured ground, and for glass.
  std::array<ShaderProgram, 3> lit_;
  ShaderProgram depth_, sky_;
  GLuint noiseTexture_ = 0, emptyVao_ = 0;
  int boundLit_ = -1;
  ShadowMap shadowMap_;
  EffectsRenderer effects_;
  std::vector<Item> items_;
  std::vector<Drawn> batch_;
  std::vector<Instance> instances_;
  GLuint instanceBuffer_ = 0;
  std::unordered_map<const MeshRenderer*, CachedMesh> meshCache_;
};

}  // namespace qb
