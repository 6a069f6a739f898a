// The garage's drift buttons, on the mode panel behind "DRIVE", take the player to each arena.

#include <gtest/gtest.h>

#include "app/game_session.hpp"
#include "platform/engine/display.hpp"
#include "platform/ui/widgets.hpp"

namespace qb {
namespace {

TEST(GarageMenu, DriftButtonsLoadTheirArenas) {
  struct Case {
    const char* button;
    const char* scene;
  } cases[] = {{"DriftArena_Button", "DriftArena"},
               {"DriftArena1_Button", "DriftArena1"},
               {"DriftArena2_Button", "DriftArena2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    RecordingDisplay display;
    SessionConfig config;
    config.scenesDir = QB_SOURCE_SCENES_DIR;
    config.scene = "Garage";
    config.logSink = [](std::string_view) {};
    GameSession session(config, display);
    ASSERT_FALSE(session.start());
    session.runtime().step(1.0f / 30);
    // A fresh profile opens on the daily reward; its close button brings the main menu.
    session.runtime()
        .find("Canvas/DailyReward/DailyRewardPanel/Close")
        ->getComponent<Button>()
        ->click();
    session.runtime().step(1.0f / 30);
    session.runtime().find("Canvas/Buttons/Drive_Button")->getComponent<Button>()->click();
    session.runtime().step(1.0f / 30);
    GameObject* button = session.runtime().find(std::string("Canvas/ModeMenu/") + c.button);
    ASSERT_NE(button, nullptr);
    button->getComponent<Button>()->click();
    session.runtime().step(1.0f / 30);
    EXPECT_EQ(session.runtime().sceneName(), c.scene);
    EXPECT_NE(session.runtime().findWithTag("Player"), nullptr);
  }
}

}  // namespace
}  // namespace qb
