#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/log.hpp"
#include "platform/engine/display.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"

namespace qb {

struct SessionConfig {
  std::filesystem::path scenesDir;
  std::filesystem::path saveFile;  // empty: a store in memory only
  std::string deviceLanguage = "en";
  std::optional<std::string> scene;  // start here instead of the first scene
  bool driftAutopilot = false;
  std::optional<LocalDateTime> clock;  // a set clock that stands still; none: the device's
  std::string autopilot;      // "drift", "keys-casual", "keys-skilled"; empty: driftAutopilot
  std::string telemetryFile;  // empty: none
  std::string locale = "en_US";  // the device's culture for dates
  // The online settings file; empty: settings/online.json in the assets beside the scenes.
  std::filesystem::path onlineSettings;
  bool windowed = false;  // links open in the browser, adverts wait for their close button
  Log::Sink logSink;
};

// One run of the game: its store, its runtime with every component type and service, and the
// first scene. Shared by the program, the end-to-end tests and the benchmarks.
class GameSession {
 public:
  // Throws std::runtime_error when the save file cannot be used at all.
  GameSession(SessionConfig config, Display& display);
  ~GameSession();

  // Loads the first scene (or the requested one). Returns an error text on failure.
  std::optional<std::string> start();
  // The application quit: quit steps run and the store commits.
  void quit() { runtime_->quit(); }
  // The last try to save, after quit(): an error text when changes could not be saved.
  std::optional<std::string> finalSave();

  Runtime& runtime() { return *runtime_; }
  Store& store() { return *store_; }

 private:
  SessionConfig config_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace qb
