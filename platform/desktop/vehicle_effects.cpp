/*
 * Turns car physics into particles and skid marks, once per call for the live cars. Both feed
 * functions first advance the particles already in the air by dt, then emit new ones, with a
 * separate track or emitter number for each wheel or pipe so that their trails do not mix.
 */
#include "platform/desktop/vehicle_effects.hpp"

#include <algorithm>

#include "platform/desktop/particles.hpp"
#include "platform/desktop/skid_marks.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/vehicle/control/car_controller.hpp"

namespace qb {

void feedWheelEffects(Runtime& runtime, SmokeParticles& smoke, SkidMarks& skids, float dt,
                      const WheelEffectParams& p) {
  smoke.update(dt);
  if (dt <= 0) return;  // paused: nothing new
  for (CarController* car : runtime.live<CarController>()) {
    if (!car->physics()) continue;
    const CarPhysics& body = *car->physics();
    if (!body.enabled()) continue;
    const Vec3 right = body.right();
    const Vec3 velocity = body.linearVelocity();
    for (int i = 0; i < kWheelCount; ++i) {
      const WheelState& w = body.wheel(i);
      // One number per wheel across the cars: body 3, wheel 2 gives 3 * kWheelCount + 2.
      const int track = body.id() * kWheelCount + i;
      const bool sliding = w.grounded && w.slipSpeed > p.skidSlip;
      // Called for wheels that do not slide as well, with sliding false. The strength is 0.4 at 3
      // m/s of slip and reaches its cap of 0.7 at 9 m/s.
      skids.track(track, sliding, w.contactPoint, right, p.tyreWidth,
                  std::clamp(0.25f + 0.05f * w.slipSpeed, 0.0f, 0.7f));
      // With the default limits, 8 m/s of slip gives (8 - 4) / (12 - 4) = 0.5; the floor of 0.1
      // keeps smoke that has just started from being invisible.
      if (w.grounded && w.slipSpeed > p.smokeSlip) {
        const float intensity =
            std::clamp((w.slipSpeed - p.smokeSlip) / (p.smokeFullSlip - p.smokeSlip), 0.1f, 1.0f);
        smoke.emit(track, w.contactPoint + Vec3{0, 0.15f, 0}, velocity, car->wheelSmokeColor,
                   intensity, dt);
      }
    }
  }
}

SmokeParams exhaustFlameParams() {
  SmokeParams p;
  p.puffsPerSecond = 90;
  p.life = 0.22f;
  p.startSize = 0.28f;
  p.endSize = 0.06f;
  p.rise = 0.2f;
  p.drag = 3;
  p.startAlpha = 0.95f;
  p.maxPuffs = 400;
  return p;
}

void feedExhaustFlames(Runtime& runtime, SmokeParticles& flames, float dt) {
  flames.update(dt);
  for (CarController* car : runtime.live<CarController>()) {
    if (!car->physics() || !car->exhaustFlamePreview()) continue;
    const CarPhysics& body = *car->physics();
    const float tail = body.params().chassisHalfExtents.z + 0.1f;
    const Vec3 out = body.forward() * -6.0f;
    for (int side : {-1, 1}) {
      const Vec3 pipe = body.position() + body.forward() * -tail + body.up() * 0.35f +
                        body.right() * (0.45f * static_cast<float>(side));
      // Two numbers per car, left pipe first: body 3 uses 1006 and 1007.
      flames.emit(1000 + body.id() * 2 + (side > 0), pipe, out, Color{1.0f, 0.55f, 0.12f, 1}, 1,
                  dt);
    }
  }
}

}  // namespace qb
