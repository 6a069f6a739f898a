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
  runtime.forEachComponent([&](Component& c) {
    auto* car = dynamic_cast<CarController*>(&c);
    if (!car || !car->live() || !car->physics()) return;
    const CarPhysics& body = *car->physics();
    if (!body.enabled()) return;
    const Vec3 right = body.right();
    const Vec3 velocity = body.linearVelocity();
    for (int i = 0; i < kWheelCount; ++i) {
      const WheelState& w = body.wheel(i);
      const int track = body.id() * kWheelCount + i;
      const bool sliding = w.grounded && w.slipSpeed > p.skidSlip;
      skids.track(track, sliding, w.contactPoint, right, p.tyreWidth,
                  std::clamp(0.25f + 0.05f * w.slipSpeed, 0.0f, 0.7f));
      if (w.grounded && w.slipSpeed > p.smokeSlip) {
        const float intensity =
            std::clamp((w.slipSpeed - p.smokeSlip) / (p.smokeFullSlip - p.smokeSlip), 0.1f, 1.0f);
        smoke.emit(track, w.contactPoint + Vec3{0, 0.15f, 0}, velocity, car->wheelSmokeColor,
                   intensity, dt);
      }
    }
  });
}

}  // namespace qb
