#pragma once

#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/engine/component.hpp"

namespace qb {

class ComponentRegistry;

// Meshes the window makes from code rather than files: the ground and lamp looks of a box, the
// wheel parts, painted rings, and the car bodies with their glass for each body shape.
inline constexpr const char* kMadeMeshes[] = {
    "asphalt",        "terrain",         "lamp",       "tyre",        "rim",         "ring",
    "body_hatchback", "glass_hatchback", "body_coupe", "glass_coupe", "body_saloon", "glass_saloon",
    "body_pickup",    "glass_pickup"};

// True for a mesh name a MeshRenderer may give (see below).
bool meshNameIsKnown(const std::string& name);

// What the window draws for an object: a primitive mesh ("box", "sphere", "cylinder", "plane",
// "wheel"), one of kMadeMeshes, or a mesh file below the assets folder ("meshes/cone.obj"), in a
// material colour.
// The mesh is scaled by the object's transform. `materials` holds swap-in colours the game can
// switch to by index (paint, lights).
class MeshRenderer : public Component {
 public:
  std::string mesh = "box";
  Color color = Color::white();
  std::vector<Color> materials;
  bool castShadows = true;
  bool visible = true;

  void useMaterial(int index) {
    if (index >= 0 && index < static_cast<int>(materials.size())) color = materials[index];
  }
};

// A scene camera the game logic may move. The window uses the first live one unless a vehicle
// camera takes over.
class Camera : public Component {
 public:
  float fieldOfView = 60;  // degrees, vertical
  float nearPlane = 0.1f, farPlane = 800;
  Color clearColor{0.53f, 0.70f, 0.88f, 1};
};

// The sun: a directional light along the object's forward axis.
class Light : public Component {
 public:
  Color color{1, 0.97f, 0.9f, 1};
  float intensity = 1;
  float ambient = 0.35f;
};

void registerRenderComponents(ComponentRegistry& registry);

}  // namespace qb
