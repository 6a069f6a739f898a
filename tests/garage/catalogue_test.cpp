// The carousel and the catalogue controller: what each frame shows for the current car, the
// arrows, buying and selecting.

#include <gtest/gtest.h>

#include "tests/garage/garage_host.hpp"

namespace qb::test {
namespace {

// Steps the carousel in the garage view to car `n` with the right arrow.
void browseTo(GarageHost& g, int n) {
  while (g.carousel().currentCar != n) g.carousel().RightArrowButton("");
  // The arrow switches cars at once, but the prices, locks and buttons follow in the frame, so
  // callers can check the panel straight away. `n` must be a car the right arrow reaches, 0 to 2
  // in this fixture, or the loop above never ends.
  g.frame();
}

TEST(GarageCatalogue, FreshProfileShowsTheOwnedSelectedCar) {
  GarageHost g;
  g.start();
  g.menu().Garage();
  g.frame();
  // Nothing was stored before start, so the money, the owned car 0 and its selection all come from
  // the first-run setup.
  EXPECT_EQ(g.store().getInt("Money"), 1000);
  EXPECT_FALSE(g.shown("Canvas/GarageMenu/Lock"));
  EXPECT_FALSE(g.shown("Canvas/GarageMenu/Requirements"));
  EXPECT_FALSE(g.shown("Canvas/GarageMenu/Buy"));
  EXPECT_TRUE(g.shown("Canvas/Colors"));
  EXPECT_TRUE(g.shown("Canvas/GarageMenu/Customize"));
  EXPECT_FALSE(g.shown("Canvas/GarageMenu/Select"));
  EXPECT_TRUE(g.shown("Canvas/GarageMenu/SelectedIcon"));
  EXPECT_EQ(g.label("Canvas/GarageMenu/Money").text, "1000");
  EXPECT_EQ(g.label("Canvas/GarageMenu/Km").text, "0");
  EXPECT_TRUE(g.shown("Cars/Alpha"));
  EXPECT_FALSE(g.shown("Cars/Beta"));
}

TEST(GarageCatalogue, ArrowsWrapAndShowOneCarAtATime) {
  struct Case {
    const char* arrow;
    // Car indices before and after the press. With three cars, left from 0 wraps to 2 and right
    // from 2 wraps to 0.
    int from, to;
  } cases[] = {{"LeftArrowButton", 0, 2},
               {"RightArrowButton", 2, 0},
               {"RightArrowButton", 0, 1},
               {"LeftArrowButton", 2, 1}};
  const char* names[] = {"Cars/Alpha", "Cars/Beta", "Cars/Gamma"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.arrow) + " from " + std::to_string(c.from));
    GarageHost g;
    g.start();
    g.menu().Garage();
    browseTo(g, c.from);
    // Both are switched on by hand, so finding them hidden afterwards proves that the arrow press
    // did it.
    g.object("Canvas/GarageMenu/Insufficient")->setActive(true);
    g.object("Canvas/Palette")->setActive(true);
    // Called by name with a string argument, unlike the direct calls in browseTo. No frame runs
    // before the checks, so the press alone must swap the cars and hide the panels.
    g.carousel().call(c.arrow, OpArg::of(std::string("Car")));
    EXPECT_EQ(g.carousel().currentCar, c.to);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g.shown(names[i]), i == c.to) << names[i];
    EXPECT_FALSE(g.shown("Canvas/GarageMenu/Insufficient"));
    EXPECT_FALSE(g.shown("Canvas/Palette"));
  }
}

TEST(GarageCatalogue, RequirementRowsAndTextsByCar) {
  GarageHost g;
  // One package of the three that Gamma needs, which gives the "(1/3)" in its requirement text
  // below.
  g.store().setInt("GreenPackages", 1);
  g.start();
  g.menu().Garage();
  browseTo(g, 1);
  EXPECT_TRUE(g.shown("Canvas/GarageMenu/Lock"));
  EXPECT_TRUE(g.shown("Canvas/GarageMenu/Buy"));
  EXPECT_FALSE(g.shown("Canvas/GarageMenu/Select"));
  EXPECT_FALSE(g.shown("Canvas/Colors"));
  EXPECT_TRUE(g.shown("Canvas/GarageMenu/NeededMoney"));
  EXPECT_TRUE(g.shown("Canvas/GarageMenu/ReachIcon"));
  EXPECT_FALSE(g.shown("Canvas/GarageMenu/NeededPackage"));
  EXPECT_EQ(g.label("Canvas/GarageMenu/NeededMoney").text, "500");
  EXPECT_EQ(g.label("Canvas/GarageMenu/NeededKm").text, "20 KM");
  EXPECT_FALSE(g.shown("Canvas/GarageMenu/GiftNote"));

  browseTo(g, 2);
  // A package car shows the package row in place of the money and distance rows that Beta had just
  // filled, so stepping between cars has to hide as well as show.
  EXPECT_FALSE(g.shown("Canvas/GarageMenu/NeededMoney"));
  EXPECT_FALSE(g.shown("Canvas/GarageMenu/NeededKm"));
  EXPECT_FALSE(g.shown("Canvas/GarageMenu/Reach"));
  EXPECT_FALSE(g.shown("Canvas/GarageMenu/ReachIcon"));
  EXPECT_TRUE(g.shown("Canvas/GarageMenu/NeededPackage"));
  EXPECT_EQ(g.label("Canvas/GarageMenu/NeededPackage").text, "Collect 3 Green packages.(1/3)");
  // The extra parentheses are needed because the preprocessor would otherwise split the macro
  // arguments at the commas inside the braces.
  EXPECT_EQ(g.label("Canvas/GarageMenu/NeededPackage").color, (Color{0, 1, 0, 1}));
  EXPECT_TRUE(g.shown("Canvas/GarageMenu/GiftNote")) << "the gift car, owned or not";
  // The gift is stored at once, but the lock goes only when the frame refreshes the panel. The
  // note depends on the car and not on who owns it, so it stays.
  g.catalogue().GiftCar();
  EXPECT_EQ(g.store().getInt("Car2"), 1);
  g.frame();
  EXPECT_TRUE(g.shown("Canvas/GarageMenu/GiftNote"));
  EXPECT_FALSE(g.shown("Canvas/GarageMenu/Lock")) << "the gift shows on the next frame";
}

TEST(GarageCatalogue, MoneyPurchaseNeedsMoneyAndKilometres) {
  // Beta costs 500 and needs 20 km, and both limits are inclusive: 500 with 20 km buys it and
  // leaves 0, while 499 money or 19 km fails with the balance untouched.
  struct Case {
    int money, km;
    bool bought;
    int moneyAfter;
  } cases[] = {
      {500, 20, true, 0},    {1500, 100, true, 1000}, {499, 20, false, 499},
      {500, 19, false, 500}, {0, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.money) + " money, " + std::to_string(c.km) + " km");
    GarageHost g;
    g.start();
    // Set after start, since the first run of a fresh profile leaves the balance at 1000.
    g.store().setInt("Money", c.money);
    g.store().setInt("KM", c.km);
    g.menu().Garage();
    browseTo(g, 1);
    g.catalogue().BuyCar();
    EXPECT_EQ(g.store().getInt("Car1"), c.bought ? 1 : 0);
    // getInt also gives 0 for a missing key, so only hasKey can tell that a failed purchase wrote
    // nothing.
    EXPECT_EQ(g.store().hasKey("Car1"), c.bought) << "nothing stored on a failure";
    EXPECT_EQ(g.store().getInt("Money"), c.moneyAfter);
    EXPECT_EQ(g.store().getInt("KM"), c.km) << "kilometres are never taken";
    // Checked before the next frame: the press itself shows the notice, whereas the Select button
    // below needs a frame to appear.
    EXPECT_EQ(g.shown("Canvas/GarageMenu/Insufficient"), !c.bought);
    EXPECT_EQ(g.store().getInt("SelectedCar"), 0) << "buying does not select";
    g.frame();
    EXPECT_EQ(g.shown("Canvas/GarageMenu/Select"), c.bought);
  }
}

TEST(GarageCatalogue, PackagePurchaseKeepsThePackages) {
  struct Case {
    int packages;
    bool bought;
  } cases[] = {{3, true}, {4, true}, {2, false}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.packages);
    GarageHost g;
    g.start();
    g.store().setInt("GreenPackages", c.packages);
    // Plenty of the wrong colour, so the failing cases show that only green packages count towards
    // Gamma.
    g.store().setInt("RedPackages", 9);
    g.menu().Garage();
    browseTo(g, 2);
    // Emptied so that a "Not worked" entry found below can only come from this purchase.
    g.runtime().log().clear();
    g.catalogue().BuyCar();
    EXPECT_EQ(g.store().getInt("Car2"), c.bought ? 1 : 0);
    // Packages are a threshold and not a price: with 4 held and 3 needed, the car is bought and 4
    // remain.
    EXPECT_EQ(g.store().getInt("GreenPackages"), c.packages);
    EXPECT_EQ(g.store().getInt("Money"), 1000);
    EXPECT_EQ(g.runtime().log().contains("Not worked"), !c.bought);
    EXPECT_FALSE(g.shown("Canvas/GarageMenu/Insufficient")) << "only the log says so";
  }
}

// The frame's copy of the balance is for the display: a credit that came after it (a reward
// claimed in the same frame) counts at the press, and an owned car is never paid for again.
TEST(GarageCatalogue, BuyingUsesTheBalanceAtThePress) {
  GarageHost g;
  g.start();
  g.store().setInt("KM", 20);
  g.store().setInt("Money", 400);
  g.menu().Garage();
  browseTo(g, 1);
  // The copy taken in browseTo's frame is below the price of 500, so a purchase that relied on it
  // would fail.
  EXPECT_EQ(g.catalogue().money, 400);
  // No frame follows, so the copy still says 400 while the store says 650. The purchase must go by
  // the store and leave 650 - 500 = 150.
  g.store().setInt("Money", 650);
  g.catalogue().BuyCar();
  EXPECT_EQ(g.store().getInt("Car1"), 1);
  EXPECT_EQ(g.store().getInt("Money"), 150);
  g.store().setInt("Money", 5000);
  g.catalogue().BuyCar();  // a second press before the button goes: owned already
  EXPECT_EQ(g.store().getInt("Money"), 5000);
  EXPECT_FALSE(g.shown("Canvas/GarageMenu/Insufficient"));
}

TEST(GarageCatalogue, ASelectionOutsideTheCatalogueShowsNoCarAndTheArrowsRecover) {
  GarageHost g;
  // The profile is written before start so that it does not count as a first run, which would
  // select car 0 and not the 7 stored here.
  g.store().setInt("FirstPlay", 1);
  g.store().setInt("ChangedCars", 1);
  g.store().setInt("SelectedCar", 7);
  g.start();
  g.menu().Garage();
  g.frame();
  for (const char* car : {"Cars/Alpha", "Cars/Beta", "Cars/Gamma"}) EXPECT_FALSE(g.shown(car));
  g.catalogue().BuyCar();  // nothing to buy
  EXPECT_FALSE(g.store().hasKey("Car7"));
  // From 7 the right arrow goes to car 0, not 8, so an index past the end is treated like the last
  // car.
  g.carousel().RightArrowButton("");
  EXPECT_EQ(g.carousel().currentCar, 0);
  EXPECT_TRUE(g.shown("Cars/Alpha"));
}

TEST(GarageCatalogue, OnlyAKeyOfOneOwnsACar) {
  // Ownership is a comparison with exactly 1, so other non-zero values such as 2 and -1 leave the
  // car locked too.
  for (int value : {2, -1, 0}) {
    SCOPED_TRACE(value);
    GarageHost g;
    g.store().setInt("FirstPlay", 1);
    g.store().setInt("ChangedCars", 1);
    g.store().setInt("Car0", 1);
    g.store().setInt("Car1", value);
    g.start();
    g.menu().Garage();
    browseTo(g, 1);
    EXPECT_TRUE(g.shown("Canvas/GarageMenu/Lock"));
    EXPECT_TRUE(g.shown("Canvas/GarageMenu/Buy"));
  }
}

TEST(GarageCatalogue, SelectingMovesTheSelectedMarkOnTheNextFrame) {
  GarageHost g;
  g.start();
  // Together with the first-run 1000 money, 50 km meets both of Beta's requirements.
  g.store().setInt("KM", 50);
  g.menu().Garage();
  browseTo(g, 1);
  g.catalogue().BuyCar();
  g.frame();
  EXPECT_TRUE(g.shown("Canvas/GarageMenu/Select"));
  EXPECT_FALSE(g.shown("Canvas/GarageMenu/SelectedIcon"));
  // The choice is stored at the press, but the Select button gives way to the icon only in the
  // next frame.
  g.catalogue().SelectCar();
  EXPECT_EQ(g.store().getInt("SelectedCar"), 1);
  g.frame();
  EXPECT_FALSE(g.shown("Canvas/GarageMenu/Select"));
  EXPECT_TRUE(g.shown("Canvas/GarageMenu/SelectedIcon"));
  g.menu().Back();
  EXPECT_TRUE(g.shown("Cars/Beta")) << "the selected car is shown again";
}

TEST(GarageCatalogue, CustomisationViewKeepsThePanelAndHidesTheSelectButtons) {
  GarageHost g;
  g.start();
  g.menu().Garage();
  g.frame();
  g.menu().Customize();
  // The frame matters: the panel is refreshed each frame, and that refresh must not bring the
  // buttons back while customisation is open, even though Alpha is owned and selected.
  g.frame();
  EXPECT_TRUE(g.shown("Canvas/CustomizeMenu"));
  EXPECT_FALSE(g.shown("Canvas/GarageMenu/Customize"));
  EXPECT_FALSE(g.shown("Canvas/GarageMenu/Select"));
  EXPECT_FALSE(g.shown("Canvas/GarageMenu/SelectedIcon"));
}

}  // namespace
}  // namespace qb::test
