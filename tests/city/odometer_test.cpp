// The odometer: whole kilometres of a drive added to "KM" (one world unit is 1.2 m), and the lift
// of a car that fell to -15 or below.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "city/distance_calculator.hpp"
#include "tests/city/city_host.hpp"

namespace qb::test {
namespace {

// Loads a scene with the car's body off from the start, so the car sits exactly at the spawn
// point (the origin) and moves only where the test puts it.
void loadHeld(CityHost& h, std::string_view scene) {
  ASSERT_TRUE(h.runtime->loadSceneNow(scene) == std::nullopt);
  h.holdCarStill();
  h.frames(1);
}

TEST(Odometer, AddsTheDrivesWholeKilometresToKM) {
  const struct Case {
    std::optional<int> storedKm;
    float units;
    int metres;
    int km;
  } cases[] = {
      // 800 x 1.2 in single precision lies just above 960.
      {std::nullopt, 800, 961, 0}, {7, 800, 961, 7},   {std::nullopt, 834, 1001, 1},
      {7, 834, 1001, 8},           {7, 1700, 2041, 9},  // and 1700 x 1.2 just above 2040
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.units) + " units");
    TempDir dir;
    CityHost h(dir / "store.db");
    if (c.storedKm) h.store->setInt("KM", *c.storedKm);
    loadHeld(h, "City");
    EXPECT_GE(h.linesMentioning("Distance : " + std::to_string(c.storedKm.value_or(0))), 1);
    // Along x in steps of at most 100 units, one per frame.
    for (float x = 0; x < c.units;) {
      x = std::min(x + 100, c.units);
      h.car().setPosition({x, 0, 0});
      h.frames(1);
    }
    const DistanceCalculator& odometer = h.at<DistanceCalculator>("Car0");
    EXPECT_EQ(odometer.distanceTravelled, c.units);
    EXPECT_EQ(odometer.iDistance, c.metres);
    EXPECT_EQ(h.store->getInt("KM"), c.km);
  }
}

TEST(Odometer, LiftsAFallenCarByFortyUnitsExceptInTheFirstArena) {
  const struct Case {
    const char* scene;
    float y;
    float after;
  } cases[] = {
      {"City", -15, 25},
      {"City", -14.9f, -14.9f},
      {"City", -40, 0},
      {"City2", -15, 25},
      {"DriftArena1", -15, 25},
      {"DriftArena", -15, -15},
      {"City With Traffic", -16, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " at " + std::to_string(c.y));
    TempDir dir;
    CityHost h(dir / "store.db");
    loadHeld(h, c.scene);
    h.car().setPosition({0, c.y, 0});
    h.frames(1);
    EXPECT_EQ(h.car().position().y, c.after);
  }
}

TEST(Odometer, ALiftCountsAsDistanceInTheNextFrame) {
  TempDir dir;
  CityHost h(dir / "store.db");
  loadHeld(h, "City");
  h.car().setPosition({0, -15, 0});
  h.frames(1);  // 15 units down, then lifted to 25
  h.frames(1);  // the 40 units of the lift
  const DistanceCalculator& odometer = h.at<DistanceCalculator>("Car0");
  EXPECT_EQ(odometer.distanceTravelled, 55);
  EXPECT_EQ(odometer.iDistance, 66);
}

TEST(Odometer, OnlyThePlayersCarWritesKM) {
  TempDir dir;
  CityHost h(dir / "store.db");
  h.store->setInt("KM", 3);
  loadHeld(h, "City");
  h.object("ParkedCar")->getComponent<CarController>()->setEnabled(false);
  for (int i = 1; i <= 30; ++i) {
    h.object("ParkedCar")->setPosition({200 + 100.0f * i, 0, 200});
    h.frames(1);
  }
  EXPECT_GT(h.at<DistanceCalculator>("ParkedCar").iDistance, 3000);
  EXPECT_EQ(h.store->getInt("KM"), 3);
}

}  // namespace
}  // namespace qb::test
