// Pausing and leaving a drive: the pause screen, the arena exit controller and the money a run
// credits on the way out, and the steering modes of the pause screen.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "drive/para.hpp"
#include "drive/pause_menu.hpp"
#include "platform/audio/audio.hpp"
#include "tests/drive/drive_host.hpp"

namespace qb::test {
namespace {

// Takes the fixture arenas and cities through pausing, resuming and leaving, and checks game time,
// the screens shown, the stored money and the steering settings. Constructing a Drive loads the
// scene and runs one frame of zero length, so the start steps are done while no game time has
// passed. Tests then act by key, by button or by naming an operation on the Scripts object, and
// step quarter-second frames before they read results. Store values that the start steps should
// pick up must be written before the load, so the test of those uses DriveHost directly.
struct Drive : DriveHost {
  explicit Drive(const char* scene) {
    load(scene);
    frames(1, 0);
  }
  // The key is down for one whole frame and is released afterwards, so the next tap counts as a
  // new press. The pause or resume has taken effect by the time this returns.
  void tapEscape() {
    runtime().input().press(Key::Escape);
    frames(1);
    runtime().input().release(Key::Escape);
  }
  void click(const char* button) { at<Button>(button).click(); }
  // A failed assertion returns from this helper alone: the calling test goes on, without the
  // operation having run.
  void callOn(const char* component, const char* op, const OpArg& arg = {}) {
    Component* c = object("Scripts")->getComponentByType(component);
    ASSERT_NE(c, nullptr) << component;
    c->call(op, arg);
  }
};

TEST(Pause, EscapeOrButtonsFreezeGameTimeUntilResumed) {
  struct Case {
    const char* scene;
    bool pauseByEscape, resumeByEscape;
  } cases[] = {
      {"DriftArena", true, true},    {"DriftArena", false, true}, {"DriftArena1", true, false},
      {"DriftArena2", false, false}, {"City", true, true},        {"City2", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + (c.pauseByEscape ? " escape" : " button") +
                 (c.resumeByEscape ? "/escape" : "/button"));
    Drive d(c.scene);
    // A car without a CarDrifting gives null here, and the countdown and score checks below are
    // then skipped.
    CarDrifting* scorer = d.car().getComponent<CarDrifting>();
    d.frames(2);
    if (c.pauseByEscape) {
      d.tapEscape();
    } else {
      d.click("VDX/PauseButton");
      // The escape tap already contains its frame; a click needs one of its own before the results
      // are read.
      d.frames(1);
    }
    EXPECT_EQ(d.runtime().timeScale(), 0);
    EXPECT_TRUE(d.at<PauseMenu>("Scripts").pauseOn);
    EXPECT_TRUE(d.shown("PauseCanvas"));
    EXPECT_FALSE(d.shown("VDX"));

    const float timeLeft = scorer ? scorer->time : 0;
    // The drift is forced so that points would be earned if game time ran. Ten frames of 0.25 s
    // are 2.5 s, which would also come off the countdown.
    d.controller().overrideDrifting(true);
    d.frames(10);
    if (scorer) {
      EXPECT_FLOAT_EQ(scorer->time, timeLeft) << "the countdown stands still";
      EXPECT_FLOAT_EQ(scorer->currentDriftPoint, 0) << "so do the ticks";
      EXPECT_TRUE(d.at<para>("Scripts").pauseOn);
    }

    if (c.resumeByEscape) {
      d.tapEscape();
    } else {
      d.click("PauseCanvas/ResumeButton");
      d.frames(1);
    }
    EXPECT_EQ(d.runtime().timeScale(), 1);
    EXPECT_FALSE(d.shown("PauseCanvas"));
    EXPECT_TRUE(d.shown("VDX"));
    // The frame that handled the resume still ran with time stopped, so the countdown is expected
    // to move in this one.
    d.frames(1);
    if (scorer) {
      EXPECT_LT(scorer->time, timeLeft);
    }
  }
}

TEST(LeavingAnArena, ARunCreditsItsMoneyOnce) {
  // 1000 points are worth 250. The scorer credits them when the countdown ends; leaving for the
  // garage before that credits them instead; nothing else credits anything.
  struct Way {
    const char* component;
    const char* op;
    int creditBeforeTheEnd;
    bool toGarage;
  } ways[] = {
      {"para", "ReturnMenu", 250, true},
      {"para", "Restart", 0, false},
      {"PauseMenu", "ReturnMenu", 0, true},
      {"PauseMenu", "Restart", 0, false},
  };
  for (const Way& w : ways)
    for (const char* arena : {"DriftArena", "DriftArena1", "DriftArena2"})
      for (bool ended : {false, true}) {
        SCOPED_TRACE(std::string(w.component) + "." + w.op + " in " + arena +
                     (ended ? " after the end" : " before the end"));
        Drive d(arena);
        d.store().setInt("Money", 0);
        d.scorer().totalDriftPoint = 1000;
        // 0.1 s is shorter than the 0.25 s frame, so the countdown ends in the next frame; from 60
        // s it still has 59.75 s left.
        d.scorer().time = ended ? 0.1f : 60;
        d.frames(1);  // the run ends within this frame when it is due to
        ASSERT_EQ(d.scorer().isGameOver, ended);
        d.callOn(w.component, w.op);
        d.frames(3);
        EXPECT_EQ(d.runtime().sceneName(), w.toGarage ? "Garage" : arena);
        // After the end the 250 is already stored, so a para ReturnMenu that credited it again
        // would show here as 500.
        EXPECT_EQ(d.store().getInt("Money"), ended ? 250 : w.creditBeforeTheEnd);
        EXPECT_EQ(d.runtime().timeScale(), 1);
      }
}

TEST(LeavingAnArena, ASecondPressOnTheWayOutCreditsNothing) {
  Drive d("DriftArena");
  d.scorer().totalDriftPoint = 1000;
  d.frames(1);
  d.callOn("para", "ReturnMenu");
  // No frame runs between the two calls, so the second one arrives before the scene has been left.
  // Crediting both would give 500.
  d.callOn("para", "ReturnMenu");
  d.frames(1);
  EXPECT_EQ(d.store().getInt("Money"), 250);
}

TEST(PauseMenu, SteeringModesSetTheFlagsTheButtonImagesAndTheStore) {
  using Images = std::array<const char*, 3>;  // tilt, wheel and buttons buttons
  // A marker that none of the modes assigns, so an image that still reads it was not written.
  const Images unchanged{"before", "before", "before"};
  struct Case {
    const char* op;
    const char* arg;
    bool tilt, wheel;
    Images images;
  } cases[] = {
      {"Control", "Steering Wheel", false, true, {"tilt", "wheelOn", "buttons"}},
      {"Control", "Buttons", false, false, {"tilt", "wheel", "buttonsOn"}},
      {"Control", "Tilt", true, false, {"tiltOn", "wheel", "buttons"}},
      {"Control", "", true, true, unchanged},
      {"Control", "tilt", true, true, unchanged},
      {"dreksiyom", "Steering Wheel", false, true, {"tilt", "wheelOn", "buttons"}},
      {"dreksiyom", "anything", false, true, {"tilt", "wheelOn", "buttons"}},
      {"ttuş", "Buttons", false, false, {"tilt", "wheel", "buttonsOn"}},
      {"hassasiyet", "Tilt", true, false, {"tiltOn", "wheel", "buttons"}},
  };
  const char* buttons[] = {"PauseCanvas/Tilt", "PauseCanvas/Wheel", "PauseCanvas/Buttons"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " \"" + c.arg + "\"");
    Drive d("City");
    // Both flags start on, a state that none of the three modes leaves behind, so an ignored
    // argument can be told from an applied one.
    d.settings().steerByTilt = true;
    d.settings().steeringWheel = true;
    for (const char* b : buttons) d.at<Button>(b).image = "before";
    d.callOn("PauseMenu", c.op, OpArg::of(std::string(c.arg)));
    EXPECT_EQ(d.settings().steerByTilt, c.tilt);
    EXPECT_EQ(d.settings().steeringWheel, c.wheel);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d.at<Button>(buttons[i]).image, c.images[i]) << i;
    // The argument is stored as given even where it selects nothing: "tilt" in lower case changes
    // no flag but still reaches the store, and dreksiyom picks the wheel whatever text it stores.
    EXPECT_EQ(d.store().getString("ControlType"), c.arg);
  }
}

TEST(PauseMenu, StartAppliesTheStoredModeAndPutsTheHandbrakeInPlaceOfTheGearInArenas) {
  for (const char* scene : {"City", "DriftArena1"}) {
    SCOPED_TRACE(scene);
    DriveHost d;
    d.store().setString("ControlType", "Buttons");
    d.store().setInt("Gear", 1);
    d.load(scene);
    d.frames(1, 0);
    EXPECT_FALSE(d.shown("VDX/Gear"));
    EXPECT_FALSE(d.settings().steerByTilt);
    EXPECT_FALSE(d.settings().steeringWheel);
    EXPECT_EQ(d.at<Button>("PauseCanvas/Buttons").image, "buttonsOn");
    const Vec2 handbrake = d.at<LayoutRect>("VDX/Handbrake").position;
    const Vec2 expected = std::string(scene) == "City" ? Vec2{-40, -200} : Vec2{-120, -80};
    EXPECT_EQ(handbrake, expected);
  }
}

TEST(PauseMenu, MusicAndSoundTogglesMuteForTheDriveWithoutStoringAnything) {
  Drive d("City");
  AudioSource& music = d.at<AudioSource>("Music");
  // Started by hand, so that the first click has something to stop and the second something to
  // bring back.
  music.play();
  d.at<Toggle>("PauseCanvas/MusicToggle").click();
  EXPECT_FALSE(music.isPlaying());
  d.at<Toggle>("PauseCanvas/MusicToggle").click();
  EXPECT_TRUE(music.isPlaying());
  d.at<Toggle>("PauseCanvas/SoundToggle").click();
  EXPECT_TRUE(audioMixer(d.runtime()).paused);
  d.at<Toggle>("PauseCanvas/SoundToggle").click();
  EXPECT_FALSE(audioMixer(d.runtime()).paused);
  EXPECT_FALSE(d.store().hasKey("Music"));
  EXPECT_FALSE(d.store().hasKey("Sound"));
}

}  // namespace
}  // namespace qb::test
