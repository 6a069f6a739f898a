#pragma once

// Triangle meshes on the CPU: the primitives every scene uses and a small OBJ reader for mesh
// files. All primitives are one unit across and centred on the origin; the object's scale sizes
// them (a box scaled [1.7, 0.55, 4.2] is a car body).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"

namespace qb {

struct MeshData {
  struct Vertex {
    Vec3 position;
    Vec3 normal;
  };
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
};

// "box", "sphere", "cylinder" (axis y, height 1), "wheel" (axis x, width 1), "plane" (1 x 1 in
// x-z, facing up); nothing for other names (mesh files).
std::optional<MeshData> primitiveMesh(std::string_view name);

// The same primitive with fewer faces, for when it covers few pixels. Level 1: a sphere of 8 x 12
// facets strays at most 3.5 % of its radius from the round (under a pixel below 28 pixels of
// radius); level 2: 4 x 6 facets, 13 % (a pixel at 8 pixels of radius). Nothing for primitives
// that have no coarser form (box, plane), for other levels and for mesh files.
std::optional<MeshData> coarsePrimitiveMesh(std::string_view name, int level);

// Parses OBJ text (v, vn, f with any of the v/vt/vn forms; polygons become fans). Faces without
// normals get flat ones. Returns an error text in `error` on malformed input.
std::optional<MeshData> parseObj(std::string_view text, std::string& error);

// Reads and parses an OBJ file, refusing files larger than `maxBytes`.
std::optional<MeshData> loadObjFile(const std::filesystem::path& file, std::string& error,
                                    std::size_t maxBytes = 64u << 20);

}  // namespace qb
