// A bad scene file fails the whole load with one message naming the file, the object and the
// field, and the scene that was running stays as it was.

#include <gtest/gtest.h>

#include "platform/engine/scene_desc.hpp"
#include "platform/engine/scene_library.hpp"
#include "platform/ui/widgets.hpp"
#include "tests/engine/probe.hpp"

namespace qb::test {
namespace {

struct BadCase {
  const char* scene;
  std::vector<std::string> mentions;  // every fragment the message must hold
};

class SceneLoaderErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(SceneLoaderErrors, FailTheLoadAndLeaveTheRunningSceneAlone) {
  const BadCase& c = GetParam();
  Host h(fixtures("bad_scenes"));
  registerWidgets(h.runtime.registry());
  ASSERT_EQ(h.runtime.loadSceneNow("Good"), std::nullopt);
  h.frames(1);
  h.trace.clear();

  auto error = h.runtime.loadSceneNow(c.scene);
  ASSERT_TRUE(error.has_value());
  for (const auto& m : c.mentions) EXPECT_NE(error->find(m), std::string::npos) << *error;
  EXPECT_EQ(error->find('\n'), std::string::npos) << "one line: " << *error;

  // Nothing of the bad scene ran and the old one is untouched.
  EXPECT_TRUE(h.trace.events.empty());
  EXPECT_NE(h.runtime.find("Keeper"), nullptr);
  EXPECT_EQ(h.runtime.sceneName(), "Good");

  // The same through a deferred load at the end of a frame.
  h.runtime.loadScene(c.scene);
  h.frames(1);
  EXPECT_NE(h.runtime.find("Keeper"), nullptr);
  ASSERT_TRUE(h.runtime.lastLoadError().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Files, SceneLoaderErrors,
    ::testing::Values(
        BadCase{"InvalidJson", {"invalid_json.json", "line 3"}},
        BadCase{"UnknownComponent", {"unknown_component.json", "Panel/Gauge", "Speedometer"}},
        BadCase{"UnknownField", {"unknown_field.json", "Panel", "colour"}},
        BadCase{"WrongType", {"wrong_type.json", "Panel", "id'", "string"}},
        BadCase{"DanglingReference", {"dangling_reference.json", "Panel", "peer", "Nowhere/Thing"}},
        BadCase{"WrongReferenceType", {"wrong_reference_type.json", "Panel", "peer", "Plain"}},
        BadCase{"UnknownOperation", {"unknown_operation.json", "Go", "onClick", "explode"}},
        BadCase{"MissingFile", {"missing_file.json"}},
        BadCase{"BadPrefab", {"bad_prefab.json", "Holder/Box", "Missing"}},
        BadCase{"NoSuchScene", {"NoSuchScene"}}),
    [](const auto& info) { return std::string(info.param.scene); });

TEST(SceneLoader, ButtonsBindToOperationsWithAnArgument) {
  Host h;
  registerWidgets(h.runtime.registry());
  std::string error;
  auto desc = parseObjectDesc(nlohmann::json::parse(R"({
      "name": "Panel",
      "components": [
        {"type": "Probe", "id": "panel"},
        {"type": "Button", "onClick": [{"target": ".", "component": "Probe", "op": "takeInt",
                                        "arg": 7},
                                       {"target": ".", "component": "Probe", "op": "takeText",
                                        "arg": "Türkçe"}]}
      ]})"),
                              "inline.json", h.runtime.registry(), error);
  ASSERT_NE(desc, nullptr) << error;
  PrefabDesc prefab{"Panel", "inline.json", std::move(desc)};
  GameObject* panel = h.runtime.instantiate(prefab, {}, Quat{});
  ASSERT_NE(panel, nullptr) << h.runtime.log().lines().back();
  panel->getComponent<Button>()->click();
  auto* probe = panel->getComponent<Probe>();
  EXPECT_EQ(probe->lastArg, 7);
  EXPECT_EQ(probe->lastText, "Türkçe");
}

}  // namespace
}  // namespace qb::test
