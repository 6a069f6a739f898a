#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.hpp"

namespace qb {

class Runtime;

// The package colour that unlocks a car, by the values the catalogue uses (Red 0, Green 1,
// Blue 2); its name followed by "Packages" is the key of the count held.
enum class CarPackageType { Red = 0, Green = 1, Blue = 2 };
const char* packageTypeName(CarPackageType type);

// One car of the catalogue. Its place in the list is the car index N: the carousel's index, the
// "Car"N ownership key, the value stored under "SelectedCar" and the entry of every driving
// scene's car list.
struct CatalogueCar {
  std::string name;    // the car object's name in the garage and in every driving scene
  std::string prefab;  // the garage's car template ("cars/Velo")
  int price = 0;       // money
  int km = 0;          // kilometres driven needed to buy it
  bool byPackages = false;
  CarPackageType packageType = CarPackageType::Red;
  int packageQuantity = 0;
  int spoilers = 0;  // spoiler variants, variant 0 the one without a spoiler; 0: none offered
};

struct Catalogue {
  std::vector<CatalogueCar> cars;
  std::vector<Color> paints;  // the six paint colours: black, white, red, blue, orange, green
  int giftCar = -1;           // the car the daily reward hands out and the gift note marks

  const CatalogueCar* car(int index) const;
  int indexOf(const std::string& name) const;  // -1 when not listed
};

// Reads a catalogue file. On a fault returns nothing and sets `error` to a message that names
// the file and the entry.
std::optional<Catalogue> loadCatalogue(const std::filesystem::path& file, std::string& error);

// The catalogue of the runtime's scene folder ("catalogue.json"), read on first use. A missing
// or bad file gives an empty catalogue and one log line.
const Catalogue& catalogue(Runtime& runtime);

}  // namespace qb
