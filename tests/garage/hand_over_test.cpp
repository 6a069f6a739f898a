// What the garage hands to a driving scene through the store: the selected car, its saved wheel
// smoke and the chosen spoiler, on the spawned car.

#include <gtest/gtest.h>

#include "garage/build_car_system.hpp"
#include "garage/color_change_system.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "tests/garage/garage_host.hpp"

namespace qb::test {
namespace {

// Takes one profile from purchase to driving by calling the menu, carousel, catalogue and colour
// objects directly, without clicks. The first half leaves its choices in the store; the second
// loads the drift scene and looks for the same choices on the object tagged Player. The order
// matters: buy, select, customise, save, then leave.
TEST(GarageHandOver, TheBoughtPaintedCarDrivesWithItsSmokeAndSpoiler) {
  GarageHost g;
  g.start();
  g.store().setInt("KM", 20);
  g.menu().Garage();
  g.carousel().RightArrowButton("");
  g.frame();
  g.catalogue().BuyCar();
  g.frame();
  g.catalogue().SelectCar();
  g.frame();
  g.menu().Customize();
  // While customising, the same arrow steps through spoiler variants instead of cars: two presses
  // end on variant 2 and SelectedCar stays 1.
  g.carousel().RightArrowButton("");
  g.carousel().RightArrowButton("");
  g.menu().SelectSpoiler();
  // Opened before the colour is chosen, so that Green goes to the wheel smoke.
  g.menu().ShowSmokeColor();
  g.at<ColorChangeSystem>("Scripts").changeColor("Green");
  g.menu().SaveCustomize();
  EXPECT_EQ(g.store().getInt("Money"), 500);
  EXPECT_EQ(g.store().getInt("SelectedCar"), 1);
  EXPECT_EQ(g.store().getInt("idSpoiler"), 2);

  g.menu().Back();
  g.menu().DriftMode();
  g.frame();
  ASSERT_EQ(g.runtime().sceneName(), "DriftArena");
  GameObject* car = g.runtime().findWithTag("Player");
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->name(), "Beta");
  EXPECT_EQ(car->getComponent<CarController>()->wheelSmokeColor, (Color{0, 1, 0, 1}));
  const BuildCarSystem* spoilers = car->getComponent<BuildCarSystem>();
  ASSERT_NE(spoilers, nullptr);
  EXPECT_EQ(spoilers->currentSpoiler, 2);
  EXPECT_TRUE(car->findDescendant("Spoilers/S2")->activeSelf());
  EXPECT_FALSE(car->findDescendant("Spoilers/S1")->activeSelf());
  EXPECT_TRUE(g.runtime().log().contains("test")) << "the switcher's enable line";
}

}  // namespace
}  // namespace qb::test
