// Paint, spoilers and wheel smoke in the garage.

#include <gtest/gtest.h>

#include "garage/build_car_system.hpp"
#include "garage/color_change_system.hpp"
#include "platform/engine/render_components.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "tests/garage/garage_host.hpp"

namespace qb::test {
namespace {

Color meshColor(GarageHost& g, const char* path) { return g.at<MeshRenderer>(path).color; }

// Owns Beta (the car with spoilers) and puts the carousel on it in the garage view.
void onBeta(GarageHost& g) {
  // This runs start, so a test that needs another stored value, such as "idSpoiler" or "Language",
  // must write it before calling onBeta.
  g.store().setInt("FirstPlay", 1);
  g.store().setInt("ChangedCars", 1);
  g.store().setInt("Car1", 1);
  g.store().setInt("SelectedCar", 1);
  g.start();
  g.menu().Garage();
  g.frame();
}

TEST(GaragePaint, OneColourButtonHasThreeMeaningsByView) {
  struct Case {
    const char* view;  // "garage", "customize", "smoke"
    const char* colour;
    // Colours expected after the press. All three are given in each case, so paint that lands on a
    // part belonging to another view is caught; the unknown name "Purple" must change none of
    // them.
    Color body, spoiler, smoke;
  } cases[] = {
      {"garage", "Red", {1, 0, 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}},
      {"customize", "Blue", {0.5f, 0.5f, 0.5f, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}},
      {"smoke", "Orange", {0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1}, {1, 127.0f / 255, 0, 1}},
      {"smoke", "Green", {0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1}, {0, 1, 0, 1}},
      {"garage", "Purple", {0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.view) + " " + c.colour);
    GarageHost g;
    onBeta(g);
    // The body starts grey (#808080), spoilers and smoke white.
    g.at<MeshRenderer>("Cars/Beta/Body").color = {0.5f, 0.5f, 0.5f, 1};
    // The smoke view is reached through customisation, so a "smoke" case takes both steps.
    if (std::string(c.view) != "garage") g.menu().Customize();
    if (std::string(c.view) == "smoke") g.menu().ShowSmokeColor();
    g.at<ColorChangeSystem>("Scripts").changeColor(c.colour);
    EXPECT_EQ(meshColor(g, "Cars/Beta/Body"), c.body);
    // Variant 0 is the one on show here, so S1 and S2 prove that paint reaches the variants not
    // currently displayed.
    EXPECT_EQ(meshColor(g, "Cars/Beta/Spoilers/S1"), c.spoiler);
    EXPECT_EQ(meshColor(g, "Cars/Beta/Spoilers/S2"), c.spoiler);
    EXPECT_EQ(g.at<CarController>("Cars/Beta").wheelSmokeColor, c.smoke);
  }
}

TEST(GaragePaint, PaletteButtonTogglesAndThePickerPaintsByView) {
  GarageHost g;
  onBeta(g);
  ColorChangeSystem& paint = g.at<ColorChangeSystem>("Scripts");
  paint.changeColor("Palette");
  EXPECT_TRUE(g.shown("Canvas/Palette"));
  ColorPicker& picker = g.at<ColorPicker>("Canvas/Palette/Picker");
  // The same picker serves the three views: what it paints is decided by the view open at the
  // moment of the pick, not by the one in which the palette was opened.
  picker.pick({0, 1, 1, 1});
  EXPECT_EQ(meshColor(g, "Cars/Beta/Body"), (Color{0, 1, 1, 1}));
  g.menu().Customize();
  picker.pick({1, 0, 1, 1});
  EXPECT_EQ(meshColor(g, "Cars/Beta/Spoilers/S1"), (Color{1, 0, 1, 1}));
  g.menu().ShowSmokeColor();
  picker.pick({1, 1, 0, 1});
  EXPECT_EQ(g.at<CarController>("Cars/Beta").wheelSmokeColor, (Color{1, 1, 0, 1}));
  // The second press hides the palette, so it stayed open through both view changes. On a car
  // without spoilers, entering customisation closes it.
  paint.changeColor("Palette");
  EXPECT_FALSE(g.shown("Canvas/Palette"));
}

TEST(GarageSpoilers, LabelsInTheThreeLanguages) {
  struct Case {
    const char* language;
    // The stored choice against the variant on show. Equal indices give the "selected" text and a
    // red button, others a "select" text and black. Variant 0 stands for no spoiler, hence
    // "Removed" when stored, and German and Turkish also have their own text for choosing it.
    int stored;
    int shown;
    const char* text;
    float red;
  } cases[] = {
      {"ENG", 1, 1, "Selected", 1},          {"ENG", 1, 0, "Select Spoiler", 0},
      {"ENG", 1, 2, "Select Spoiler", 0},    {"ENG", 0, 0, "Removed", 1},
      {"ALM", 0, 0, "Entfernt", 1},          {"ALM", 1, 1, "Ausgewahlt", 1},
      {"ALM", 1, 0, "Spoiler Entfernen", 0}, {"ALM", 1, 2, "Spoiler Auswahlen", 0},
      {"TR", 0, 0, "Kaldırıldı", 1},         {"TR", 1, 1, "Seçildi", 1},
      {"TR", 1, 0, "Spoileri Kaldır", 0},    {"TR", 1, 2, "Spoileri Seç", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " stored " + std::to_string(c.stored) + " shown " +
                 std::to_string(c.shown));
    GarageHost g;
    g.store().setString("Language", c.language);
    // Language and choice go into the store before onBeta, because it starts the game.
    g.store().setInt("idSpoiler", c.stored);
    onBeta(g);
    g.menu().Customize();
    BuildCarSystem& spoilers = g.at<BuildCarSystem>("Cars/Beta");
    // Step with the right arrow until the wanted variant shows (at least once round).
    for (int i = 0; i < 3; ++i) {
      // The press comes before the check, so the label is always one written by an arrow. Three
      // variants need up to three presses: from 1 they show 2, 0 and then 1 again.
      g.carousel().RightArrowButton("");
      if (spoilers.currentSpoiler == c.shown) break;
    }
    // Fatal, because the label and colour of another variant would say nothing about this case.
    ASSERT_EQ(spoilers.currentSpoiler, c.shown);
    EXPECT_EQ(g.label("Canvas/SelectSpoiler/Text").text, c.text);
    EXPECT_EQ(g.at<Image>("Canvas/SelectSpoiler").color, (Color{c.red, 0, 0, 0.4f}));
  }
}

TEST(GarageSpoilers, ArrowsWrapAndSelectingStoresTheVariant) {
  GarageHost g;
  onBeta(g);
  g.menu().Customize();
  BuildCarSystem& spoilers = g.at<BuildCarSystem>("Cars/Beta");
  EXPECT_EQ(spoilers.currentSpoiler, 0);
  g.carousel().LeftArrowButton("");
  EXPECT_EQ(spoilers.currentSpoiler, 2) << "left on variant 0 shows the last";
  EXPECT_TRUE(g.shown("Cars/Beta/Spoilers/S2"));
  EXPECT_FALSE(g.shown("Cars/Beta/Spoilers/S0"));
  g.carousel().RightArrowButton("");
  EXPECT_EQ(spoilers.currentSpoiler, 0) << "right on the last shows variant 0";
  g.carousel().RightArrowButton("");
  // Variant 1 is showing after the wrap to 0 and one more step. Selecting stores that index and
  // rewrites the label without waiting for a frame.
  g.menu().SelectSpoiler();
  EXPECT_EQ(g.store().getInt("idSpoiler"), 1);
  EXPECT_EQ(g.label("Canvas/SelectSpoiler/Text").text, "Selected");
  EXPECT_EQ(g.carousel().currentCar, 1) << "the arrows stepped spoilers, not cars";
}

TEST(GarageSpoilers, AStoredIndexOutsideTheListShowsVariantZero) {
  // Beta's variants are 0 to 2, so 3 is the first index past the end and -2 lies before the start.
  for (int stored : {3, 7, -2}) {
    SCOPED_TRACE(stored);
    GarageHost g;
    g.store().setInt("idSpoiler", stored);
    onBeta(g);
    EXPECT_EQ(g.at<BuildCarSystem>("Cars/Beta").currentSpoiler, 0);
    EXPECT_TRUE(g.shown("Cars/Beta/Spoilers/S0"));
    // The fallback to variant 0 affects only what is displayed and is not written back to the
    // store.
    EXPECT_EQ(g.store().getInt("idSpoiler"), stored) << "the stored choice is left alone";
  }
}

TEST(GarageCustomize, CarWithoutSpoilersHidesTheSpoilerWidgets) {
  GarageHost g;
  g.start();
  g.menu().Garage();
  g.frame();
  // Opened by hand so that the check below shows that Customize closes it.
  g.object("Canvas/Palette")->setActive(true);
  g.menu().Customize();
  for (const char* w : {"Canvas/SelectSpoiler", "Canvas/Arrows", "Canvas/Colors", "Canvas/Palette"})
    EXPECT_FALSE(g.shown(w)) << w;
  // Compare x = 100 for Beta further down: without spoilers the smoke button moves into the place
  // of the hidden select button.
  EXPECT_EQ(g.at<LayoutRect>("Canvas/Smoke").position, (Vec2{-100, 10}))
      << "in the select-spoiler slot";
  // The colour buttons hidden on entering customisation return here, since smoke can be painted on
  // a car without spoilers.
  g.menu().ShowSmokeColor();
  EXPECT_TRUE(g.shown("Canvas/Colors"));
  EXPECT_TRUE(g.shown("Canvas/Save"));
}

TEST(GarageCustomize, SavedSmokeComesBackAndTheControllerStopsThreeSecondsLater) {
  GarageHost g;
  onBeta(g);
  g.menu().Customize();
  EXPECT_EQ(g.at<LayoutRect>("Canvas/Smoke").position, (Vec2{100, 10}));
  g.menu().ShowSmokeColor();
  CarController& beta = g.at<CarController>("Cars/Beta");
  EXPECT_TRUE(beta.wheelSmokePreview());
  EXPECT_TRUE(beta.exhaustFlamePreview());
  g.at<ColorChangeSystem>("Scripts").changeColor("Red");
  // Saving from the smoke view stores the colour, ends the smoke preview and goes back to
  // customisation, not all the way to the garage view.
  g.menu().SaveCustomize();
  EXPECT_FALSE(beta.wheelSmokePreview());
  EXPECT_FALSE(g.shown("Canvas/Save"));
  EXPECT_TRUE(g.shown("Canvas/Smoke"));
  EXPECT_TRUE(g.menu().customizeOn);
  EXPECT_FALSE(g.menu().smokeOn);
  EXPECT_TRUE(g.store().hasKey("Beta_WheelsSmokeColor"));

  // Unsaved colours stay until the stored tuning is loaded again.
  g.menu().ShowSmokeColor();
  // Blue is applied to the controller but not saved. Leaving the view keeps it, and opening the
  // smoke view again replaces it with the stored red.
  g.at<ColorChangeSystem>("Scripts").changeColor("Blue");
  g.menu().Back();
  EXPECT_EQ(beta.wheelSmokeColor, (Color{0, 0, 1, 1}));
  g.menu().ShowSmokeColor();
  EXPECT_EQ(beta.wheelSmokeColor, (Color{1, 0, 0, 1})) << "the saved one, loaded again";
  g.menu().Back();

  // No frame has run since the first save, so the delays of both saves count from the same moment.
  g.menu().SaveCustomize();
  g.menu().Back();                    // to the garage view
  // The car is changed while the delayed call is pending, to show that the call acts on the car
  // current when it fires and not on the one that was saved.
  g.carousel().RightArrowButton("");  // the gift car, Gamma
  CarController& gamma = g.at<CarController>("Cars/Gamma");
  g.frame();
  ASSERT_NE(gamma.physics(), nullptr);
  // At 1/30 s a frame, 60 frames are two seconds, short of the three-second delay. The next 60
  // bring the total to about four, so the call has fired by then.
  for (int i = 0; i < 30 * 2; ++i) g.frame();
  EXPECT_TRUE(gamma.physics()->enabled()) << "two seconds after saving";
  for (int i = 0; i < 30 * 2; ++i) g.frame();
  // Shows that no delayed call is left over, even though two saves were made.
  EXPECT_FALSE(g.menu().isInvoking("CloseVDX"));
  EXPECT_FALSE(gamma.physics()->enabled()) << "the car current when the call came";
}

}  // namespace
}  // namespace qb::test
