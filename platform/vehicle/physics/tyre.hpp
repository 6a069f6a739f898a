#pragma once

// The tyre force model: one curve on combined slip with a peak and a fall-off, a friction circle
// and load sensitivity. Pure functions, usable without a world.
//
// Slip is measured in the steered wheel's ground frame: vx along the wheel's heading, vy to its
// right (m/s), wheel spin omega (rad/s, positive rolling forward), radius r (m):
//   d = max(|vx|, minSpeed), sx = (omega * r - vx) / d, sy = -vy / d, s = |(sx, sy)|
//   F = mu_eff * Fz * sin(C * atan(B * s)), B = tan(pi / (2C)) / s_peak
//   Fx = F * sx / s * kx, Fy = F * sy / s (kx: the tread grips a little more along the wheel)
//   mu_eff = mu * clamp(1 - kL * (Fz / Fz0 - 1), 0.7, 1.2)

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb {

// One axle's tyre: peak friction coefficient, curve shape C (> 1; lower keeps more grip past the
// peak) and the combined slip at which the force peaks.
struct TyreParams {
  float mu = 1.0f;
  float shape = 1.45f;
  float peakSlip = 0.11f;
  float longitudinalGrip =
      1.06f;  // along the wheel the tread grips this much more (braking, drive)
};

// Grip falls as load rises: sensitivity kL at the reference load Fz0 (N).
struct TyreLoadModel {
  float sensitivity = 0.10f;
  float referenceLoad = 3000.0f;
};

struct TyreSlip {
  float longitudinal = 0;  // slip ratio sx, positive when the wheel spins faster than the ground
  float lateral = 0;       // sy, positive when the ground pushes the tyre to the right
  float combined() const { return std::sqrt(longitudinal * longitudinal + lateral * lateral); }
};

struct TyreForce {
  float longitudinal = 0;  // N, along the wheel's heading
  float lateral = 0;       // N, to the wheel's right
};

namespace tyre {

// Below this ground speed (m/s) slip is measured against it, so slip stays finite at a standstill.
inline constexpr float kMinSlipSpeed = 3.0f;

inline TyreSlip slip(float vx, float vy, float omega, float radius,
                     float minSpeed = kMinSlipSpeed) {
  float d = std::max(std::fabs(vx), minSpeed);
  return {(omega * radius - vx) / d, -vy / d};
}

// Speed (m/s) at which the tread slides over the ground: drives smoke, skid marks and squeal.
inline float slipSpeed(float vx, float vy, float omega, float radius) {
  float dx = omega * radius - vx;
  return std::sqrt(dx * dx + vy * vy);
}

// Slip angle (rad) of the tread's ground velocity against the wheel's heading; positive when the
// contact slides to the right. Symmetric for reversing.
inline float slipAngle(float vx, float vy) {
  if (std::fabs(vx) < 1e-4f && std::fabs(vy) < 1e-4f) return 0.0f;
  return std::atan2(vy, std::fabs(vx));
}

inline float stiffnessB(float shape, float peakSlip) {
  return std::tan(std::numbers::pi_v<float> / (2.0f * shape)) / peakSlip;
}

// Force per unit of mu_eff * Fz at combined slip s: rises to 1 at the peak, falls to sin(C*pi/2).
inline float curve(const TyreParams& p, float s) {
  return std::sin(p.shape * std::atan(stiffnessB(p.shape, p.peakSlip) * s));
}

// Friction coefficient scale for a load (N).
inline float loadScale(const TyreLoadModel& m, float load) {
  return std::clamp(1.0f - m.sensitivity * (load / m.referenceLoad - 1.0f), 0.7f, 1.2f);
}

// Tyre force at a load (N) and slip; surfaceGrip scales mu for the ground under the wheel.
inline TyreForce force(const TyreParams& p, const TyreLoadModel& m, float load, TyreSlip s,
                       float surfaceGrip = 1.0f) {
  if (load <= 0.0f) return {};
  float peak = p.mu * surfaceGrip * loadScale(m, load) * load;
  float c = s.combined();
  // curve(s) / s, with its limit C * B at zero slip.
  float b = stiffnessB(p.shape, p.peakSlip);
  float perSlip = c > 1e-6f ? std::sin(p.shape * std::atan(b * c)) / c : p.shape * b;
  return {peak * perSlip * s.longitudinal * p.longitudinalGrip, peak * perSlip * s.lateral};
}

}  // namespace tyre
}  // namespace qb
