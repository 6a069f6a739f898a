/*
 * Builds the two starting parameter sets and gives named, range-checked access to a car's values.
 * One table pairs each float field's name with an accessor and limits; setParam(), param(),
 * paramNames() and validate() all work from it, while three integer-coded fields are handled
 * separately by name. setParam() checks one value on its own, so relations between fields are
 * tested only when validate() is called, after the last change. torqueAt() reads the torque curve
 * by straight-line interpolation.
 */
#include "platform/vehicle/physics/car_params.hpp"

#include <cmath>
#include <limits>

namespace qb {

// The member defaults in the header are this car, so editing one changes it and also every field
// roadCar() leaves unset, such as wheelRadius and idleRpm.
CarParams CarParams::driftCar() { return CarParams{}; }

CarParams CarParams::roadCar() {
  CarParams p;
  p.mass = 1400.0f;
  p.cgHeight = 0.55f;
  p.cgToFront = 1.15f;
  p.cgToRear = 1.45f;
  p.track = 1.55f;
  p.chassisHalfExtents = {0.88f, 0.58f, 2.25f};
  p.wheelInertiaFront = 1.0f;
  p.wheelInertiaRear = 1.3f;
  p.springRate = 30000.0f;
  p.damperRate = 2600.0f;
  p.restLength = 0.30f;
  p.antiRollFront = 12000.0f;
  p.antiRollRear = 5000.0f;
  p.maxSteer = 0.55f;
  p.brakeTorque = 2000.0f;
  p.handbrakeTorque = 1500.0f;
  // Assigns the whole array: the five points not listed become zero, and the zero engine speed of
  // the fourth ends the curve after three points.
  p.torqueCurve = {{{1000, 180}, {4000, 280}, {6500, 220}}};
  p.redline = 6500.0f;
  p.launchRpm = 2600.0f;
  p.engineInertia = 0.18f;
  // Gears 6 and 7 become 0, below the table's minimum ratio; validate() accepts that because
  // gearCount is 5.
  p.gearRatios = {3.5f, 2.1f, 1.4f, 1.0f, 0.8f};
  p.gearCount = 5;
  p.reverseRatio = 3.3f;
  p.finalDrive = 3.7f;
  p.efficiency = 0.9f;
  p.differential = Differential::Open;
  p.dragArea = 0.65f;
  p.tyreFront = {1.00f, 1.50f, 0.10f};
  p.tyreRear = {1.05f, 1.55f, 0.10f};
  p.load = {0.12f, 3400.0f};
  return p;
}

namespace {

// A named float field with its accepted range.
struct FloatField {
  std::string_view name;
  // One accessor serves both reading and writing, so it takes a non-const car and const callers
  // have to cast.
  float& (*ref)(CarParams&);
  float min;
  float max;
  int gear = 0;  // the forward gear a ratio belongs to; gears past gear_count go unchecked
};

constexpr float kBig = 1e7f;

#define QB_FIELD(name, expr, lo, hi)                            \
  FloatField {                                                  \
    name, [](CarParams& p) -> float& { return p.expr; }, lo, hi \
  }
// Gears count from 1 in names and from 0 in the array: QB_GEAR(3) makes "gear_ratio_3" and refers
// to gearRatios[2].
#define QB_GEAR(n)                                                                                \
  FloatField {                                                                                    \
    "gear_ratio_" #n, [](CarParams& p) -> float& { return p.gearRatios[n - 1]; }, 0.05f, 20.0f, n \
  }

// Row order is the order paramNames() reports. Curve points and gears are written out one by one,
// so raising kMaxTorquePoints or kMaxGears needs new rows here as well. A torque_rpm minimum of 0
// lets a caller end the curve early.
const FloatField kFloatFields[] = {
    QB_FIELD("mass", mass, 50.0f, 100000.0f),
    QB_FIELD("cg_height", cgHeight, 0.05f, 5.0f),
    QB_FIELD("cg_to_front", cgToFront, 0.1f, 10.0f),
    QB_FIELD("cg_to_rear", cgToRear, 0.1f, 10.0f),
    QB_FIELD("track", track, 0.2f, 10.0f),
    QB_FIELD("chassis_half_x", chassisHalfExtents.x, 0.05f, 10.0f),
    QB_FIELD("chassis_half_y", chassisHalfExtents.y, 0.05f, 10.0f),
    QB_FIELD("chassis_half_z", chassisHalfExtents.z, 0.05f, 20.0f),
    QB_FIELD("ground_clearance", groundClearance, 0.0f, 2.0f),
    QB_FIELD("wheel_radius", wheelRadius, 0.05f, 2.0f),
    QB_FIELD("wheel_inertia_front", wheelInertiaFront, 0.01f, 100.0f),
    QB_FIELD("wheel_inertia_rear", wheelInertiaRear, 0.01f, 100.0f),
    QB_FIELD("spring_rate", springRate, 100.0f, kBig),
    QB_FIELD("damper_rate", damperRate, 0.0f, kBig),
    QB_FIELD("rest_length", restLength, 0.02f, 2.0f),
    QB_FIELD("anti_roll_front", antiRollFront, 0.0f, kBig),
    QB_FIELD("anti_roll_rear", antiRollRear, 0.0f, kBig),
    QB_FIELD("max_steer", maxSteer, 0.01f, 1.4f),
    QB_FIELD("brake_torque", brakeTorque, 0.0f, kBig),
    QB_FIELD("brake_rear_share", brakeRearShare, 0.0f, 2.0f),
    QB_FIELD("handbrake_torque", handbrakeTorque, 0.0f, kBig),
    QB_FIELD("torque_rpm_0", torqueCurve[0].rpm, 0.0f, 30000.0f),
    QB_FIELD("torque_nm_0", torqueCurve[0].torque, 0.0f, kBig),
    QB_FIELD("torque_rpm_1", torqueCurve[1].rpm, 0.0f, 30000.0f),
    QB_FIELD("torque_nm_1", torqueCurve[1].torque, 0.0f, kBig),
    QB_FIELD("torque_rpm_2", torqueCurve[2].rpm, 0.0f, 30000.0f),
    QB_FIELD("torque_nm_2", torqueCurve[2].torque, 0.0f, kBig),
    QB_FIELD("torque_rpm_3", torqueCurve[3].rpm, 0.0f, 30000.0f),
    QB_FIELD("torque_nm_3", torqueCurve[3].torque, 0.0f, kBig),
    QB_FIELD("torque_rpm_4", torqueCurve[4].rpm, 0.0f, 30000.0f),
    QB_FIELD("torque_nm_4", torqueCurve[4].torque, 0.0f, kBig),
    QB_FIELD("torque_rpm_5", torqueCurve[5].rpm, 0.0f, 30000.0f),
    QB_FIELD("torque_nm_5", torqueCurve[5].torque, 0.0f, kBig),
    QB_FIELD("torque_rpm_6", torqueCurve[6].rpm, 0.0f, 30000.0f),
    QB_FIELD("torque_nm_6", torqueCurve[6].torque, 0.0f, kBig),
    QB_FIELD("torque_rpm_7", torqueCurve[7].rpm, 0.0f, 30000.0f),
    QB_FIELD("torque_nm_7", torqueCurve[7].torque, 0.0f, kBig),
    QB_FIELD("redline", redline, 500.0f, 30000.0f),
    QB_FIELD("idle_rpm", idleRpm, 100.0f, 10000.0f),
    QB_FIELD("launch_rpm", launchRpm, 100.0f, 30000.0f),
    QB_FIELD("engine_inertia", engineInertia, 0.0f, 10.0f),
    QB_FIELD("engine_braking", engineBraking, 0.0f, kBig),
    QB_GEAR(1),
    QB_GEAR(2),
    QB_GEAR(3),
    QB_GEAR(4),
    QB_GEAR(5),
    QB_GEAR(6),
    QB_GEAR(7),
    QB_FIELD("reverse_ratio", reverseRatio, 0.05f, 20.0f),
    QB_FIELD("final_drive", finalDrive, 0.1f, 20.0f),
    QB_FIELD("efficiency", efficiency, 0.1f, 1.0f),
    QB_FIELD("lsd_coupling", lsdCoupling, 0.0f, kBig),
    QB_FIELD("front_torque_share", frontTorqueShare, 0.0f, 1.0f),
    QB_FIELD("shift_time", shiftTime, 0.0f, 2.0f),
    QB_FIELD("shift_up_fraction", shiftUpFraction, 0.3f, 1.0f),
    QB_FIELD("shift_down_fraction", shiftDownFraction, 0.05f, 0.9f),
    QB_FIELD("drag_area", dragArea, 0.0f, 20.0f),
    QB_FIELD("rolling_resistance", rollingResistance, 0.0f, 0.5f),
    QB_FIELD("tyre_front_mu", tyreFront.mu, 0.05f, 5.0f),
    QB_FIELD("tyre_front_c", tyreFront.shape, 1.01f, 3.0f),
    QB_FIELD("tyre_front_s_peak", tyreFront.peakSlip, 0.01f, 2.0f),
    QB_FIELD("tyre_rear_mu", tyreRear.mu, 0.05f, 5.0f),
    QB_FIELD("tyre_rear_c", tyreRear.shape, 1.01f, 3.0f),
    QB_FIELD("tyre_rear_s_peak", tyreRear.peakSlip, 0.01f, 2.0f),
    QB_FIELD("load_sensitivity", load.sensitivity, 0.0f, 1.0f),
    QB_FIELD("load_reference", load.referenceLoad, 10.0f, kBig),
    QB_FIELD("hard_contact_speed", hardContactSpeed, 0.0f, 100.0f),
    QB_FIELD("damage_per_speed", damagePerSpeed, 0.0f, 1.0f),
    QB_FIELD("damage_power_loss", damagePowerLoss, 0.0f, 1.0f),
    QB_FIELD("damage_steer_pull", damageSteerPull, 0.0f, 0.5f),
};

#undef QB_FIELD
#undef QB_GEAR

// Integer-coded fields, handled by name below.
constexpr std::string_view kGearCount = "gear_count";
constexpr std::string_view kDifferential = "differential";
constexpr std::string_view kDrive = "drive_layout";

constexpr std::size_t kFloatFieldCount = std::size(kFloatFields);

// Joins the float names and the three integer-coded ones into one contiguous list. Another
// integer-coded field needs a larger array, a line here and a branch in both setParam() and
// param().
struct NameTable {
  std::array<std::string_view, kFloatFieldCount + 3> names{};
  NameTable() {
    for (std::size_t i = 0; i < kFloatFieldCount; ++i) names[i] = kFloatFields[i].name;
    names[kFloatFieldCount] = kGearCount;
    names[kFloatFieldCount + 1] = kDifferential;
    names[kFloatFieldCount + 2] = kDrive;
  }
};

const FloatField* findFloat(std::string_view name) {
  for (const FloatField& f : kFloatFields)
    if (f.name == name) return &f;
  return nullptr;
}

// A whole number in [lo, hi], or -1.
int wholeIn(float v, int lo, int hi) {
  // Written as a negated test so that NaN also gives -1. The limits apply before rounding: with a
  // range of 1 to 7, 4.00005 becomes 4 and 4.3 fails, but 7.00005 fails too. Since -1 means
  // failure, lo must not be negative.
  if (!(v >= static_cast<float>(lo) && v <= static_cast<float>(hi))) return -1;
  float r = std::round(v);
  if (std::fabs(v - r) > 1e-4f) return -1;
  return static_cast<int>(r);
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned span
// stays valid.
std::span<const std::string_view> CarParams::paramNames() {
  static const NameTable table;  // immutable list of the field table's names
  return table.names;
}

bool CarParams::setParam(std::string_view name, float value) {
  // NaN compares false with both limits, so the range test below would let it through.
  if (!std::isfinite(value)) return false;
  if (const FloatField* f = findFloat(name)) {
    // Both limits are themselves accepted. An idle_rpm of 8000 passes here even with a redline of
    // 6500; validate() reports that pair.
    if (value < f->min || value > f->max) return false;
    f->ref(*this) = value;
    return true;
  }
  if (name == kGearCount) {
    int n = wholeIn(value, 1, kMaxGears);
    if (n < 0) return false;
    gearCount = n;
    return true;
  }
  if (name == kDifferential) {
    // The range must match the enum's codes, or the cast below could store a value that has no
    // enumerator.
    int n = wholeIn(value, 0, 2);
    if (n < 0) return false;
    differential = static_cast<Differential>(n);
    return true;
  }
  if (name == kDrive) {
    int n = wholeIn(value, 0, 2);
    if (n < 0) return false;
    drive = static_cast<DriveLayout>(n);
    return true;
  }
  return false;
}

std::optional<float> CarParams::param(std::string_view name) const {
  // The cast only satisfies the accessor's signature; the value is copied out and the car is not
  // modified.
  if (const FloatField* f = findFloat(name)) return f->ref(const_cast<CarParams&>(*this));
  if (name == kGearCount) return static_cast<float>(gearCount);
  if (name == kDifferential) return static_cast<float>(static_cast<int>(differential));
  if (name == kDrive) return static_cast<float>(static_cast<int>(drive));
  return std::nullopt;
}

// Counts points up to the first with no engine speed. Any after that gap are ignored, even if
// filled in.
int CarParams::torquePointCount() const {
  int n = 0;
  while (n < kMaxTorquePoints && torqueCurve[n].rpm > 0.0f) ++n;
  return n;
}

// Holds the end torques flat outside the curve and gives 0 for an empty one. For the road car at
// 2500 rev/min, halfway from 1000 to 4000, t is 0.5 and the result is 180 + 100 * 0.5 = 230.
float CarParams::torqueAt(float rpm) const {
  int n = torquePointCount();
  if (n == 0) return 0.0f;
  if (rpm <= torqueCurve[0].rpm) return torqueCurve[0].torque;
  for (int i = 1; i < n; ++i) {
    const TorquePoint& a = torqueCurve[i - 1];
    const TorquePoint& b = torqueCurve[i];
    if (rpm <= b.rpm) {
      // Earlier tests have established that rpm is above a.rpm, and it is at most b.rpm, so the
      // divisor is positive.
      float t = (rpm - a.rpm) / (b.rpm - a.rpm);
      return a.torque + (b.torque - a.torque) * t;
    }
  }
  return torqueCurve[n - 1].torque;
}

// Reports only the first problem found. The fields are public and can be written without
// setParam(), so ranges are tested again here.
std::string CarParams::validate() const {
  // Must come first: gearCount bounds the ratio loop below and decides which gear rows are
  // checked.
  if (gearCount < 1 || gearCount > kMaxGears) return "gear_count must be 1 to 7";
  for (const FloatField& f : kFloatFields) {
    // Rows that are not gears carry 0 and are never skipped.
    if (f.gear > gearCount) continue;
    float v = f.ref(const_cast<CarParams&>(*this));
    if (!std::isfinite(v) || v < f.min || v > f.max)
      return std::string(f.name) + " is out of range";
  }
  // Equal neighbours fail too; a single-gear car has nothing to compare.
  for (int g = 1; g < gearCount; ++g)
    if (gearRatios[g] >= gearRatios[g - 1]) return "gear ratios must fall from gear to gear";
  int n = torquePointCount();
  if (n == 0) return "the torque curve needs at least one point";
  for (int i = 1; i < n; ++i)
    if (torqueCurve[i].rpm <= torqueCurve[i - 1].rpm)
      return "torque curve engine speeds must increase";
  if (idleRpm >= redline) return "idle_rpm must be below redline";
  // Launching exactly at idle speed is allowed, exactly at redline is not.
  if (launchRpm < idleRpm || launchRpm >= redline)
    return "launch_rpm must lie between idle_rpm and redline";
  if (shiftDownFraction >= shiftUpFraction)
    return "shift_down_fraction must be below shift_up_fraction";
  // The springs must carry the car at rest inside their travel.
  float heavierAxle = std::max(cgToFront, cgToRear) / wheelbase();
  // An axle's share of the weight is the other axle's distance over the wheelbase, so the larger
  // distance gives the heavier share, and half of it rests on each wheel. Road car: 1.45 / 2.6 =
  // 0.558, about 3830 N per wheel, 0.128 m of compression against a limit of 0.24 m. The range
  // checks above keep both divisors above zero.
  float staticCompression = mass * 9.81f * heavierAxle * 0.5f / springRate;
  if (staticCompression >= restLength * 0.8f) return "springs too soft for the car's mass";
  // Keeps the underside of the collision box below the centre of mass.
  if (cgHeight <= groundClearance) return "cg_height must be above ground_clearance";
  return {};
}

}  // namespace qb
