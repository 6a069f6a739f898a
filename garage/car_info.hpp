#pragma once

#include "platform/engine/component.hpp"
#include "state/catalogue.hpp"

namespace qb {

// What unlocks one car of the garage. The catalogue controller fills it from the car's catalogue
// entry when the garage is created, so the scene and the catalogue cannot disagree.
class CarInfo : public Component {
 public:
  // The catalogue's package colours (Red 0, Green 1, Blue 2); not the package objects' own.
  using PackageType = CarPackageType;

  PackageType neededPackageType = CarPackageType::Red;
  int packageQuantity = 0;
  bool canBeBoughtWithPackage = false;  // false: bought with money and kilometres
};

// The colour of the package requirement row: red, green, or cyan for blue (0-1 scale).
inline Color packageTextColor(CarPackageType type) {
  switch (type) {
    case CarPackageType::Green:
      return {0, 1, 0, 1};
    case CarPackageType::Blue:
      return {0, 1, 1, 1};
    case CarPackageType::Red:
      break;
  }
  return {1, 0, 0, 1};
}

// Whether a car offers spoilers (filled from the catalogue like CarInfo).
class hasSpoiler : public Component {
 public:
  bool Spoiler = false;
};

}  // namespace qb
