// A prefab or an instance names a base and changes it: fields by component type and child path,
// object properties, added components and children, hidden children. The outermost change wins
// and references in a change are read where it is written.

#include <gtest/gtest.h>

#include "platform/engine/scene_desc.hpp"
#include "platform/engine/scene_library.hpp"
#include "tests/engine/probe.hpp"
#include "tests/engine/scene_files.hpp"

namespace qb::test {
namespace {

const SceneFiles kFiles = {
    {"prefabs/Wheel.json", R"({"name": "Wheel", "rotation": [0, 0, 90], "scale": [2, 2, 2],
        "children": [{"name": "Rim", "position": [0, -1, 0],
                      "components": [{"type": "MeshRenderer", "color": "#808080"}]}]})"},
    {"prefabs/Body.json", R"({"name": "Body", "tag": "Car",
        "components": [{"type": "Probe", "id": "body", "peer": "Lid"}],
        "children": [
          {"name": "Panel", "components": [{"type": "MeshRenderer", "mesh": "box",
                                            "color": "#ffffff"}]},
          {"name": "Lid", "components": [{"type": "Probe", "id": "lid"}]},
          {"prefab": "Wheel", "name": "Wheel_R", "position": [1, 0, 0],
           "overrides": [{"child": "Rim", "position": [0, 1, 0]}]}]})"},
    // A variant: repaints, hides the lid, points the body's probe at a child it adds.
    {"prefabs/Red.json", R"({"prefab": "Body", "name": "Red",
        "overrides": [{"child": "Panel", "type": "MeshRenderer", "color": "#ff0000"},
                      {"child": "Wheel_R/Rim", "type": "MeshRenderer", "color": "#000000"},
                      {"type": "Probe", "peer": "Flag"}],
        "hide": ["Lid"],
        "components": [{"type": "Spawner", "spawns": ["Wheel"]}],
        "children": [{"name": "Flag", "components": [{"type": "Probe", "id": "flag",
                                                      "peer": "."}]}]})"},
    {"scene.json", R"({"objects": [
        {"prefab": "Red", "name": "Mine", "position": [5, 0, 0],
         "overrides": [{"child": "Panel", "type": "MeshRenderer", "castShadows": false},
                       {"child": "Wheel_R/Rim", "type": "MeshRenderer", "color": "#0000ff"},
                       {"type": "Probe", "id": "mine"}]},
        {"prefab": "Body"},
        {"name": "Dresser", "components": [{"type": "Dresser", "changes": {
           "components": [{"type": "Spawner", "spawns": ["Wheel"], "count": 3}],
           "overrides": [{"child": "Panel", "type": "MeshRenderer", "color": "#00ff00"}],
           "hide": ["Wheel_R"]}}]}]})"},
};

struct Variants : ::testing::Test {
  Host h{writeSceneFolder("Variants", kFiles)};
  void SetUp() override {
    registerSceneTestTypes(h.runtime.registry());
    auto error = h.runtime.loadSceneNow("Scene");
    ASSERT_EQ(error, std::nullopt) << *error;
  }
  GameObject& at(const std::string& path) {
    GameObject* o = h.runtime.find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
};

TEST_F(Variants, TheOutermostChangeWinsAndTheRestIsTheBase) {
  GameObject& mine = at("Mine");
  EXPECT_EQ(mine.tag(), "Car");
  EXPECT_EQ(mine.local().position, (Vec3{5, 0, 0}));
  auto* panel = at("Mine/Panel").getComponent<MeshRenderer>();
  EXPECT_EQ(panel->color, Color::red());  // the variant's
  EXPECT_FALSE(panel->castShadows);       // the scene's
  EXPECT_EQ(panel->mesh, "box");          // the base's
  EXPECT_EQ(mine.getComponent<Probe>()->id, "mine");

  // A nested instance keeps its prefab's rotation and scale under a new position; a change two
  // prefabs down reaches it.
  GameObject& wheel = at("Mine/Wheel_R");
  EXPECT_EQ(wheel.local().position, (Vec3{1, 0, 0}));
  EXPECT_EQ(wheel.local().rotation, Quat::fromEulerDegrees({0, 0, 90}));
  EXPECT_EQ(wheel.local().scale, (Vec3{2, 2, 2}));
  EXPECT_EQ(at("Mine/Wheel_R/Rim").local().position, (Vec3{0, 1, 0}));
  // The scene's colour over the variant's.
  EXPECT_EQ(at("Mine/Wheel_R/Rim").getComponent<MeshRenderer>()->color, (Color{0, 0, 1, 1}));

  // The plain instance of the base is untouched by its variant.
  EXPECT_EQ(at("Body/Panel").getComponent<MeshRenderer>()->color, Color::white());
  EXPECT_TRUE(at("Body/Panel").getComponent<MeshRenderer>()->castShadows);
  EXPECT_EQ(at("Body").getComponent<Probe>()->id, "body");
  EXPECT_EQ(&at("Body").getComponent<Probe>()->peer->object(), &at("Body/Lid"));
}

TEST_F(Variants, AddHideAndReferToTheVariantsOwnTree) {
  GameObject& mine = at("Mine");
  EXPECT_EQ(mine.findChild("Lid"), nullptr);
  ASSERT_NE(mine.findChild("Flag"), nullptr);
  std::vector<std::string> children;
  for (auto* c : mine.children()) children.push_back(c->name());
  EXPECT_EQ(children, (std::vector<std::string>{"Panel", "Wheel_R", "Flag"}));
  // Added components follow the base's; their references are read in the variant's tree.
  ASSERT_EQ(mine.components().size(), 2u);
  EXPECT_EQ(mine.components()[1]->type().name, "Spawner");
  EXPECT_EQ(&mine.getComponent<Probe>()->peer->object(), &at("Mine/Flag"));
  EXPECT_EQ(&at("Mine/Flag").getComponent<Probe>()->peer->object(), &mine);
}

TEST_F(Variants, ChangesHeldByAComponentApplyToThePrefabItCopies) {
  std::string error;
  const PrefabDesc* body = h.runtime.scenes().prefab("Body", error);
  ASSERT_NE(body, nullptr) << error;
  const PrefabPatch& changes = at("Dresser").getComponent<Dresser>()->changes;
  ASSERT_TRUE(changes);
  GameObject* copy = h.runtime.instantiate(changes.applyTo(*body), {0, 0, 9}, Quat{});
  ASSERT_NE(copy, nullptr) << h.runtime.log().lines().back();
  EXPECT_EQ(copy->name(), "Body");
  EXPECT_EQ(copy->findChild("Wheel_R"), nullptr);
  EXPECT_EQ(copy->findDescendant("Panel")->getComponent<MeshRenderer>()->color,
            (Color{0, 1, 0, 1}));
  ASSERT_NE(copy->getComponent<Spawner>(), nullptr);
  EXPECT_EQ(copy->getComponent<Spawner>()->count, 3);
  // No changes at all: the prefab as it is.
  GameObject* plain = h.runtime.instantiate(PrefabPatch{}.applyTo(*body), {}, Quat{});
  ASSERT_NE(plain, nullptr);
  EXPECT_NE(plain->findChild("Wheel_R"), nullptr);
  EXPECT_EQ(plain->getComponent<Spawner>(), nullptr);
}

}  // namespace
}  // namespace qb::test
