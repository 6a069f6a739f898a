// The garage menu's views, panels, header, back key, modes and scene loads.

#include <gtest/gtest.h>

#include "platform/links/link_opener.hpp"
#include "tests/garage/garage_host.hpp"

namespace qb::test {
namespace {

// Calls the garage menu's operations on a test host and reads back what they change: active
// panels, header text, stored modes, the loaded scene and the camera. Each test, and each row of a
// table, builds a new GarageHost, so no panel, mode or scene carries over from the one before.
// Stored values that the garage reads as it starts are set before start(). Scene loads are checked
// after a frame(), while panel changes made by a direct menu call are checked at once.
bool logged(Runtime& rt, const std::string& line) {
  // Whole lines are compared, so a longer line that merely contains the text does not count.
  for (const std::string& l : rt.log().lines())
    if (l == line) return true;
  return false;
}

TEST(GarageNavigation, SceneStartHidesThePanelsAndPutsTheCameraAtTheFirstViewpoint) {
  GarageHost g;
  // A choice left over from an earlier visit; the 0 expected below shows that starting the scene
  // clears it.
  g.store().setInt("CheckPointMode", 1);
  g.start();
  for (const char* panel :
       {"Canvas/OptionsMenu", "Canvas/InfoMenu", "Canvas/GarageMenu", "Canvas/BackButton"})
    EXPECT_FALSE(g.shown(panel)) << panel;
  EXPECT_EQ(g.store().getInt("CheckPointMode"), 0);
  EXPECT_EQ(g.header(), "Quellborne");
  EXPECT_NEAR(g.object("Main Camera")->position().z, -10, 0.5f) << "started at the first viewpoint";
}

// Both ways out of the garage view restore the main menu, but only BackToMainMenu shows the
// background again; Back leaves it hidden, as Garage() did.
TEST(GarageNavigation, ViewStepsOfGarageAndBack) {
  struct Case {
    const char* leave;  // "Back" or "BackToMainMenu"
    bool background;
  } cases[] = {{"Back", false}, {"BackToMainMenu", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leave);
    GarageHost g;
    g.store().setString("Language", "ALM");
    g.start();
    // Moves the carousel without storing a selection, so the 0 expected after Garage() has to come
    // from the reset and not from a carousel that never moved.
    g.carousel().currentCar = 2;
    g.menu().Garage();
    EXPECT_TRUE(g.menu().garageOn);
    EXPECT_FALSE(g.menu().menuOn);
    EXPECT_EQ(g.carousel().currentCar, 0) << "the stored selection again";
    EXPECT_FALSE(g.shown("Canvas/Background"));
    EXPECT_TRUE(g.shown("Canvas/GarageMenu"));
    EXPECT_FALSE(g.shown("Canvas/Buttons"));
    EXPECT_TRUE(g.shown("Canvas/BackButton"));
    g.frame();
    EXPECT_EQ(g.header(), "Garage");
    // Raised by hand so that leaving the view has a warning to hide.
    g.object("Canvas/GarageMenu/Insufficient")->setActive(true);
    // Runs the operation by its name, which lets one table cover both exits.
    g.menu().call(c.leave);
    EXPECT_FALSE(g.menu().garageOn);
    EXPECT_TRUE(g.menu().menuOn);
    EXPECT_FALSE(g.shown("Canvas/GarageMenu"));
    EXPECT_TRUE(g.shown("Canvas/Buttons"));
    EXPECT_TRUE(g.shown("Canvas/DailyButton"));
    EXPECT_FALSE(g.shown("Canvas/GarageMenu/Insufficient"));
    EXPECT_EQ(g.shown("Canvas/Background"), c.background);
  }
}

// The unknown language "xx" expects the English texts, so an unrecognised setting still gives a
// readable header.
TEST(GarageNavigation, HeaderFollowsTheViewAndThePanelsInEachLanguage) {
  struct Case {
    const char* language;
    const char* garage;
    const char* customize;
    const char* settings;
    const char* credits;
    const char* daily;
  } cases[] = {
      {"TR", "Garaj", "Özelleştir", "Ayarlar", "Geliştiriciler", "Günlük Ödül"},
      {"ALM", "Garage", "Anpassen", "Einstellungen", "Entwickler", "Tägliche Belohnung"},
      {"ENG", "Garage", "Customize", "Settings", "Developers", "Daily Reward"},
      {"xx", "Garage", "Customize", "Settings", "Developers", "Daily Reward"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    GarageHost g;
    g.store().setString("Language", c.language);
    g.start();
    g.menu().Options();
    // The frame lets the regular header update run, which must keep the panel's title and not put
    // the main menu's back.
    g.frame();
    EXPECT_EQ(g.header(), c.settings) << "kept while the settings panel is open";
    g.menu().Back();
    // No frame runs between Back() and this check, so Back() has to set the header itself; the
    // same goes for DailyRewardHeaderText() below.
    EXPECT_EQ(g.header(), "Quellborne");
    g.menu().Credits();
    g.frame();
    EXPECT_EQ(g.header(), c.credits);
    g.menu().Back();
    g.menu().DailyRewardHeaderText("On");
    EXPECT_EQ(g.header(), c.daily);
    g.menu().DailyRewardHeaderText("Off");
    EXPECT_EQ(g.header(), "Quellborne");
    g.menu().Garage();
    g.frame();
    EXPECT_EQ(g.header(), c.garage);
    g.menu().Customize();
    g.frame();
    EXPECT_EQ(g.header(), c.customize);
  }
}

TEST(GarageNavigation, BackKeyClosesTheDailyRewardPanel) {
  GarageHost g;
  g.start();
  // Sets up by hand what an open daily reward looks like: its panel shown, the main buttons and
  // the daily button hidden. One press of the key must undo all three and the header.
  g.object("Canvas/DailyPanel")->setActive(true);
  g.object("Canvas/Buttons")->setActive(false);
  g.object("Canvas/DailyButton")->setActive(false);
  g.menu().DailyRewardHeaderText("On");
  g.pressEscape();
  EXPECT_FALSE(g.shown("Canvas/DailyPanel"));
  EXPECT_TRUE(g.shown("Canvas/Buttons"));
  EXPECT_TRUE(g.shown("Canvas/DailyButton"));
  EXPECT_EQ(g.header(), "Quellborne");
}

TEST(GarageNavigation, PanelStepsCloseTheFirstOpenPanel) {
  GarageHost g;
  g.start();
  g.menu().Drive();
  EXPECT_FALSE(g.shown("Canvas/Buttons"));
  EXPECT_TRUE(g.shown("Canvas/ModeMenu"));
  g.pressEscape();
  EXPECT_FALSE(g.shown("Canvas/ModeMenu"));
  EXPECT_TRUE(g.shown("Canvas/Buttons"));

  // Opened directly while the main menu is showing; the first Back() closes it and the second
  // finds nothing to close.
  g.object("Canvas/AdPanel")->setActive(true);
  g.menu().Back();
  EXPECT_FALSE(g.shown("Canvas/AdPanel"));
  g.menu().Back();  // nothing open in the main menu: nothing changes
  EXPECT_TRUE(g.menu().menuOn);
}

TEST(GarageNavigation, MapPanelBackStepClearsTheCheckpointChoice) {
  GarageHost g;
  g.start();
  g.menu().Drive();
  g.menu().CheckpointMode();
  // Choosing traffic does not clear the checkpoint choice, so both modes are on here and the back
  // step has two flags to reset.
  g.menu().TrafficMode();
  EXPECT_EQ(g.store().getInt("CheckPointMode"), 1);
  // Swaps the panels by hand, so the test depends only on the back step from the map panel.
  g.object("Canvas/ModeMenu")->setActive(false);
  g.object("Canvas/MapMenu")->setActive(true);
  g.pressEscape();
  EXPECT_TRUE(g.shown("Canvas/ModeMenu"));
  EXPECT_FALSE(g.shown("Canvas/MapMenu"));
  EXPECT_EQ(g.store().getInt("CheckPointMode"), 0);
  EXPECT_FALSE(g.menu().trafficMode());
  EXPECT_FALSE(g.menu().checkpointMode());
}

// Traffic mode adds " With Traffic" to the map's name, so "City2" loads "City2 With Traffic"; the
// other modes load the map under its own name. For a map it does not know, OpenScene loads nothing
// and the garage stays.
TEST(GarageNavigation, OpenSceneLoadsByMapAndMode) {
  struct Case {
    const char* mode;  // operation called first, or ""
    const char* map;
    const char* scene;  // "" for none
    int checkpoint;
  } cases[] = {
      {"", "City", "City", 0},
      {"TrafficMode", "City", "City With Traffic", 0},
      {"TrafficMode", "City2", "City2 With Traffic", 0},
      {"CheckpointMode", "City2", "City2", 1},
      {"FreeMode", "City2", "City2", 0},
      {"TrafficMode", "Elsewhere", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.map);
    GarageHost g;
    g.start();
    if (*c.mode) g.menu().call(c.mode);
    g.menu().OpenScene(c.map);
    g.frame();
    EXPECT_EQ(g.runtime().sceneName(), *c.scene ? c.scene : "Garage");
    EXPECT_EQ(g.store().getInt("CheckPointMode"), c.checkpoint);
  }
}

// Traffic mode is set first to show that it adds nothing to an arena's name. The numbers are one
// apart: DriftMode2 loads DriftArena1 and DriftMode3 loads DriftArena2.
TEST(GarageNavigation, DriftButtonsLoadTheirArenaWhateverTheMode) {
  for (const char* op : {"DriftMode", "DriftMode2", "DriftMode3"}) {
    SCOPED_TRACE(op);
    GarageHost g;
    g.start();
    g.menu().TrafficMode();
    g.menu().call(op);
    g.frame();
    const std::string expected = std::string(op) == "DriftMode"    ? "DriftArena"
                                 : std::string(op) == "DriftMode2" ? "DriftArena1"
                                                                   : "DriftArena2";
    EXPECT_EQ(g.runtime().sceneName(), expected);
  }
}

TEST(GarageNavigation, CameraGlidesToTheViewpointOfTheView) {
  GarageHost g;
  g.start();
  g.menu().Garage();
  // The camera moves over many frames, so it gets 120 of them to come within 0.001 of its
  // viewpoint.
  for (int i = 0; i < 120; ++i) g.frame();
  const Vec3 at = g.object("Main Camera")->position();
  EXPECT_NEAR(at.x, 4, 1e-3);
  EXPECT_NEAR(at.z, -6, 1e-3);
  const Quat want = g.object("CamGarage")->rotation();
  const Quat got = g.object("Main Camera")->rotation();
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1 instead of the four components one by one.
  EXPECT_NEAR(std::abs(got.x * want.x + got.y * want.y + got.z * want.z + got.w * want.w), 1, 1e-3);
  g.menu().Customize();
  g.menu().ShowSmokeColor();
  for (int i = 0; i < 120; ++i) g.frame();
  EXPECT_NEAR(g.object("Main Camera")->position().y, 0.5f, 1e-3) << "the wheel-smoke viewpoint";
}

TEST(GarageNavigation, SocialAndMoreGamesLinksAreOpened) {
  GarageHost g;
  g.start();
  g.menu().Facebook();
  g.menu().MoreGames();
  EXPECT_TRUE(logged(g.runtime(), "link: open https://social.example/quellborne"));
  EXPECT_TRUE(logged(g.runtime(), "link: open https://store.example/studio"));
}

}  // namespace
}  // namespace qb::test
