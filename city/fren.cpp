#include "city/fren.hpp"

#include <string_view>

#include "platform/engine/render_components.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/driving_controls.hpp"
#include "platform/vehicle/control/player_cars.hpp"

namespace qb {

namespace {

// A shown descendant of that name, depth first.
GameObject* shownDescendant(const GameObject& root, std::string_view name) {
  for (GameObject* child : root.children()) {
    if (child->destroyed() || !child->activeSelf()) continue;
    if (child->name() == name) return child;
    if (GameObject* found = shownDescendant(*child, name)) return found;
  }
  return nullptr;
}

bool reversing(const CarController& c) {
  return (c.semiAutomatic && c.direction < 0) || c.gear() < 0;
}

}  // namespace

void Fren::onStart() {
  CarController* controller = playerCarController(runtime());
  car = ComponentRef<CarController>(controller);
  // The player car's own lights first: traffic cars may carry lights of the same name.
  GameObject* lights = nullptr;
  if (controller && controller->object().activeInHierarchy())
    lights = shownDescendant(controller->object(), kTaillights);
  if (!lights) lights = runtime().find(kTaillights);
  lightMesh = ComponentRef<MeshRenderer>(lights ? lights->getComponent<MeshRenderer>() : nullptr);
}

void Fren::onUpdate() {
  const CarController* c = car.get();
  MeshRenderer* lights = lightMesh.get();
  if (!c || !lights) return;
  const PedalControl* pedal = target.get();
  const bool red = (pedal && pedal->isPressed) || reversing(*c);
  // The renderer's colour is its own: other objects of the same look keep theirs.
  lights->color = red ? brakeColor : idleColor;
}

}  // namespace qb
