/*
 * Turns a car's smoke colour and driving-aid flags into store entries and back. Saving writes the
 * whole set, while loading touches only values whose key exists. The colour travels as text
 * through the encode and decode pair, and both directions walk one flag table, so they agree on
 * the keys.
 */
#include "platform/vehicle/control/car_tuning.hpp"

#include <charconv>
#include <cstdio>

#include "platform/store/store.hpp"
#include "platform/vehicle/control/car_controller.hpp"

namespace qb {

namespace {

struct FlagKey {
  const char* suffix;
  bool CarController::*flag;
};
// A suffix is part of the stored key: after a rename, values saved under the old one are no longer
// found and the flag stays as it was.
constexpr FlagKey kFlags[] = {
    {"_ABS", &CarController::abs},
    {"_TCS", &CarController::tractionControl},
    {"_ESP", &CarController::stabilityControl},
    {"_SteeringHelper", &CarController::steeringAssist},
    {"_TractionHelper", &CarController::tractionAssist},
};
constexpr const char* kSmoke = "_WheelsSmokeColor";

}  // namespace

std::string encodeColor(Color c) {
  char text[96];
  // Nine significant digits bring a finite float back unchanged.
  std::snprintf(text, sizeof text, "%.9g,%.9g,%.9g,%.9g", c.r, c.g, c.b, c.a);
  return text;
}

std::optional<Color> decodeColor(std::string_view text) {
  float v[4];
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 4; ++i) {
    auto r = std::from_chars(p, end, v[i]);
    if (r.ec != std::errc()) return std::nullopt;
    p = r.ptr;
    if (i < 3) {
      if (p == end || *p != ',') return std::nullopt;
      ++p;
    }
  }
  // Leftover text refuses the whole colour: "1,1,1,1,0" fails just as "1,1,1" does.
  if (p != end) return std::nullopt;
  return Color{v[0], v[1], v[2], v[3]};
}

void saveCarTuning(Store& store, const std::string& carName, const CarController& car) {
  store.setString(carName + kSmoke, encodeColor(car.wheelSmokeColor));
  for (const FlagKey& f : kFlags) store.setInt(carName + f.suffix, car.*f.flag ? 1 : 0);
}

void loadCarTuning(const Store& store, const std::string& carName, CarController& car) {
  if (store.hasKey(carName + kSmoke)) {
    if (auto c = decodeColor(store.getString(carName + kSmoke))) car.wheelSmokeColor = *c;
  }
  for (const FlagKey& f : kFlags) {
    if (store.hasKey(carName + f.suffix)) car.*f.flag = store.getInt(carName + f.suffix) != 0;
  }
}

}  // namespace qb
