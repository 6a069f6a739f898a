#pragma once

// Scene folders written by a test: index.json with "Good" (one Keeper probe), "Bad" (bad.json)
// and "Scene" (scene.json), plus whatever files the test gives, below a fresh temporary folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/component_registry.hpp"
#include "platform/engine/prefab.hpp"
#include "platform/engine/render_components.hpp"
#include "platform/ui/widgets.hpp"

namespace qb::test {

using SceneFiles = std::vector<std::pair<std::string, std::string>>;  // path, contents

inline std::string writeSceneFolder(const std::string& name, const SceneFiles& files) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / ("qb_scenes_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir / "prefabs");
  auto put = [&](const std::string& path, const std::string& text) {
    fs::create_directories((dir / path).parent_path());
    std::ofstream(dir / path, std::ios::binary) << text;
  };
  put("index.json", R"({"first": "Good", "scenes": {"Good": "good.json", "Bad": "bad.json",
                                                    "Scene": "scene.json"}})");
  put("good.json", R"({"objects": [{"name": "Keeper", "components": [{"type": "Probe"}]}]})");
  for (const auto& [path, text] : files) put(path, text);
  return dir.string();
}

// A component that copies prefabs, like a car spawner: its list must name at least one.
class Spawner : public Component {
 public:
  std::vector<PrefabRef> spawns;
  int count = 0;
};

// A component holding changes for a prefab chosen later, like an arena's spawner.
class Dresser : public Component {
 public:
  PrefabPatch changes;
};

inline void registerSceneTestTypes(ComponentRegistry& r) {
  registerWidgets(r);
  registerRenderComponents(r);
  r.add<Spawner>("Spawner")
      .field("spawns", &Spawner::spawns, rules::notEmpty())
      .required()
      .field("count", &Spawner::count, rules::between(0, 10));
  r.add<Dresser>("Dresser").field("changes", &Dresser::changes);
}

}  // namespace qb::test
