#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.hpp"

namespace qb {

class Store;
class CarController;

// The stored tuning of a car, under keys made of the car object's name and a suffix:
// "<name>_WheelsSmokeColor" holds "r,g,b,a", the aids "<name>_ABS" and so on as 0 or 1.
void saveCarTuning(Store& store, const std::string& carName, const CarController& car);
// Applies what is stored; missing keys leave the car's values as they are.
void loadCarTuning(const Store& store, const std::string& carName, CarController& car);

std::string encodeColor(Color c);
std::optional<Color> decodeColor(std::string_view text);

}  // namespace qb
