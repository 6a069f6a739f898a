// The drift HUD's pause menu and results captions in each language, in the first arena, the other
// two, and a city scene carrying the same HUD; the choice made in the pause menu is stored and
// persists into the next scene.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/i18n/expected_texts.hpp"
#include "tests/i18n/i18n_host.hpp"

namespace qb::test {
namespace {

struct HudLabel {
  const char* path;
  const char* key;
  bool resultsCaption;              // written only in "DriftArena"
  const char* sceneText = nullptr;  // what the HUD itself says there
};
constexpr HudLabel kHudLabels[] = {
    {"DriftHud/PauseCanvas/Pause_Text", "pause.gamePaused", false},
    {"DriftHud/PauseCanvas/Resume/Text", "pause.resume", false},
    {"DriftHud/PauseCanvas/Restart/Text", "pause.restart", false},
    {"DriftHud/PauseCanvas/ReturnMenu/Text", "pause.returnToMenu", false},
    {"DriftHud/PauseCanvas/Language/Language_Text", "pause.language", false},
    {"DriftHud/PauseCanvas/TiltControl/Text", "pause.tiltControl", false},
    {"DriftHud/PauseCanvas/SteeringWheelControl/Text", "pause.steeringWheelControl", false},
    {"DriftHud/PauseCanvas/ButtonControl/Text", "pause.buttonsControl", false},
    {"DriftHud/LoadingScreen/Loading_Text", "loading", false},
    {"DriftHud/GameOverCanvas/Score_Caption", "results.score", true, "Score :"},
    {"DriftHud/GameOverCanvas/Money_Caption", "results.moneyEarned", true, "Money Earned :"},
    {"DriftHud/GameOverCanvas/HighScore_Caption", "results.highScore", true, "High Score :"},
};

// The shipped scenes, plus "City" carrying the drift HUD as a city scene would.
struct HudScenes {
  SceneFolder folder{kShippedScenes};
  HudScenes() { folder.alias("City", "drift_arena_1.json"); }
};

void expectHudIn(Game& game, const std::string& code) {
  const bool results = game.runtime().sceneName() == "DriftArena";
  for (const HudLabel& l : kHudLabels) {
    SCOPED_TRACE(l.path);
    const ExpectedText* e = expectedText(l.key);
    ASSERT_NE(e, nullptr);
    if (l.resultsCaption && !results)
      EXPECT_EQ(game.text(l.path), l.sceneText);
    else
      EXPECT_EQ(game.text(l.path), e->in(code));
  }
  EXPECT_FALSE(game.logged("names no text key"));
  EXPECT_FALSE(game.logged("no text for key"));
}

TEST(PauseLanguage, EveryPauseAndResultsLabelFollowsTheStoredCodeInEveryScene) {
  HudScenes scenes;
  struct Stored {
    std::optional<std::string> value;
    const char* code;
  } storedCases[] = {{"TR", "TR"},          {"ALM", "ALM"}, {"ENG", "ENG"},
                     {std::nullopt, "ENG"}, {"tr", "ENG"},  {"DE", "ENG"}};
  for (const char* scene : {"DriftArena", "DriftArena1", "DriftArena2", "City"}) {
    for (const Stored& s : storedCases) {
      SCOPED_TRACE(std::string(scene) + " with " + s.value.value_or("no code"));
      Game game(scenes.folder.dir(), scene, [&](Store& store) {
        if (s.value) store.setString("Language", *s.value);
      });
      EXPECT_EQ(game.store().getString("Language"), s.code);  // written back at creation
      expectHudIn(game, s.code);
    }
  }
}

TEST(PauseLanguage, TheStoredCodePersistsPastTheFirstFramesAndIntoTheNextScene) {
  HudScenes scenes;
  Game game(scenes.folder.dir(), "DriftArena",
            [](Store& store) { store.setString("Language", "TR"); });
  game.frames(30);
  EXPECT_EQ(game.store().getString("Language"), "TR");
  expectHudIn(game, "TR");
  game.load("DriftArena1");
  game.frames(5);
  EXPECT_EQ(game.store().getString("Language"), "TR");
  expectHudIn(game, "TR");
}

TEST(PauseLanguage, ThePauseMenuControlsRewriteTheLabelsAtOnceAndStoreTheChoice) {
  HudScenes scenes;
  Game game(scenes.folder.dir(), "DriftArena",
            [](Store& store) { store.setString("Language", "ALM"); });
  game.frames(2);
  game.at<Button>("DriftHud/HUD/PauseButton")->click();
  game.frames(1);
  ASSERT_TRUE(game.object("DriftHud/PauseCanvas")->activeInHierarchy());
  struct Switch {
    const char* button;
    const char* code;
  } switches[] = {{"English", "ENG"},
                  {"Turkish", "TR"},
                  {"German", "ALM"},
                  {"German", "ALM"},
                  {"English", "ENG"}};
  for (const Switch& s : switches) {
    SCOPED_TRACE(s.button);
    game.at<Button>(std::string("DriftHud/PauseCanvas/Language/") + s.button)->click();
    EXPECT_EQ(game.store().getString("Language"), s.code);
    expectHudIn(game, s.code);
  }
  // The last choice is what the next drive opens with.
  game.load("DriftArena2");
  EXPECT_EQ(game.store().getString("Language"), "ENG");
  expectHudIn(game, "ENG");
}

}  // namespace
}  // namespace qb::test
