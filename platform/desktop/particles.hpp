#pragma once

// Wheel smoke: puffs born at a sliding tyre's contact patch that rise, spread and fade.
// CPU simulation only; EffectsRenderer draws them.

#include <cstdint>
#include <vector>

#include "platform/core/math.hpp"

namespace qb {

struct SmokeParams {
  float puffsPerSecond = 40;  // at full intensity, per wheel
  float life = 2.2f;          // s
  float startSize = 0.5f;     // m across at birth
  float endSize = 3.2f;       // m across when it fades out
  float rise = 0.6f;          // m/s upwards
  float drag = 1.4f;          // 1/s: how fast the puff loses the car's speed
  float startAlpha = 0.55f;
  std::size_t maxPuffs = 3000;
};

struct SmokePuff {
  Vec3 position, velocity;
  Color color;
  float age = 0, life = 1;
  float size = 0, alpha = 0;  // current, for drawing
};

class SmokeParticles {
 public:
  explicit SmokeParticles(SmokeParams params = {}) : params_(params) {}

  // `source` names the emitter (a wheel) so its fractional puff count carries over frames;
  // `intensity` 0..1 scales the rate and opacity.
  void emit(int source, Vec3 position, Vec3 velocity, Color color, float intensity, float dt);
  void update(float dt);
  void clear() { puffs_.clear(); }
  const std::vector<SmokePuff>& puffs() const { return puffs_; }

 private:
  float random();  // 0..1, a fixed sequence so runs repeat

  SmokeParams params_;
  std::vector<SmokePuff> puffs_;
  std::vector<float> carry_;
  std::uint32_t seed_ = 12345;
};

}  // namespace qb
