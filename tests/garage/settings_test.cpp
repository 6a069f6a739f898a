// The garage's settings panel and the music kept across scene loads.

#include <gtest/gtest.h>

#include "garage/singleton_music.hpp"
#include "platform/audio/audio.hpp"
#include "platform/engine/pause.hpp"
#include "platform/vehicle/control/vehicle_settings.hpp"
#include "tests/garage/garage_host.hpp"

namespace qb::test {
namespace {

// Checks the settings in both directions: stored values must show in the widgets and take effect
// when the garage starts, and clicks or menu calls must reach the store, the vehicle settings, the
// display and the audio. The stored "Music" and "Sound" values are mutes, so 1 means silent and 0
// means heard. The music object is looked up by its tag at each use, and the last test checks that
// one such object lasts through scene loads.
AudioSource& music(GarageHost& g) {
  GameObject* m = g.runtime().findWithTag("Music");
  EXPECT_NE(m, nullptr);
  return *m->getComponent<AudioSource>();
}

// Unit names are matched by exact case, so "mph" falls back to KMH as the empty text does. A
// stored gear of 2 shows as 1 on the slider.
TEST(GarageSettings, WidgetsAreReadBackFromTheStore) {
  struct Case {
    int gear;
    const char* units;
    float slider;
    const char* unitText;
  } cases[] = {{0, "", 0, "KMH"}, {1, "MPH", 1, "MPH"}, {2, "KMH", 1, "KMH"}, {0, "mph", 0, "KMH"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    GarageHost g;
    // Stored before start(), because the widgets are filled as the garage starts.
    g.store().setInt("Gear", c.gear);
    g.store().setString("Units", c.units);
    g.start();
    EXPECT_EQ(g.at<Slider>("Canvas/OptionsMenu/Gear").value, c.slider);
    EXPECT_EQ(g.label("Canvas/OptionsMenu/Units").text, c.unitText);
    // The test never sets this key, so finding it shows that starting the garage writes the
    // control type back.
    EXPECT_TRUE(g.store().hasKey("ControlType")) << "stored back as read";
  }
}

// Two flags describe three modes: Buttons is the case where both tilt and wheel are off.
TEST(GarageSettings, SteeringButtonsSetTheModeTheImagesAndTheStore) {
  struct Case {
    const char* type;
    bool tilt, wheel;
    const char* images[3];
  } cases[] = {
      {"Tilt", true, false, {"tilt_on", "wheel", "buttons"}},
      {"Steering Wheel", false, true, {"tilt", "wheel_on", "buttons"}},
      {"Buttons", false, false, {"tilt", "wheel", "buttons_on"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    GarageHost g;
    g.start();
    VehicleSettings& s = vehicleSettings(g.runtime());
    g.menu().Control(c.type);
    EXPECT_EQ(s.steerByTilt, c.tilt);
    EXPECT_EQ(s.steeringWheel, c.wheel);
    const char* paths[] = {"Canvas/OptionsMenu/Tilt", "Canvas/OptionsMenu/Wheel",
                           "Canvas/OptionsMenu/ButtonsControl"};
    // Exactly one button carries its "_on" image, so choosing a mode must also reset the images of
    // the other two.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g.at<Button>(paths[i]).image, c.images[i]);
    EXPECT_EQ(g.store().getString("ControlType"), c.type);
    // Any other text changes nothing but is stored.
    g.menu().Control("Joystick");
    EXPECT_EQ(s.steerByTilt, c.tilt);
    EXPECT_EQ(g.at<Button>(paths[0]).image, c.images[0]);
    EXPECT_EQ(g.store().getString("ControlType"), "Joystick");
  }
}

TEST(GarageSettings, GearSliderAndUnitButtonStoreTheirChoice) {
  GarageHost g;
  g.start();
  g.at<Slider>("Canvas/OptionsMenu/Gear").setValue(1);
  EXPECT_EQ(g.store().getInt("Gear"), 1);
  EXPECT_TRUE(g.runtime().log().contains("gear olacak"));
  g.at<Slider>("Canvas/OptionsMenu/Gear").setValue(0);
  EXPECT_EQ(g.store().getInt("Gear"), 0);
  EXPECT_TRUE(g.runtime().log().contains("gear olmayacak"));

  VehicleSettings& s = vehicleSettings(g.runtime());
  // A new profile starts in KMH, so the first call changes to MPH and the second changes back. The
  // store, the label and the vehicle settings must agree after each.
  g.menu().KMHChanger();
  EXPECT_EQ(g.store().getString("Units"), "MPH");
  EXPECT_EQ(g.label("Canvas/OptionsMenu/Units").text, "MPH");
  EXPECT_EQ(s.speedUnit, SpeedUnit::Mph);
  g.menu().KMHChanger();
  EXPECT_EQ(g.store().getString("Units"), "KMH");
  EXPECT_EQ(g.label("Canvas/OptionsMenu/Units").text, "KMH");
  EXPECT_EQ(s.speedUnit, SpeedUnit::Kmh);
}

// Level 0 asks for half the stored size in whole numbers: 1081 x 1921 gives 540 x 960. A size that
// comes out as zero, as 1 x 1 does when halved, makes no request. Level 2 asks for the full size.
TEST(GarageSettings, QualityLevelSetsTheResolution) {
  struct Case {
    int width, height, level;
    int requests, wantW, wantH;
  } cases[] = {
      {1080, 1920, 0, 1, 540, 960}, {1080, 1920, 2, 1, 1080, 1920},
      {1081, 1921, 0, 1, 540, 960}, {0, 0, 0, 0, 0, 0},
      {0, 0, 2, 0, 0, 0},           {1, 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " level " + std::to_string(c.level));
    GarageHost g;
    g.start();
    g.store().setInt("ScreenWidth", c.width);
    g.store().setInt("ScreenHeight", c.height);
    // Taken after start(), so that only requests made by setQualityLevel are counted.
    const int before = g.host.display.resolutionRequests;
    g.menu().setQualityLevel(c.level);
    // The level is applied and stored even in the rows where no resolution is requested.
    EXPECT_EQ(g.host.display.quality, c.level);
    EXPECT_EQ(g.store().getInt("QualityLevel"), c.level);
    EXPECT_EQ(g.host.display.resolutionRequests - before, c.requests);
    if (c.requests) {
      EXPECT_EQ(g.host.display.requestedWidth, c.wantW);
      EXPECT_EQ(g.host.display.requestedHeight, c.wantH);
      EXPECT_TRUE(g.host.display.requestedFullScreen);
    }
  }
}

TEST(GarageSettings, MusicAndSoundTogglesMuteAndStore) {
  GarageHost g;
  g.start();
  Toggle& musicToggle = g.at<Toggle>("Canvas/OptionsMenu/MusicToggle");
  Toggle& soundToggle = g.at<Toggle>("Canvas/OptionsMenu/SoundToggle");
  EXPECT_TRUE(music(g).isPlaying());
  musicToggle.click();
  EXPECT_FALSE(music(g).isPlaying());
  EXPECT_EQ(g.store().getInt("Music"), 1);
  soundToggle.click();
  // Muting sound pauses the audio through the pause service, yet the time scale has to stay 1, or
  // the garage itself would stop.
  EXPECT_TRUE(pauseService(g.runtime()).audioPaused());
  EXPECT_TRUE(audioMixer(g.runtime()).paused);
  EXPECT_EQ(g.store().getInt("Sound"), 1);
  EXPECT_EQ(g.runtime().timeScale(), 1) << "time runs on";
  soundToggle.click();
  EXPECT_FALSE(audioMixer(g.runtime()).paused);
  EXPECT_EQ(g.store().getInt("Sound"), 0);
  musicToggle.click();
  EXPECT_TRUE(music(g).isPlaying());
  EXPECT_EQ(g.store().getInt("Music"), 0);
}

TEST(GarageSettings, StoredMutesAreAppliedWhenTheGarageStarts) {
  GarageHost g;
  g.store().setInt("Music", 1);
  g.store().setInt("Sound", 1);
  g.start();
  // The toggle being on stands for muted, in line with the stored 1.
  EXPECT_TRUE(g.at<Toggle>("Canvas/OptionsMenu/MusicToggle").isOn);
  EXPECT_FALSE(music(g).isPlaying());
  EXPECT_TRUE(audioMixer(g.runtime()).paused);
}

TEST(MusicKeeper, TheFirstMusicObjectSurvivesEveryLoadAndLaterCopiesGo) {
  GarageHost g;
  g.start();
  SingletonMusic* first = registeredMusic(g.runtime());
  ASSERT_NE(first, nullptr);
  // Pausing first gives the kept object a state to lose: a fresh copy taking its place would show
  // up as playing.
  g.at<Toggle>("Canvas/OptionsMenu/MusicToggle").click();  // paused, "Music" 1
  // Garage comes up twice, so its scene's own music object is loaded again while the first is
  // still alive.
  for (const char* scene : {"Other", "Garage", "DriftArena", "Garage"}) {
    SCOPED_TRACE(scene);
    g.runtime().loadScene(scene);
    g.frame();
    g.frame();
    EXPECT_EQ(g.runtime().sceneName(), scene);
    EXPECT_EQ(g.runtime().findAllWithTag("Music").size(), 1u);
    // The same pointer proves that the original component was kept, not replaced by an equal one.
    EXPECT_EQ(registeredMusic(g.runtime()), first);
    EXPECT_EQ(music(g).clip, "first");
    EXPECT_FALSE(music(g).isPlaying()) << "still paused";
  }
  EXPECT_EQ(g.store().getInt("Music"), 1);
}

}  // namespace
}  // namespace qb::test
