#pragma once

// Car bodies and wheels made from small shape tables. A body is lofted along its length from a
// side profile (bumper, bonnet, windscreen, roof, rear screen, boot) and a plan width, with
// rounded sections, wheel arches and smooth normals; the glass is its own mesh so it takes its
// own material. Units are metres in the car's frame: +z forward, +x right, y = 0 on the ground.
//
//   "body_<shape>", "glass_<shape>"  for the shapes "hatchback", "coupe", "saloon", "pickup"
//   "tyre"  radius 0.5, width 1 along x, with a tread band (scaled by the wheel object)
//   "rim"   five spokes, a lip and a hub inside the tyre, outer face towards +x
//   "ring"  a flat ring of outer radius 0.5 and inner 0.49 in x-z (painted circles)

#include <optional>
#include <string_view>
#include <vector>

#include "platform/desktop/meshes.hpp"

namespace qb {

// The body shapes there are, by name.
const std::vector<std::string_view>& carBodyShapes();

// Nothing for names this file does not make. `level` 1 and 2 are coarser forms for a car seen
// small (as coarsePrimitiveMesh's levels: each strays under about a pixel from the finest below
// 28 and 8 pixels of radius); nothing for levels a mesh does not have ("ring" has none).
std::optional<MeshData> carMesh(std::string_view name, int level = 0);

}  // namespace qb
