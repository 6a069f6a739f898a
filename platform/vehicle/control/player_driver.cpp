#include "platform/vehicle/control/player_driver.hpp"

#include <algorithm>
#include <utility>

#include "platform/engine/input.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/vehicle_settings.hpp"

namespace qb {

namespace {

float held(const InputState& in, Key a, Key b) {
  return in.keyHeld(a) || in.keyHeld(b) ? 1.0f : 0.0f;
}

}  // namespace

void PlayerDriver::beforeSteps(CarController& car, float dt) {
  if (!car.obeysDriver()) {
    // Out of the player's hands: the wheel goes back to the centre.
    input_ = {};
    steer_ = 0;
    return;
  }
  const InputState& keys = car.runtime().input();
  if (keys.keyDown(Key::R)) car.resetUpright();

  const VehicleSettings& settings = vehicleSettings(car.runtime());
  CarInput in;
  in.throttle =
      std::clamp(std::max(held(keys, Key::Up, Key::W), keys.axis(Axis::Throttle)), 0.f, 1.f);
  in.brake = std::clamp(std::max(held(keys, Key::Down, Key::S), keys.axis(Axis::Brake)), 0.f, 1.f);
  in.handbrake = std::clamp(
      std::max(keys.keyHeld(Key::Space) ? 1.0f : 0.0f, keys.axis(Axis::Handbrake)), 0.f, 1.f);

  const float kmh = car.speedKmh();
  const float digital = held(keys, Key::Right, Key::D) - held(keys, Key::Left, Key::A);
  const float analog = keys.axis(Axis::Steer);
  if (settings.inputSource == InputSource::Mobile && settings.steerByTilt) {
    steer_ = tiltSteer(keys.axis(Axis::Tilt), settings.tiltFullLockDegrees);
  } else if (digital == 0 && analog != 0) {
    // A stick or the on-screen wheel: the position is the driver's, limited at speed.
    steer_ = std::clamp(analog, -1.0f, 1.0f) * ramp_.maxLock(kmh);
  } else {
    steer_ = ramp_.step(steer_, digital, kmh, dt);
  }
  in.steer = steer_;

  if (car.semiAutomatic && car.direction < 0) {
    // Reverse selected on the lever: the brake pedal drives backwards.
    std::swap(in.throttle, in.brake);
  }
  input_ = in;
}

}  // namespace qb
