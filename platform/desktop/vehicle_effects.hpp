#pragma once

#include "platform/desktop/particles.hpp"

// Feeds the wheel effects from every car's tyres: smoke in the car's smoke colour and skid
// marks while a grounded wheel's tread slides over the ground.

namespace qb {

class Runtime;
class SkidMarks;
class SmokeParticles;

struct WheelEffectParams {
  float smokeSlip = 4.0f;       // m/s of tread slide before smoke starts
  float smokeFullSlip = 12.0f;  // m/s at full smoke
  float skidSlip = 3.0f;        // m/s before a mark is laid
  float tyreWidth = 0.24f;      // m
};

// Exhaust flames for every car showing its exhaust preview: short glowing puffs at the pipes.
void feedExhaustFlames(Runtime& runtime, SmokeParticles& flames, float dt);
// What the flames are: quick, small, bright.
SmokeParams exhaustFlameParams();

void feedWheelEffects(Runtime& runtime, SmokeParticles& smoke, SkidMarks& skids, float dt,
                      const WheelEffectParams& params = {});

}  // namespace qb
