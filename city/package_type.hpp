#pragma once

#include <string>

#include "platform/core/math.hpp"
#include "platform/engine/component.hpp"

namespace qb {

// A package object's colour. Not the garage catalogue's colour enumeration (Red 0, Green 1,
// Blue 2): the two share the names only, and the stored counts are keyed by the name.
enum class Package : int { Green = 0, Blue = 1, Red = 2 };

// "Green", "Blue" or "Red"; empty for a value outside the three.
std::string packageColourName(Package colour);
// The saved count of a colour: its name followed by "Packages" ("RedPackages"); empty for a
// value outside the three.
std::string packageCountKey(Package colour);

// A collectible package of the city. Hidden from the drive's start once it was collected (the
// integer 1 under its object name); otherwise shown in the look of its colour. Driving into it
// collects it: see collect().
class PackageType : public Component {
 public:
  Package _packageType = Package::Green;
  Color greenPackageMat{0.2f, 0.75f, 0.25f, 1};
  Color bluePackageMat{0.2f, 0.4f, 0.9f, 1};
  Color redPackageMat{0.85f, 0.15f, 0.15f, 1};
  bool isCollected = false;  // collected in this or an earlier drive

  void onStart() override;

  // The player's car drove into the package: it is hidden, marked collected under its object
  // name and its colour's count grows by one. False when nothing was collected (already taken,
  // hidden, a colour outside the three, or a name that is one of the game's own keys).
  bool collect();

 private:
  bool nameRefused_ = false;    // its name is a key of the game: never read or written
  bool refusalLogged_ = false;  // one log line per drive for such a package
};

}  // namespace qb
