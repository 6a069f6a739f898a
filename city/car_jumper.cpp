#include "city/car_jumper.hpp"

#include "platform/engine/runtime.hpp"

namespace qb {

void CarJumper::onUpdate() {
  // A press behind the pause menu does not move the car.
  if (deltaTime() <= 0) return;
  if (!runtime().input().keyDown(Key::J)) return;
  const Vec3 p = object().position();
  object().setPosition({p.x, p.y + static_cast<float>(jumpDistance), p.z});
}

}  // namespace qb
