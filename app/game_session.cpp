/*
 * Assembles one run of the game and takes it apart again. The constructor opens the store, builds
 * the runtime on it, connects the logs and then adds components and services; no scene is loaded
 * until start(). The runtime holds a reference to the store and the store's log callback points
 * into the runtime, so the order of building and teardown matters.
 */
#include "app/game_session.hpp"

#include <memory>
#include <vector>

#include "app/game_components.hpp"
#include "app/online_services.hpp"
#include "app/paths.hpp"
#include "platform/engine/scene_library.hpp"

namespace qb {

GameSession::GameSession(SessionConfig config, Display& display) : config_(std::move(config)) {
  // The store may report a moved-aside file before the runtime's log exists.
  std::vector<std::string> early;
  if (config_.saveFile.empty())
    store_ = Store::inMemory();
  else
    store_ =
        Store::open(config_.saveFile, [&](std::string_view line) { early.emplace_back(line); });
  runtime_ = std::make_unique<Runtime>(RuntimeConfig{config_.scenesDir, config_.deviceLanguage},
                                       *store_, display);
  // The sink and the clock are set before the early lines are written, so those lines reach the
  // configured sink too.
  if (config_.logSink) runtime_->log().setSink(config_.logSink);
  if (config_.clock) runtime_->setClock(std::make_unique<FixedClock>(*config_.clock));
  for (auto& line : early) runtime_->log().write(line);
  // From now on the store reports straight to the runtime's log (saving failing and working
  // again); `early` goes out of scope here.
  store_->setLog([log = &runtime_->log()](std::string_view line) { log->write(line); });
  registerGameComponents(runtime_->registry());
  GameOptions options;
  // An explicit mode name wins over the driftAutopilot flag; with neither, the name is empty.
  options.autopilot = !config_.autopilot.empty() ? config_.autopilot
                      : config_.driftAutopilot   ? "drift"
                                                 : "";
  options.telemetryFile = config_.telemetryFile;
  provideGameServices(*runtime_, options);
  provideOnlineServices(
      *runtime_, OnlineOptions{config_.onlineSettings.empty()
                                   ? assetsDirectory(config_.scenesDir) / "settings" / "online.json"
                                   : config_.onlineSettings,
                               config_.windowed, config_.locale});
}

GameSession::~GameSession() {
  // The callback holds a pointer to the runtime's log, so it is removed before the runtime goes.
  // The store is saved last, which includes changes made while the runtime was being destroyed.
  if (store_) store_->setLog(nullptr);
  runtime_.reset();
  if (store_) store_->saveNow();
}

std::optional<std::string> GameSession::finalSave() {
  if (store_->saveNow()) return std::nullopt;
  return "the game could not be saved at quit: " + store_->saveProblem() +
         "; the changes of this run since saving last worked are lost";
}

std::optional<std::string> GameSession::start() {
  std::string name;
  if (config_.scene) {
    name = *config_.scene;
  } else {
    std::string error;
    auto first = runtime_->scenes().firstScene(error);
    if (!first) return error;
    name = *first;
  }
  return runtime_->loadSceneNow(name);
}

}  // namespace qb
