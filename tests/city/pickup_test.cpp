// Money pickups and packages: paying, the bonus label and its closing, the marks under object
// names that "City" (pickups) and every scene (packages) honour on later visits, and names that
// are keys of the game itself.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "city/bonus_earner.hpp"
#include "city/package_type.hpp"
#include "platform/engine/render_components.hpp"
#include "tests/city/city_host.hpp"

namespace qb::test {
namespace {

// Moves the player's car onto pickups and packages at fixed places, then checks the balance, the
// bonus label, the objects' visibility and the marks in the store. A visit is one scene load; a
// later run of the game is a second CityHost opened on the same store file. The places must agree
// with the fixture scenes, since a payment happens only when the car lands inside a volume. The
// open road is a spot away from them, used to leave a volume before entering it again.
constexpr Vec3 kCoin1{-40, 0, 0};
constexpr Vec3 kCoin2{-40, 0, 40};
constexpr Vec3 kGreenBox{0, 0, -40};
constexpr Vec3 kRedBox{40, 0, -40};
constexpr Vec3 kOpenRoad{0, 0, -100};

// Accepts both outcomes of a removal: the path no longer resolves, or it still finds an object
// that is marked destroyed.
bool gone(CityHost& h, std::string_view path) {
  GameObject* o = h.object(path);
  return !o || o->destroyed();
}

TEST(MoneyPickup, PaysOnceAndStaysHiddenOnLaterVisitsOfCityOnly) {
  TempDir dir;
  {
    // The enclosing braces matter: this host's destructor shuts its runtime down before the next
    // host opens the same file.
    CityHost h(dir / "store.db");
    h.store->setInt("Money", 1000);
    h.load("City");
    EXPECT_FALSE(h.shown("HUD/Bonus_Text")) << "out of sight until a payment is due";
    h.driveTo(kCoin1);
    EXPECT_EQ(h.money(), 1500);
    EXPECT_EQ(h.bonusText().text, "+500");
    EXPECT_TRUE(h.shown("HUD/Bonus_Text"));
    EXPECT_TRUE(gone(h, "MoneyBonus/CityCoin1"));
    EXPECT_EQ(h.store->getInt("CityCoin1"), 1);
    // Leaving first makes the return a new entry; staying inside would not test a second
    // collection.
    h.driveTo(kOpenRoad);
    h.driveTo(kCoin1);
    EXPECT_EQ(h.money(), 1500) << "collected once";
  }
  {
    // The next run of the game, on the same store file.
    CityHost h(dir / "store.db");
    // Confirms that the mark outlived the first host, as the hidden pickup below depends on it.
    ASSERT_EQ(h.store->getInt("CityCoin1"), 1);
    ASSERT_TRUE(h.runtime->loadSceneNow("City") == std::nullopt);
    h.frames(1);
    EXPECT_FALSE(h.shown("MoneyBonus/CityCoin1")) << "hidden from the first frame";
    EXPECT_TRUE(h.shown("MoneyBonus/CityCoin2"));
    h.driveTo(kCoin1);
    EXPECT_EQ(h.money(), 1500);
  }
  {
    CityHost h(dir / "store.db");
    h.load("City2");
    EXPECT_TRUE(h.shown("MoneyBonus/CityCoin1")) << "only City leaves collected pickups out";
    h.driveTo(kCoin1);
    // The mark is already 1, yet City2 pays again: 1500 + 500.
    EXPECT_EQ(h.money(), 2000);
  }
}

// Leaving a scene of trigger volumes and a car for another in one run (the pause menu's way
// back, a restart): the old scene's triggers and bodies go without touching the new world.
TEST(MoneyPickup, SceneAfterSceneInOneRunKeepsPlaying) {
  TempDir dir;
  CityHost h(dir / "store.db");
  h.store->setInt("Money", 1000);
  h.load("City");
  h.driveTo(kCoin1);
  h.load("City2");
  h.driveTo(kCoin2);
  h.load("City");
  EXPECT_FALSE(h.shown("MoneyBonus/CityCoin1"));
  h.driveTo(kCoin2);
  // 1000 plus 500 for the first coin in City and 500 for the second in City2; the last drive onto
  // the second coin adds nothing.
  EXPECT_EQ(h.money(), 2000) << "what City2 collected stays collected in City";
}

TEST(MoneyPickup, TheFirstCloseTextAfterTwoPickupsClosesTheLabel) {
  TempDir dir;
  CityHost h(dir / "store.db");
  h.load("City");
  BonusEarner& earner = h.at<BonusEarner>("Car0");
  // Steps one frame at a time and stops on the frame that pays, so the time read afterwards is
  // within a frame of the payment. driveTo would run its three frames regardless. The limit of 30
  // frames keeps a pickup that never pays from hanging the test.
  auto stepUntilPaid = [&](int money) {
    for (int i = 0; i < 30 && h.money() < money; ++i) h.frames(1);
    ASSERT_EQ(h.money(), money);
  };
  // Overshoots by at most about one frame, 1/30 s, which fits inside the 0.1 s margins used around
  // the closing time below.
  auto stepUntil = [&](double t) {
    while (h.runtime->time() < t) h.frames(1);
  };
  h.car().setPosition({kCoin1.x, h.car().position().y, kCoin1.z});
  stepUntilPaid(500);
  const double first = h.runtime->time();
  // The second pickup has to come while the first one's label is still open, so that two closings
  // are pending at once.
  stepUntil(first + 3);
  h.car().setPosition({kCoin2.x, h.car().position().y, kCoin2.z});
  stepUntilPaid(1000);
  EXPECT_EQ(h.bonusText().text, "+500");
  // 3.9 and 4.1 bracket the closing 4 s after the first payment. Had the second pickup restarted
  // the wait, the label would stay up until about 7 s.
  stepUntil(first + 3.9);
  EXPECT_TRUE(earner.getBonus);
  EXPECT_TRUE(h.shown("HUD/Bonus_Text"));
  stepUntil(first + 4.1);
  EXPECT_FALSE(earner.getBonus) << "4 s after the first pickup, 1 s after the second";
  EXPECT_FALSE(h.shown("HUD/Bonus_Text"));
}

TEST(MoneyPickup, InACheckpointRunAPickupPaysItsAmountAndACheckpoint300) {
  TempDir dir;
  CityHost h(dir / "store.db");
  h.store->setInt("CheckPointMode", 1);
  h.load("City");
  h.driveTo(kCoin1);
  EXPECT_EQ(h.money(), 500);
  EXPECT_EQ(h.bonusText().text, "+500");
  h.driveTo({0, 0, 40});
  // The two payments add up, 500 + 300, while the label shows just the latest one.
  EXPECT_EQ(h.money(), 800);
  EXPECT_EQ(h.bonusText().text, "+300");
  EXPECT_TRUE(h.at<BonusEarner>("Car0").getBonus);
  // The checkpoint's label closes 2 s after it.
  h.frames(static_cast<int>(2.1f / kFrame));
  EXPECT_FALSE(h.shown("HUD/Bonus_Text"));
}

TEST(MoneyPickup, OnlyThePlayersCarCollects) {
  TempDir dir;
  CityHost h(dir / "store.db");
  h.load("City");
  EXPECT_TRUE(h.at<BonusEarner>("Car0").moneyAddText);
  EXPECT_FALSE(h.at<BonusEarner>("ParkedCar").moneyAddText) << "another car shows nothing";
  GameObject& parked = *h.object("ParkedCar");
  // driveTo moves only the player's car, so the parked one is placed by hand, at its own height
  // and with the same three frames.
  parked.setPosition({kCoin1.x, parked.position().y, kCoin1.z});
  h.frames(3);
  EXPECT_EQ(h.money(), 0);
  EXPECT_TRUE(h.shown("MoneyBonus/CityCoin1"));
  // hasKey tells a key that was never written from one stored as 0, which getInt could not be
  // relied on to show.
  EXPECT_EQ(h.store->hasKey("CityCoin1"), false);
}

TEST(MoneyPickup, InTheGarageTheLabelIsNeitherLookedUpNorShown) {
  TempDir dir;
  CityHost h(dir / "store.db");
  h.load("Garage");
  EXPECT_FALSE(h.at<BonusEarner>("Car0").moneyAddText);
  EXPECT_TRUE(h.shown("HUD/Bonus_Text")) << "left as the scene has it";
  EXPECT_EQ(h.bonusText().text, "+0");
}

// The loader refuses a scene whose pickup or package bears one of the game's own key names
// (collecting it would overwrite that value); other objects may be called so.
TEST(SceneNames, APickupOrPackageNamedLikeAGameKeyIsRefusedWhenTheSceneLoads) {
  const struct {
    const char* scene;
    const char* says;  // empty: the scene loads
  } cases[] = {
      {"Keyed Pickup",
       "keyed_pickup.json: object 'MoneyBonus/Money': field 'name': a pickup or "
       "package is remembered under its name, and 'Money' is one of the game's "
       "own saved keys"},
      {"Keyed Package", "keyed_package.json: object 'Packages/Car0': field 'name'"},
      {"Named Like Settings", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    TempDir dir;
    CityHost h(dir / "store.db");
    const auto error = h.runtime->loadSceneNow(c.scene);
    // A zero first character means an empty string, the case where the load must succeed.
    if (*c.says == 0) {
      EXPECT_FALSE(error) << *error;
    } else {
      ASSERT_TRUE(error);
      // Looks for the text anywhere in the error, so a case may give only the part that matters,
      // as the package case does.
      EXPECT_NE(error->find(c.says), std::string::npos) << *error;
    }
  }
}

// Behind the loader's rule, the pickup itself refuses to record under such a name (an object
// renamed while playing).
TEST(MoneyPickup, ANameThatIsAGameKeyPaysButIsNotRecorded) {
  TempDir dir;
  CityHost h(dir / "store.db");
  h.store->setInt("Money", 1000);
  h.load("City");
  // Renamed after the load, because the loader would refuse the scene with this name in it.
  h.object("MoneyBonus/CityCoin2")->setName("Money");
  h.driveTo(kCoin2);
  EXPECT_EQ(h.money(), 1500) << "the balance, not the collected mark 1";
  EXPECT_EQ(h.linesMentioning("MoneyBonus/Money"), 1);
}

TEST(Package, ItsNameKeyDecidesWhetherItIsShownAndItsColourItsLook) {
  // Of the four stored states only exactly 1 counts as collected; no key, 0 and 2 all leave the
  // package on show.
  for (std::optional<int> mark : {std::optional<int>{}, std::optional<int>{0},
                                  std::optional<int>{1}, std::optional<int>{2}}) {
    SCOPED_TRACE(mark ? std::to_string(*mark) : "missing");
    TempDir dir;
    CityHost h(dir / "store.db");
    if (mark) h.store->setInt("GreenBox1", *mark);
    h.load("City2");
    EXPECT_EQ(h.shown("Packages/GreenBox1"), mark != 1);
    EXPECT_EQ(h.at<PackageType>("Packages/GreenBox1").isCollected, mark == 1);
  }
  TempDir dir;
  CityHost h(dir / "store.db");
  h.load("City");
  EXPECT_EQ(h.at<MeshRenderer>("Packages/GreenBox1").color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(h.at<MeshRenderer>("Packages/RedBox1").color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(h.at<MeshRenderer>("Packages/BlueBox1").color, (Color{0, 0, 1, 1}));
}

TEST(Package, DrivingIntoOneCountsItUnderItsColourOnce) {
  const struct Case {
    const char* path;
    const char* name;
    Vec3 at;
    const char* countKey;
  } cases[] = {
      {"Packages/GreenBox1", "GreenBox1", kGreenBox, "GreenPackages"},
      {"Packages/RedBox1", "RedBox1", kRedBox, "RedPackages"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    {
      CityHost h(dir / "store.db");
      // Starting from 2 shows that the count is incremented to 3 and not simply set to 1.
      h.store->setInt(c.countKey, 2);
      h.load("City2");
      h.driveTo(c.at);
      EXPECT_EQ(h.store->getInt(c.countKey), 3);
      EXPECT_EQ(h.store->getInt(c.name), 1);
      EXPECT_FALSE(h.shown(c.path));
      // A collected package can still be looked up by its path; it is hidden and flagged.
      EXPECT_TRUE(h.at<PackageType>(c.path).isCollected);
      EXPECT_EQ(h.bonusText().text, "+1");
      EXPECT_TRUE(h.shown("HUD/Bonus_Text"));
      EXPECT_EQ(h.money(), 0) << "a package pays no money";
      h.driveTo(kOpenRoad);
      h.driveTo(c.at);
      EXPECT_EQ(h.store->getInt(c.countKey), 3);
      // About 123 frames, enough to carry the label past its closing time.
      h.frames(static_cast<int>(4.1f / kFrame));
      EXPECT_FALSE(h.shown("HUD/Bonus_Text"));
    }
    CityHost next(dir / "store.db");
    // Collected in City2 but checked in City, so the mark has to hold across scenes as well as
    // across runs.
    next.load("City");
    EXPECT_FALSE(next.shown(c.path)) << "stays hidden on the next drive";
  }
}

TEST(Package, ANameThatIsAGameKeyIsNotWritten) {
  TempDir dir;
  CityHost h(dir / "store.db");
  h.store->setInt("Car0", 1);  // the first car is owned on every profile
  h.load("City");
  h.object("Packages/RedBox1")->setName("Car0");
  h.driveTo(kRedBox);
  // Leaves and comes back so that the package is entered twice; the log must still mention it only
  // once.
  h.driveTo(kOpenRoad);
  h.driveTo(kRedBox);
  // Unlike a money pickup, which still pays under such a name, the package is not counted either.
  EXPECT_EQ(h.store->getInt("RedPackages"), 0);
  EXPECT_EQ(h.store->getInt("Car0"), 1);
  EXPECT_EQ(h.linesMentioning("Packages/Car0"), 1);
}

}  // namespace
}  // namespace qb::test
