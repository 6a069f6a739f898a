/*
 * Adds up a roll angle for each wheel of the live cars and writes it, with the steering, into the
 * wheel objects as a local rotation. The angles live here, by controller serial, because the
 * physics is asked only for the spin rate.
 */
#include "platform/desktop/wheel_poser.hpp"

#include <cmath>
#include <numbers>
#include <string_view>

#include "platform/engine/runtime.hpp"
#include "platform/vehicle/control/car_controller.hpp"

namespace qb {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr std::array<std::string_view, 4> kWheelNames{"Wheel_FL", "Wheel_FR", "Wheel_RL",
                                                      "Wheel_RR"};
static_assert(kFrontLeft == 0 && kFrontRight == 1 && kRearLeft == 2 && kRearRight == 3);
}  // namespace

Quat wheelRotation(bool left, float steer, float roll) {
  // The roll is applied first, about the wheel's own axle, and the yaw then turns the rolling
  // wheel.
  const Quat yaw = Quat::fromAxisAngle({0, 1, 0}, steer + (left ? kPi : 0));
  // A left wheel's axle points the other way, so its forward roll turns the other way about it.
  return yaw * Quat::fromAxisAngle({1, 0, 0}, left ? -roll : roll);
}

void WheelPoser::update(Runtime& runtime, float dt) {
  for (CarController* car : runtime.live<CarController>()) {
    const CarPhysics* body = car->physics();
    if (!body) continue;
    // A car seen for the first time starts with four zero angles.
    auto& roll = roll_[car->serial()];
    for (GameObject* child : car->object().children()) {
      for (int i = 0; i < 4; ++i) {
        if (child->name() != kWheelNames[static_cast<std::size_t>(i)]) continue;
        float& angle = roll[static_cast<std::size_t>(i)];
        // Kept within one turn so that the float does not lose precision on a long drive.
        angle = std::fmod(angle + body->wheel(i).spin * dt, 2 * kPi);
        const bool front = i == kFrontLeft || i == kFrontRight;
        child->setLocalRotation(wheelRotation(i == kFrontLeft || i == kRearLeft,
                                              front ? body->steerAngle() : 0, angle));
      }
    }
  }
  // Entries of cars that are gone are not removed singly; past 256 the whole map is dropped and
  // the wheels start again from angle 0.
  if (roll_.size() > 256) roll_.clear();
}

}  // namespace qb
