#pragma once

#include "platform/engine/component.hpp"
#include "state/catalogue.hpp"

namespace qb {

// What unlocks one car of the garage. The catalogue controller fills it from the car's catalogue
// entry when the garage is created, so the scene and the catalogue cannot disagree.
class CarInfo : public Component {
 public:
  PackageType neededPackageType = PackageType::Red;
  int packageQuantity = 0;
  bool canBeBoughtWithPackage = false;  // false: bought with money and kilometres
};

// The colour of the package requirement row: red, green, or cyan for blue (0-1 scale).
inline Color packageTextColor(PackageType type) {
  switch (type) {
    case PackageType::Green:
      return {0, 1, 0, 1};
    case PackageType::Blue:
      return {0, 1, 1, 1};
    case PackageType::Red:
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
