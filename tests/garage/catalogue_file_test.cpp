// The one car catalogue: the shipped file, its agreement with every driving scene's car list, and
// the faults the reader names.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "state/catalogue.hpp"

namespace qb {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The stream is not checked: a file that cannot be opened reads as empty input, and json::parse
// then throws, which gtest reports as a failure of the running test.
json readJson(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in);
}

// The car lists of every CarSpawner in a scene file (objects and their children).
void collectCarLists(const json& object, std::vector<std::vector<std::string>>& out) {
  // The empty-array default lets an object without components pass through silently. A CarSpawner,
  // by contrast, must have a "cars" array of strings.
  for (const json& c : object.value("components", json::array()))
    if (c.value("type", "") == "CarSpawner")
      out.push_back(c["cars"].get<std::vector<std::string>>());
  // Lists are appended parent first, then depth first, and `out` is never cleared, so one vector
  // can gather the lists of many root objects.
  for (const json& child : object.value("children", json::array())) collectCarLists(child, out);
}

TEST(CarCatalogue, ShippedCatalogueHasTheGiftCarPackageCarsAndEvenSpoilerLists) {
  std::string error;
  auto c = loadCatalogue(fs::path(QB_SOURCE_SCENES_DIR) / "catalogue.json", error);
  ASSERT_TRUE(c) << error;
  EXPECT_GE(c->cars.size(), 13u);
  EXPECT_EQ(c->giftCar, 10);
  EXPECT_EQ(c->paints.size(), 6u);
  std::set<CarPackageType> colours;
  std::set<int> spoilerCounts;
  for (const CatalogueCar& car : c->cars) {
    if (car.byPackages) {
      colours.insert(car.packageType);
      EXPECT_GT(car.packageQuantity, 0) << car.name;
    }
    // Cars without spoilers are left out, otherwise their 0 would count as a second list length
    // and break the single-size check below. The check also fails when no car has spoilers,
    // because the set is then empty.
    if (car.spoilers > 0) spoilerCounts.insert(car.spoilers);
  }
  EXPECT_EQ(colours.size(), 3u) << "a package car of each colour";
  EXPECT_EQ(spoilerCounts.size(), 1u) << "one stored index serves every car with spoilers";
  for (const CatalogueCar& car : c->cars) {
    SCOPED_TRACE(car.name);
    const fs::path prefab = fs::path(QB_SOURCE_SCENES_DIR) / "prefabs" / (car.prefab + ".json");
    // Checked before parsing so that a missing prefab is reported by its path and not as a JSON
    // parse error.
    ASSERT_TRUE(fs::exists(prefab)) << prefab;
    EXPECT_EQ(readJson(prefab).value("name", ""), car.name) << "the garage car bears its name";
  }
  EXPECT_EQ(c->cars[0].price, 0);
  EXPECT_FALSE(c->cars[0].byPackages) << "car 0 is the first-run car";
}

// Car N of every driving scene is catalogue car N: the same name, so the "Car"N key, the
// carousel's index and the car spawned for "SelectedCar" agree. Returns the car lists checked.
int expectScenesAgreeWithCatalogue(const fs::path& dir) {
  std::string error;
  auto c = loadCatalogue(dir / "catalogue.json", error);
  // ASSERT_TRUE cannot be used in a function that returns a value, so a failed load is recorded
  // here and ends in a return of 0, which also fails the callers' counts.
  EXPECT_TRUE(c) << error;
  if (!c) return 0;
  int lists = 0;
  const json index = readJson(dir / "index.json");
  for (const auto& [scene, file] : index["scenes"].items()) {
    std::vector<std::vector<std::string>> found;
    const json sceneFile = readJson(dir / file.get<std::string>());
    // Only root objects are walked here; collectCarLists descends into the children itself.
    for (const json& o : sceneFile["objects"]) collectCarLists(o, found);
    for (const auto& list : found) {
      SCOPED_TRACE(scene);
      ++lists;
      EXPECT_EQ(list.size(), c->cars.size());
      // Bounded by both sizes, so a list of the wrong length fails the size check once and the
      // cars both sides have are still compared. With 12 listed and 13 in the catalogue, cars 0 to
      // 11 are checked.
      for (std::size_t i = 0; i < list.size() && i < c->cars.size(); ++i) {
        const json prefab = readJson(dir / "prefabs" / (list[i] + ".json"));
        // List entries are prefab file names, while the catalogue is matched on the "name" inside
        // the prefab, so the two may differ in spelling.
        EXPECT_EQ(prefab.value("name", ""), c->cars[i].name) << "car " << i << ": " << list[i];
      }
    }
  }
  return lists;
}

TEST(CarCatalogue, EveryDrivingSceneListsTheCatalogueCarsInOrder) {
  // The counts guard against an empty pass: if no spawner were found, no comparison would run and
  // nothing else would fail. They count car lists, not scenes.
  EXPECT_GE(expectScenesAgreeWithCatalogue(QB_SOURCE_SCENES_DIR), 3) << "the arenas at least";
  EXPECT_EQ(expectScenesAgreeWithCatalogue(fs::path(QB_TEST_FIXTURES_DIR) / "garage"), 8)
      << "every scene but the garage holds a spawner";
}

TEST(CarCatalogue, FaultsNameTheFileAndTheEntry) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"cars": []})", "'cars' must be a list of at least one car"},
      {R"({"cars": [{"price": 5}]})", "car 0: 'name' must be a non-empty string"},
      {R"({"cars": [{"name": "A"}, {"name": "A"}]})", "car 1: the name 'A' is taken"},
      {R"({"cars": [{"name": "A", "price": -1}]})", "car 0: 'price' must be a whole number"},
      {R"({"cars": [{"name": "A", "package": {"colour": "Pink", "quantity": 1}}]})",
       "package colour 'Pink' is not Red, Green or Blue"},
      {R"({"cars": [{"name": "A"}], "giftCar": 1})", "'giftCar' must be the index of a listed car"},
      {R"({"cars": [{"name": "A"}], "paints": ["red"]})", "paint 0 is not a \"#rrggbb\" colour"},
      {"{", "not a JSON object"},
  };
  const fs::path file = fs::temp_directory_path() / "qb_catalogue_fault_test.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before loadCatalogue opens it. Opening also truncates the previous case's text.
    std::ofstream(file) << c.text;
    // Declared inside the loop so that a message left by an earlier case cannot satisfy the
    // searches below.
    std::string error;
    EXPECT_FALSE(loadCatalogue(file, error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  fs::remove(file);
}

}  // namespace
}  // namespace qb
