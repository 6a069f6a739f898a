#pragma once

// Car following by the Intelligent Driver Model (Treiber, Hennecke and Helbing, 2000): the
// acceleration a car wants given its speed, its own desired speed and the gap to what is ahead.

#include <algorithm>
#include <cmath>

namespace qb {

struct FollowingParams {
  float maxAccel = 1.4f;      // m/s², a_max
  float comfortBrake = 2.0f;  // m/s², b
  float headway = 1.3f;       // s, T
  float minGap = 2.0f;        // m, s0: bumper to bumper at a standstill
  float maxBrake = 8.0f;      // m/s², the strongest braking the model may ask for
};

// speed, desired: m/s; gap: m bumper to bumper (a large value for a free road); closing: m/s the
// car gains on the one ahead. Returns m/s².
inline float followingAccel(float speed, float desired, float gap, float closing,
                            const FollowingParams& p) {
  speed = std::max(speed, 0.0f);
  const float free = desired > 0.1f ? std::pow(speed / desired, 4.0f) : 1.0f;
  const float wanted =
      p.minGap + std::max(0.0f, speed * p.headway +
                                    speed * closing / (2 * std::sqrt(p.maxAccel * p.comfortBrake)));
  const float ratio = wanted / std::max(gap, 0.1f);
  const float a = p.maxAccel * (1 - free - ratio * ratio);
  return std::clamp(a, -p.maxBrake, p.maxAccel);
}

}  // namespace qb
