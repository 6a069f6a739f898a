/*
 * Turns mesh names into GPU buffers and keeps them until the library is destroyed. get() tries its
 * cache, then the car meshes, the primitives and last a file, and it stores whatever it made,
 * placeholders included, so a name is built once. The references it returns and the links to
 * coarser forms point into a std::map, whose elements stay put when others are added. The GL
 * context must be current for get(), drawing and destruction.
 */
#include "platform/desktop/mesh_library.hpp"

#include <cstddef>

#include "platform/core/log.hpp"
#include "platform/desktop/car_meshes.hpp"
#include "platform/engine/game_object.hpp"

namespace qb {

Material materialFor(const std::string& name) {
  if (name == "asphalt") return Material::Asphalt;
  if (name == "terrain") return Material::Terrain;
  if (name == "lamp") return Material::Lamp;
  if (name == "rim") return Material::Metal;
  if (name == "tyre") return Material::Rubber;
  // Only the prefix with its underscore counts: "glass_left" is glass, while plain "glass" falls
  // through to paint.
  if (name.starts_with("glass_")) return Material::Glass;
  return Material::Paint;
}

std::string shapeFor(const std::string& name) {
  if (name == "asphalt" || name == "terrain" || name == "lamp") return "box";
  return name;
}

MeshLibrary::MeshLibrary(Log& log, std::filesystem::path assetsDir)
    : log_(log), assetsDir_(std::move(assetsDir)) {}

MeshLibrary::~MeshLibrary() {
  // Coarser forms are entries of their own, so this loop frees them too; the coarse pointers own
  // nothing.
  for (auto& [name, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
}

GpuMesh MeshLibrary::upload(const MeshData& data) {
  GpuMesh m;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshData::Vertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &m.ibo);
  // The vertex array records the index buffer bound while it is active, so this must come after
  // glBindVertexArray.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshData::Vertex),
                        reinterpret_cast<void*>(offsetof(MeshData::Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshData::Vertex),
                        reinterpret_cast<void*>(offsetof(MeshData::Vertex, normal)));
  // Unbinding keeps a later index buffer bind from changing this mesh.
  glBindVertexArray(0);
  m.indexCount = static_cast<GLsizei>(data.indices.size());
  // With no vertices there is no first element to point at, and the bounds keep their radius of 0.
  if (!data.vertices.empty())
    m.bounds = boundingSphereOf(&data.vertices[0].position, data.vertices.size(),
                                sizeof(MeshData::Vertex));
  return m;
}

const GpuMesh& MeshLibrary::get(const std::string& name, const GameObject& asker) {
  if (auto it = meshes_.find(name); it != meshes_.end()) {
    if (!it->second.placeholder) return it->second;
    const std::string objectPath = asker.path();
    // insert() reports whether the pair is new, so each object is logged once per mesh name and
    // not on every call.
    if (reported_.insert(name + "\n" + objectPath).second)
      log_.write("desktop: mesh file " + name + " for " + objectPath +
                 " cannot be read; drawing a placeholder");
    return it->second;
  }
  // A made mesh and its coarser forms, each linked from the next finer one.
  const auto made = [&](const MeshData& finest, bool closed, auto coarser) -> const GpuMesh& {
    GpuMesh& m = meshes_[name] = upload(finest);
    m.closed = closed;
    m.material = materialFor(name);
    GpuMesh* finer = &m;
    // The loop ends at the first level the maker has no mesh for. A sphere yields "sphere",
    // "sphere#coarse1" and "sphere#coarse2", linked in that order.
    for (int level = 1; auto coarse = coarser(level); ++level) {
      GpuMesh& c = meshes_[name + "#coarse" + std::to_string(level)] = upload(*coarse);
      c.closed = m.closed;
      c.material = m.material;
      finer->coarse = &c;
      finer = &c;
    }
    return m;
  };
  // A car mesh takes precedence over a primitive or file of the same name. The ring, like the
  // plane below, is not marked closed, as its back faces can be seen.
  if (auto car = carMesh(name))
    return made(*car, name != "ring", [&](int level) { return carMesh(name, level); });
  const std::string shape = shapeFor(name);
  // The cache key stays the original name, so "asphalt" and "lamp" each get their own box with
  // their own material.
  if (auto prim = primitiveMesh(shape))
    return made(*prim, shape != "plane",
                [&](int level) { return coarsePrimitiveMesh(shape, level); });
  std::string error;
  auto data = loadObjFile(assetsDir_ / name, error);
  const std::string objectPath = asker.path();
  // A mesh from a file keeps the defaults: paint, not closed, as its winding is unknown, and no
  // coarser form.
  if (data) return meshes_[name] = upload(*data);
  // Recorded here so that the next call for this object, which finds the cached placeholder, does
  // not log again.
  reported_.insert(name + "\n" + objectPath);
  log_.write("desktop: mesh file " + (assetsDir_ / name).string() + " for " + objectPath + ": " +
             error + "; drawing a placeholder");
  GpuMesh m = upload(*primitiveMesh("box"));
  m.placeholder = true;
  return meshes_[name] = m;
}

void MeshLibrary::drawInstanced(const GpuMesh& m, int count) const {
  glBindVertexArray(m.vao);
  // With an index buffer bound, the null pointer is an offset of 0 into it.
  glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, count);
}

void MeshLibrary::draw(const GpuMesh& m) const {
  glBindVertexArray(m.vao);
  glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
}

}  // namespace qb
