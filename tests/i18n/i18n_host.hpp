#pragma once

// A game on a copy of a scenes folder (the shipped one or a fixture with the shipped text
// tables), so a test can add scenes, change a text table, and read any label, shown or hidden.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_session.hpp"
#include "platform/engine/display.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/widgets.hpp"
#include "tests/support/scene_lookup.hpp"
#include "tests/support/scene_session.hpp"

namespace qb::test {

namespace fs = std::filesystem;

inline const fs::path kShippedScenes = QB_SOURCE_SCENES_DIR;

// A scenes folder of its own for one test, removed afterwards.
class SceneFolder {
 public:
  // A copy of `from`; the shipped text tables are added when `from` has none.
  explicit SceneFolder(const fs::path& from) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("qb_i18n_" + std::to_string(::getpid()) + "_" +
                                        info->test_suite_name() + "_" + info->name());
    fs::remove_all(dir_);
    fs::copy(from, dir_, fs::copy_options::recursive);
    if (!fs::exists(dir_ / "texts"))
      fs::copy(kShippedScenes / "texts", dir_ / "texts", fs::copy_options::recursive);
  }
  ~SceneFolder() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  SceneFolder(const SceneFolder&) = delete;
  SceneFolder& operator=(const SceneFolder&) = delete;

  const fs::path& dir() const { return dir_; }
  void write(const std::string& relative, const std::string& text) const {
    fs::create_directories((dir_ / relative).parent_path());
    std::ofstream(dir_ / relative, std::ios::binary) << text;
  }
  std::string read(const std::string& relative) const {
    std::ifstream in(dir_ / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Another name for a scene file of the index (a city scene that carries the drift HUD).
  void alias(const std::string& scene, const std::string& file) const {
    auto index = nlohmann::json::parse(read("index.json"));
    index["scenes"][scene] = file;
    write("index.json", index.dump(1));
  }

 private:
  fs::path dir_;
};

struct Game : SceneSession {
  using SceneSession::SceneSession;
  Store& store() { return session.store(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime().step(1.0f / 30);
  }
  void load(const std::string& scene) {
    const auto error = runtime().loadSceneNow(scene);
    ASSERT_FALSE(error) << *error;
  }

  // An object by its path from a root, shown or hidden.
  GameObject* object(std::string_view path) { return objectAt(runtime(), path); }
  template <class T>
  T* at(std::string_view path) {
    return componentPtrAt<T>(runtime(), path);
  }
  std::string text(std::string_view path) {
    Label* l = at<Label>(path);
    return l ? l->text : "<no label>";
  }
  bool logged(std::string_view fragment) const {
    for (const auto& line : log)
      if (line.find(fragment) != std::string::npos) return true;
    return false;
  }
};

}  // namespace qb::test
