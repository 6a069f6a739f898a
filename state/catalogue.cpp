/*
 * Turns a JSON file into a checked list of cars and paints, and answers lookups in it.
 * loadCatalogue passes each car entry to readCar, whose helpers return an error text or nothing;
 * the first error ends the load, so a caller gets a complete catalogue or none. catalogue() keeps
 * the result in the runtime's services for later calls.
 */
#include "state/catalogue.hpp"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/engine/runtime.hpp"
#include "platform/engine/scene_library.hpp"

namespace qb {

const char* packageTypeName(CarPackageType type) {
  switch (type) {
    case CarPackageType::Red:
      return "Red";
    case CarPackageType::Green:
      return "Green";
    case CarPackageType::Blue:
      return "Blue";
  }
  // Reached only by a value outside the enumeration, since each enumerator has its own case.
  return "Red";
}

// The pointer refers into the cars vector, so it is invalid once that vector reallocates or is
// destroyed. An index outside the list gives null.
const CatalogueCar* Catalogue::car(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= cars.size()) return nullptr;
  return &cars[static_cast<std::size_t>(index)];
}

int Catalogue::indexOf(const std::string& name) const {
  for (std::size_t i = 0; i < cars.size(); ++i)
    if (cars[i].name == name) return static_cast<int>(i);
  return -1;
}

namespace {

using nlohmann::json;

// A whole number from 0 up, or an error text.
std::optional<std::string> readCount(const json& j, const char* key, int& out) {
  // An absent key is no error: out keeps the default it came with.
  if (!j.contains(key)) return std::nullopt;
  const json& v = j[key];
  // The type is tested first because get would throw on a string. Reading as long long lets
  // 3000000000 be compared with the limit before it is narrowed to int.
  if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1'000'000'000)
    return std::string("'") + key + "' must be a whole number from 0 to 1000000000";
  out = v.get<int>();
  return std::nullopt;
}

std::optional<Color> readColor(const json& j) {
  if (!j.is_string()) return std::nullopt;
  const std::string s = j.get<std::string>();
  if (s.size() != 7 || s[0] != '#') return std::nullopt;
  unsigned v = 0;
  for (std::size_t i = 1; i < 7; ++i) {
    const char c = s[i];
    const int d = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
    if (d < 0) return std::nullopt;
    v = v * 16 + static_cast<unsigned>(d);
  }
  // "#ff8000" gives v = 0xff8000, which splits into 255, 128 and 0, so the colour is 1, about
  // 0.502 and 0, with alpha 1.
  return Color{((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f, 1};
}

// Returns nothing on success. On an error the car may be partly filled, and the caller drops it.
std::optional<std::string> readCar(const json& j, CatalogueCar& car) {
  if (!j.is_object()) return "expected an object";
  if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
    return "'name' must be a non-empty string";
  car.name = j["name"].get<std::string>();
  if (j.contains("prefab")) {
    if (!j["prefab"].is_string()) return "'prefab' must be a prefab name";
    car.prefab = j["prefab"].get<std::string>();
  }
  if (auto e = readCount(j, "price", car.price)) return e;
  if (auto e = readCount(j, "km", car.km)) return e;
  if (auto e = readCount(j, "spoilers", car.spoilers)) return e;
  if (j.contains("package")) {
    const json& p = j["package"];
    if (!p.is_object() || !p.contains("colour") || !p["colour"].is_string())
      return "'package' must be {\"colour\": \"Red\", \"Green\" or \"Blue\", \"quantity\": N}";
    const std::string colour = p["colour"].get<std::string>();
    if (colour == "Red")
      car.packageType = CarPackageType::Red;
    else if (colour == "Green")
      car.packageType = CarPackageType::Green;
    else if (colour == "Blue")
      car.packageType = CarPackageType::Blue;
    else
      return "package colour '" + colour + "' is not Red, Green or Blue";
    if (auto e = readCount(p, "quantity", car.packageQuantity)) return e;
    // Set only after colour and quantity have passed. Without a quantity the count needed stays 0.
    car.byPackages = true;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Catalogue> loadCatalogue(const std::filesystem::path& file, std::string& error) {
  const std::string where = file.string();
  std::ifstream in(file);
  if (!in) {
    error = where + ": cannot be read";
    return std::nullopt;
  }
  // The false argument makes malformed text yield a discarded value instead of an exception.
  const json j = json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = where + ": not a JSON object";
    return std::nullopt;
  }
  Catalogue c;
  if (!j.contains("cars") || !j["cars"].is_array() || j["cars"].empty()) {
    error = where + ": 'cars' must be a list of at least one car";
    return std::nullopt;
  }
  // A bad entry fails the whole load rather than being skipped, so positions in the file and in
  // cars always agree.
  for (std::size_t i = 0; i < j["cars"].size(); ++i) {
    CatalogueCar car;
    if (auto e = readCar(j["cars"][i], car)) {
      error = where + ": car " + std::to_string(i) + ": " + *e;
      return std::nullopt;
    }
    // Checked before the push, so a car is not compared with itself and indexOf has at most one
    // match for a name.
    if (c.indexOf(car.name) >= 0) {
      error = where + ": car " + std::to_string(i) + ": the name '" + car.name + "' is taken";
      return std::nullopt;
    }
    c.cars.push_back(std::move(car));
  }
  if (j.contains("paints")) {
    if (!j["paints"].is_array()) {
      error = where + ": 'paints' must be a list of \"#rrggbb\" colours";
      return std::nullopt;
    }
    for (std::size_t i = 0; i < j["paints"].size(); ++i) {
      auto colour = readColor(j["paints"][i]);
      if (!colour) {
        error = where + ": paint " + std::to_string(i) + " is not a \"#rrggbb\" colour";
        return std::nullopt;
      }
      c.paints.push_back(*colour);
    }
  }
  if (j.contains("giftCar")) {
    const json& g = j["giftCar"];
    // Needs the finished car list: with 12 cars, 0 to 11 are accepted. Without the key, giftCar
    // stays -1.
    if (!g.is_number_integer() || g.get<long long>() < 0 ||
        g.get<long long>() >= static_cast<long long>(c.cars.size())) {
      error = where + ": 'giftCar' must be the index of a listed car";
      return std::nullopt;
    }
    c.giftCar = g.get<int>();
  }
  return c;
}

namespace {
// The runtime's catalogue, kept in its service bag.
struct CatalogueService {
  Catalogue catalogue;
};
}  // namespace

const Catalogue& catalogue(Runtime& runtime) {
  if (auto* s = runtime.services().find<CatalogueService>()) return s->catalogue;
  auto service = std::make_unique<CatalogueService>();
  std::string error;
  if (auto c = loadCatalogue(runtime.scenes().dir() / "catalogue.json", error))
    service->catalogue = std::move(*c);
  else
    runtime.log().write("No car catalogue: " + error);
  // An empty catalogue is stored after a failure too, so the file is not read again and the log
  // line is not repeated.
  return runtime.services().provide(std::move(service)).catalogue;
}

}  // namespace qb
