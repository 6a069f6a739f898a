/*
 * Turns emission rates into whole smoke puffs and ages them. Emitting banks each source's
 * fractional puffs and appends to one shared list, which the update then moves, grows, fades and
 * prunes.
 */
#include "platform/desktop/particles.hpp"

#include <algorithm>

namespace qb {

float SmokeParticles::random() {
  // Unsigned wraparound is intended; the top 24 bits fit a float exactly, so the result stays
  // below 1.
  seed_ = seed_ * 1664525u + 1013904223u;
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void SmokeParticles::emit(int source, Vec3 position, Vec3 velocity, Color color, float intensity,
                          float dt) {
  if (source < 0 || intensity <= 0 || dt <= 0) return;
  if (carry_.size() <= static_cast<std::size_t>(source))
    carry_.resize(static_cast<std::size_t>(source) + 1, 0);
  float& carry = carry_[static_cast<std::size_t>(source)];
  // At 40 puffs/s, full intensity and dt 0.01 this adds 0.4, so the third call emits one and keeps
  // 0.2.
  carry += params_.puffsPerSecond * std::min(intensity, 1.0f) * dt;
  while (carry >= 1) {
    carry -= 1;
    // Puffs stay in birth order, so the front is the oldest.
    if (puffs_.size() >= params_.maxPuffs) puffs_.erase(puffs_.begin());
    SmokePuff p;
    const Vec3 jitter{random() - 0.5f, random() * 0.3f, random() - 0.5f};
    p.position = position + jitter * 0.4f;
    p.velocity = velocity * 0.35f + Vec3{jitter.x, params_.rise, jitter.z};
    p.color = color;
    p.color.a = params_.startAlpha * std::clamp(0.4f + intensity, 0.0f, 1.0f);
    p.life = params_.life * (0.75f + 0.5f * random());
    p.size = params_.startSize;
    p.alpha = p.color.a;
    puffs_.push_back(p);
  }
}

void SmokeParticles::update(float dt) {
  if (dt <= 0) return;
  // Clamped so a long step stops the drift instead of reversing it.
  const float keep = std::max(0.0f, 1 - params_.drag * dt);
  for (auto& p : puffs_) {
    p.age += dt;
    p.velocity = Vec3{p.velocity.x * keep, p.velocity.y, p.velocity.z * keep};
    p.position += p.velocity * dt;
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    p.size = params_.startSize + (params_.endSize - params_.startSize) * std::sqrt(t);
    p.alpha = p.color.a * (1 - t);
  }
  std::erase_if(puffs_, [](const SmokePuff& p) { return p.age >= p.life; });
}

}  // namespace qb
