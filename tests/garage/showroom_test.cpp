// The real garage scene's make-up: its cars against the catalogue, the spoiler variants, the
// settings panel's pictures, the configured addresses, the one music object across loads and
// the look of a locked car.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/game_session.hpp"
#include "garage/build_car_system.hpp"
#include "garage/car_info.hpp"
#include "garage/car_select_system.hpp"
#include "garage/menu_script.hpp"
#include "platform/engine/display.hpp"
#include "platform/engine/render_components.hpp"
#include "platform/ui/widgets.hpp"
#include "state/catalogue.hpp"

namespace qb {
namespace {

// Runs the real garage scene through a full session with a recording display and checks what it
// holds and shows. A test builds one RealGarage and, unless it needs the loading scene itself,
// calls start() to get into the garage. It then reads components from the object tagged Scripts,
// or clicks buttons found by their path and steps a frame before looking at the result. scripts()
// dereferences the tag lookup, so the garage must be loaded first. Members are built in order, so
// display stands before the session that is constructed with it.
struct RealGarage {
  RecordingDisplay display;
  GameSession session{config(), display};

  static SessionConfig config() {
    SessionConfig c;
    c.scenesDir = QB_SOURCE_SCENES_DIR;
    c.logSink = [](std::string_view) {};
    return c;
  }
  Runtime& runtime() { return session.runtime(); }
  // From the loading scene into the garage.
  void start() {
    ASSERT_FALSE(session.start());
    // Thirty steps of 1/30 s give the loading scene one second of game time to hand over to the
    // garage.
    for (int i = 0; i < 30; ++i) runtime().step(1.0f / 30);
    ASSERT_EQ(runtime().sceneName(), "Garage");
  }
  GameObject& scripts() { return *runtime().findWithTag("Scripts"); }
};

// Counts the object itself and its whole subtree, so a mesh on a nested child is found too: a
// rendered parent with two rendered children gives 3.
int meshesUnder(const GameObject& o) {
  int n = o.getComponent<MeshRenderer>() ? 1 : 0;
  for (const GameObject* c : o.children()) n += meshesUnder(*c);
  return n;
}

TEST(GarageShowroom, TheCarouselIsTheCatalogueWithItsSpoilersAndPackages) {
  RealGarage g;
  g.start();
  const Catalogue& cat = catalogue(g.runtime());
  const auto& cars = g.scripts().getComponent<CarSelectSystem>()->cars;
  ASSERT_EQ(cars.size(), cat.cars.size());
  ASSERT_GE(cars.size(), 13u);
  // The size check above makes index 10 a real car.
  EXPECT_EQ(cat.giftCar, 10);
  std::set<int> variantCounts;
  std::set<CarPackageType> packageColours;
  for (std::size_t i = 0; i < cars.size(); ++i) {
    SCOPED_TRACE(cat.cars[i].name);
    GameObject* car = cars[i].get();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), cat.cars[i].name);
    const CarInfo* info = car->getComponent<CarInfo>();
    ASSERT_NE(info, nullptr);
    // A package car needs a quantity, the others a price and km. Car 0 is let off both, as it is
    // the one a fresh profile owns.
    if (info->canBeBoughtWithPackage) {
      packageColours.insert(info->neededPackageType);
      EXPECT_GT(info->packageQuantity, 0);
    } else if (i > 0) {
      EXPECT_GT(cat.cars[i].price, 0);
      EXPECT_GT(cat.cars[i].km, 0);
    }
    const BuildCarSystem* switcher = car->getComponent<BuildCarSystem>();
    // The flag and the component must agree both ways: a flagged car without a switcher fails, and
    // so does a switcher on an unflagged car.
    EXPECT_EQ(switcher != nullptr, car->getComponent<hasSpoiler>()->Spoiler);
    if (!switcher) continue;
    variantCounts.insert(static_cast<int>(switcher->spoilers.size()));
    ASSERT_FALSE(switcher->spoilers.empty());
    EXPECT_EQ(meshesUnder(*switcher->spoilers[0].get()), 0) << "variant 0 has no spoiler";
    for (std::size_t v = 1; v < switcher->spoilers.size(); ++v)
      EXPECT_GT(meshesUnder(*switcher->spoilers[v].get()), 0) << "variant " << v;
  }
  // The set merges equal counts: cars with 5, 5 and 5 variants leave one entry, 5, 5 and 4 leave
  // two. With no spoiler car at all it is empty, which fails as well.
  EXPECT_EQ(variantCounts.size(), 1u) << "every spoiler car has the same number of variants";
  EXPECT_EQ(packageColours.size(), 3u) << "a package car of each colour";
}

TEST(GarageShowroom, SettingsPicturesAndAddressesComeFromTheScene) {
  RealGarage g;
  g.start();
  const MenuScript* menu = g.scripts().getComponent<MenuScript>();
  ASSERT_EQ(menu->controlSprites.size(), 6u);
  for (const std::string& sprite : menu->controlSprites) {
    SCOPED_TRACE(sprite);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(QB_SOURCE_SCENES_DIR) / ".." /
                                        "assets" / "sprites" / (sprite + ".png")));
  }
  // rfind from position 0 can match only at the very start, so 0 means the address begins with the
  // prefix and npos means it does not.
  EXPECT_EQ(menu->facebookAddress.rfind("https://", 0), 0u);
  EXPECT_EQ(menu->moreGamesAddress.rfind("https://", 0), 0u);
}

TEST(GarageShowroom, OneMusicObjectFromTheLoadingSceneLastsThroughGarageAndDrive) {
  RealGarage g;
  // The session is started directly, not through RealGarage::start(), so the pointer can be taken
  // while the loading scene is still up.
  ASSERT_FALSE(g.session.start());
  GameObject* first = g.runtime().findWithTag("Music");
  ASSERT_NE(first, nullptr);
  for (int i = 0; i < 30; ++i) g.runtime().step(1.0f / 30);
  ASSERT_EQ(g.runtime().sceneName(), "Garage");
  EXPECT_EQ(g.runtime().findAllWithTag("Music").size(), 1u);
  // Comparing pointers proves that the same object lived on; an equal copy in its place would
  // fail.
  EXPECT_EQ(g.runtime().findWithTag("Music"), first) << "the garage's own copy went";
  g.runtime().loadScene("DriftArena");
  g.runtime().step(1.0f / 30);
  EXPECT_EQ(g.runtime().findWithTag("Music"), first);
}

TEST(GarageShowroom, ALockedCarIsDarkenedAndLabelledAnOwnedOneIsNot) {
  RealGarage g;
  g.start();
  // A fresh profile opens on the daily reward; its close button brings the main menu.
  g.runtime().find("Canvas/DailyReward/DailyRewardPanel/Close")->getComponent<Button>()->click();
  g.runtime().step(1.0f / 30);
  g.runtime().find("Canvas/Buttons/Garage_Button")->getComponent<Button>()->click();
  g.runtime().step(1.0f / 30);
  EXPECT_EQ(g.runtime().find("Canvas/GarageMenu/Lock"), nullptr) << "car 0 is owned";
  g.runtime().find("Canvas/GarageMenu/Arrows/Right")->getComponent<Button>()->click();
  g.runtime().step(1.0f / 30);
  // The same path gave null for car 0, so the lock object exists only while a locked car is in
  // view.
  GameObject* lock = g.runtime().find("Canvas/GarageMenu/Lock");
  ASSERT_NE(lock, nullptr);
  EXPECT_GT(lock->getComponent<Image>()->color.a, 0.4f) << "the view is darkened";
  EXPECT_EQ(g.runtime().find("Canvas/GarageMenu/Lock/Badge/Text")->getComponent<Label>()->text,
            "LOCKED");
}

}  // namespace
}  // namespace qb
