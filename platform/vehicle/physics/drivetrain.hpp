#pragma once

// Engine and clutch: torque at the driven wheels for a throttle, gear ratio and wheel spin.

#include "platform/vehicle/physics/car_params.hpp"

namespace qb {

struct DriveTorque {
  float wheelTorque = 0;    // N·m summed over the driven wheels, signed along rolling forward
  float engineInertia = 0;  // kg·m² the engine adds at the driven wheels (clutch locked)
  float rpm = 0;            // engine speed
  bool clutchLocked = false;
};

// ratio: gear times final drive (negative in reverse, 0 in neutral or mid-shift).
// drivenSpin: mean spin of the driven wheels (rad/s). powerScale: 1 minus the damage loss.
DriveTorque driveTorque(const CarParams& p, float ratio, float drivenSpin, float throttle,
                        float powerScale, float previousRpm, float dt);

}  // namespace qb
