#pragma once

// A game session started on one scene of a scenes folder (the shipped one or a test's copy) with
// a recording display and its log kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_session.hpp"
#include "platform/engine/display.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"

namespace qb::test {

struct SceneSession {
  RecordingDisplay display;
  std::vector<std::string> log;
  GameSession session;

  // `prepare`, when given, fills the store before the scene loads.
  SceneSession(const std::filesystem::path& scenesDir, const std::string& scene,
               const std::function<void(Store&)>& prepare = {})
      : session(config(scenesDir, scene), display) {
    if (prepare) prepare(session.store());
    const auto error = session.start();
    EXPECT_FALSE(error) << *error;
  }
  SessionConfig config(const std::filesystem::path& scenesDir, const std::string& scene) {
    SessionConfig c;
    c.scenesDir = scenesDir;
    c.scene = scene;
    c.logSink = [this](std::string_view line) { log.emplace_back(line); };
    return c;
  }
  Runtime& runtime() { return session.runtime(); }
  GameObject* player() { return runtime().findWithTag("Player"); }
};

}  // namespace qb::test
