#pragma once

// Meshes on the GPU, by the name a MeshRenderer gives: primitives built once, mesh files below
// the assets folder read on first use. A file that cannot be read logs one line naming it and the
// object that asked, and draws as a magenta box.

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/desktop/frustum.hpp"
#include "platform/desktop/gl.hpp"
#include "platform/desktop/meshes.hpp"

namespace qb {

class GameObject;
class Log;

// How a mesh is shaded, as the lit shader's u_material reads it.
enum class Material : int { Paint = 0, Asphalt, Terrain, Glass, Metal, Rubber, Lamp };

// The material a mesh name asks for: "asphalt" and "terrain" are boxes textured in world space,
// "lamp" a box that glows in its colour, "glass_*" glass, "rim" metal, "tyre" rubber; everything
// else paint.
Material materialFor(const std::string& meshName);

// The shape a mesh name draws: the material names above that are boxes give "box".
std::string shapeFor(const std::string& meshName);

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  bool placeholder = false;         // stands in for a file that could not be read
  BoundingSphere bounds;            // in the mesh's own units
  const GpuMesh* coarse = nullptr;  // fewer faces, for when it covers few pixels
  bool closed =
      false;  // a closed primitive wound counter-clockwise from outside: no back face shows
  Material material = Material::Paint;
};

class MeshLibrary {
 public:
  MeshLibrary(Log& log, std::filesystem::path assetsDir);
  ~MeshLibrary();
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;

  // `asker` is named in the log line when the file cannot be read.
  const GpuMesh& get(const std::string& name, const GameObject& asker);
  void draw(const GpuMesh& mesh) const;
  // Draws `count` copies, each placed by its own entry of the bound instance buffer.
  void drawInstanced(const GpuMesh& mesh, int count) const;

 private:
  GpuMesh upload(const MeshData& data);

  Log& log_;
  std::filesystem::path assetsDir_;
  std::map<std::string, GpuMesh> meshes_;
  std::set<std::string> reported_;
};

}  // namespace qb
