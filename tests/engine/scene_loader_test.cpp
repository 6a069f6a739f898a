// A bad scene file fails the whole load with one message naming the file, the object and the
// field, and the scene that was running stays as it was.

#include <gtest/gtest.h>

#include "platform/engine/scene_desc.hpp"
#include "platform/engine/scene_library.hpp"
#include "platform/ui/widgets.hpp"
#include "tests/engine/probe.hpp"
#include "tests/engine/scene_files.hpp"

namespace qb::test {
namespace {

// One scene that must not load. The scene string is both the name asked of the loader and the name
// of the generated test, so it has to be unique in the list and made of letters, digits or
// underscores.
struct BadCase {
  const char* scene;
  std::vector<std::string> mentions;  // every fragment the message must hold
};

class SceneLoaderErrors : public ::testing::TestWithParam<BadCase> {};

// Tries the failing load twice over one running scene: at once through loadSceneNow, which returns
// the message, then through loadScene and a frame, after which the message is read from
// lastLoadError.
TEST_P(SceneLoaderErrors, FailTheLoadAndLeaveTheRunningSceneAlone) {
  const BadCase& c = GetParam();
  Host h(fixtures("bad_scenes"));
  registerWidgets(h.runtime.registry());
  // A scene has to be running first, otherwise there would be nothing for the failed load to
  // disturb and the checks on Keeper below could not hold.
  ASSERT_EQ(h.runtime.loadSceneNow("Good"), std::nullopt);
  // The frame lets the good scene get through its first calls. With the trace cleared after it and
  // no further frame before the check, an event found there can come only from the load under
  // test.
  h.frames(1);
  h.trace.clear();

  // An empty optional means success. The assertion below has to stop the test in that case,
  // because the following lines dereference the message.
  auto error = h.runtime.loadSceneNow(c.scene);
  ASSERT_TRUE(error.has_value());
  // Fragments are searched one by one, in no fixed order, so a case pins the facts a message must
  // hold and not its whole wording.
  for (const auto& m : c.mentions) EXPECT_NE(error->find(m), std::string::npos) << *error;
  EXPECT_EQ(error->find('\n'), std::string::npos) << "one line: " << *error;

  // Nothing of the bad scene ran and the old one is untouched.
  EXPECT_TRUE(h.trace.events.empty());
  // A loader that dropped the old scene before it had accepted the new one would fail here, since
  // Keeper would be gone.
  EXPECT_NE(h.runtime.find("Keeper"), nullptr);
  EXPECT_EQ(h.runtime.sceneName(), "Good");

  // The same through a deferred load at the end of a frame.
  h.runtime.loadScene(c.scene);
  // The requested load takes place while this frame runs. The trace is not compared afterwards,
  // because a frame can itself add update events from probes that are still running.
  h.frames(1);
  EXPECT_NE(h.runtime.find("Keeper"), nullptr);
  ASSERT_TRUE(h.runtime.lastLoadError().has_value());
}

// Fragments give the file, then the object's path from its root, as in Panel/Gauge, then the field
// or value that is refused. The fragment id' keeps its closing quote, so it matches the end of a
// quoted name and not an "id" in the middle of a word. NoSuchScene expects only the name that was
// asked for. The last argument names each test after its scene.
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

// The same with files written by the test: "bad.json" is the scene "Bad".
struct InlineCase {
  // Names the generated test and also its folder, "qb_scenes_" plus this name. Two cases with one
  // name would share a folder, which writeSceneFolder deletes before it writes.
  const char* name;
  // Paths are relative to the scene folder, and prefabs go below prefabs/. These files are written
  // after index.json and good.json, so an entry with one of those paths would replace it.
  SceneFiles files;
  std::vector<std::string> mentions;
};

class InlineSceneErrors : public ::testing::TestWithParam<InlineCase> {};

// Follows the immediate half of the fixture test above, on files written for the case, and adds a
// bound on the length of the message.
TEST_P(InlineSceneErrors, FailTheLoadAndLeaveTheRunningSceneAlone) {
  const InlineCase& c = GetParam();
  Host h(writeSceneFolder(c.name, c.files));
  // Spawner, Dresser, the widgets and the render components must be known before the load.
  // Otherwise a case would fail for an unknown component type and never reach the rule it is
  // about.
  registerSceneTestTypes(h.runtime.registry());
  ASSERT_EQ(h.runtime.loadSceneNow("Good"), std::nullopt);
  h.frames(1);
  h.trace.clear();

  auto error = h.runtime.loadSceneNow("Bad");
  ASSERT_TRUE(error.has_value());
  for (const auto& m : c.mentions) EXPECT_NE(error->find(m), std::string::npos) << *error;
  EXPECT_EQ(error->find('\n'), std::string::npos) << "one line: " << *error;
  // Hostile depth must not leak into the message. The path of DeepChildren written in full, 10000
  // times "n/", would take about 20000 characters, which is why that case expects the shortened
  // form n/n/n/.../n.
  EXPECT_LT(error->size(), 1000u) << *error;
  // One Probe of the bad scene reaching onCreate would already leave an event here, so an empty
  // trace shows that no probe was started and that Keeper was neither disabled nor destroyed.
  EXPECT_TRUE(h.trace.events.empty());
  EXPECT_NE(h.runtime.find("Keeper"), nullptr);
  EXPECT_EQ(h.runtime.sceneName(), "Good");
}

// Wraps object text in a scene file. The text is pasted in as it is, so two objects separated by a
// comma become two roots, as DuplicateRoots needs.
std::string scene(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }
// The fields are pasted after a comma, so the text must hold at least one. With "farPlane": 0 the
// component reads {"type": "Camera", "farPlane": 0} on the object Cam.
std::string camera(const std::string& fields) {
  return scene(R"({"name": "Cam", "components": [{"type": "Camera", )" + fields + "}]}");
}
// Built like camera(), for a MeshRenderer on the object Box, and with the same need for at least
// one field.
std::string mesh(const std::string& fields) {
  return scene(R"({"name": "Box", "components": [{"type": "MeshRenderer", )" + fields + "}]}");
}
// Puts the leaf below depth objects named "n", each the only child of the one above: nested(2) is
// n, n, leaf, so three levels. A leaf that is a prefab instance carries the nesting on into
// another file, as DeepPrefabs does.
std::string nested(int depth, const std::string& leaf = R"({"name": "leaf"})") {
  std::string s;
  for (int i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
  s += leaf;
  for (int i = 0; i < depth; ++i) s += "]}";
  return s;
}
// Gives Probe.id an array of arrays, with depth brackets opened and then closed. The field is a
// string, so the type is wrong as well, but the case expects the message about depth: nesting has
// to be checked before the value is read as text.
std::string deepArray(int depth) {
  return scene(R"({"name": "Deep", "components": [{"type": "Probe", "id": )" +
               std::string(depth, '[') + std::string(depth, ']') + "}]}");
}
// Prefabs L0 .. L24, each holding two copies of the next: 2^25 objects from 2 KB of files.
SceneFiles doublingPrefabs() {
  // An object count follows from the chain's end: L24 makes 1, L23 makes 1 + 2 * 1 = 3, L22 makes
  // 7, and L0 makes 2^25 - 1. The two copies are named A and B because siblings of one name would
  // be refused first, for a different reason.
  SceneFiles files{{"bad.json", scene(R"({"prefab": "L0"})")}};
  for (int i = 0; i < 24; ++i)
    files.push_back({"prefabs/L" + std::to_string(i) + ".json",
                     R"({"name": "N", "children": [{"prefab": "L)" + std::to_string(i + 1) +
                         R"(", "name": "A"}, {"prefab": "L)" + std::to_string(i + 1) +
                         R"(", "name": "B"}]})"});
  // Ends the chain. Without this file L23 would name a missing prefab, and the load could fail for
  // that and not for the number of objects.
  files.push_back({"prefabs/L24.json", R"({"name": "Leaf"})"});
  return files;
}
// Base prefab of the variant cases. Probe sits on the root and MeshRenderer on Panel only, so an
// override of Probe on Panel names a component that is known but absent there.
const char* kBody = R"({"name": "Body", "components": [{"type": "Probe", "id": "body"}],
    "children": [{"name": "Panel", "components": [{"type": "MeshRenderer"}]}]})";

INSTANTIATE_TEST_SUITE_P(
    Files, InlineSceneErrors,
    ::testing::Values(
        // Nesting that would overflow the stack.
        InlineCase{"DeepChildren",
                   {{"bad.json", scene(nested(10000))}},
                   {"bad.json", "object 'n/n/n/.../n", "nested deeper than"}},
        InlineCase{"DeepArray",
                   {{"bad.json", deepArray(1000000)}},
                   {"bad.json", "object 'Deep'", "Probe.id", "nested deeper than 256"}},
        InlineCase{
            "DeepPrefabs",
            {{"bad.json", scene(nested(50, R"({"prefab": "p"})"))}, {"prefabs/p.json", nested(60)}},
            {"bad.json", "p.json", "nested deeper than 100"}},
        // Numbers.
        InlineCase{"NumberOverflow",
                   {{"bad.json", camera(R"("fieldOfView": 1e999)")}},
                   {"bad.json", "object 'Cam'", "Camera.fieldOfView", "1e999", "line 1"}},
        InlineCase{"FieldOfViewTooLargeForAFloat",
                   {{"bad.json", camera(R"("fieldOfView": 1e39)")}},
                   {"bad.json", "Cam", "Camera.fieldOfView", "1e+39"}},
        InlineCase{"NegativeFieldOfView",
                   {{"bad.json", camera(R"("fieldOfView": -5)")}},
                   {"bad.json", "Cam", "Camera.fieldOfView", "above 0 and below 180", "-5"}},
        InlineCase{"FarPlaneZero",
                   {{"bad.json", camera(R"("farPlane": 0)")}},
                   {"Camera.farPlane", "above 0"}},
        InlineCase{"PositionTooLarge",
                   {{"bad.json", scene(R"({"name": "Spawn", "position": [0, 1e39, 0]})")}},
                   {"bad.json", "Spawn", "position", "element 1"}},
        InlineCase{"PositionFarOut",
                   {{"bad.json", scene(R"({"name": "Spawn", "position": [2e6, 0, 0]})")}},
                   {"Spawn", "position", "element 0"}},
        InlineCase{"ZeroScale",
                   {{"bad.json", scene(R"({"name": "Flat", "scale": [1, 0, 1]})")}},
                   {"Flat", "scale", "above 0"}},
        InlineCase{"NegativeScale",
                   {{"bad.json", scene(R"({"name": "Mirror", "scale": [-1, 1, 1]})")}},
                   {"Mirror", "scale", "above 0"}},
        InlineCase{"WholeNumberOutOfRange",
                   {{"bad.json",
                     scene(R"({"name": "S", "components": [{"type": "Spawner", "spawns": ["L24"],
                                "count": 18446744073709551615}]})")},
                    {"prefabs/L24.json", R"({"name": "Leaf"})"}},
                   {"S", "Spawner.count", "18446744073709551615"}},
        InlineCase{"WholeNumberOutOfItsRule",
                   {{"bad.json",
                     scene(R"({"name": "S", "components": [{"type": "Spawner", "spawns": ["L24"],
                                "count": 11}]})")},
                    {"prefabs/L24.json", R"({"name": "Leaf"})"}},
                   {"S", "Spawner.count", "from 0 to 10, got 11"}},
        // Colours and names.
        InlineCase{"ColourWithSign",
                   {{"bad.json", mesh(R"("color": "#-fffff")")}},
                   {"Box", "MeshRenderer.color", "#-fffff"}},
        InlineCase{"ColourWithHexPrefix",
                   {{"bad.json", mesh(R"("color": "#0x1234")")}},
                   {"MeshRenderer.color", "#0x1234"}},
        InlineCase{"ColourWithSpace",
                   {{"bad.json", mesh(R"("color": "# 12345")")}},
                   {"MeshRenderer.color", "# 12345"}},
        InlineCase{"ColourAboveOne",
                   {{"bad.json", mesh(R"("color": [1.5, 0, 0])")}},
                   {"MeshRenderer.color", "element 0"}},
        InlineCase{"ColourBelowZero",
                   {{"bad.json", mesh(R"("color": [0, 0, 1, -0.1])")}},
                   {"MeshRenderer.color", "element 3"}},
        InlineCase{"UnknownMesh",
                   {{"bad.json", mesh(R"("mesh": "teapot")")}},
                   {"Box", "MeshRenderer.mesh", "teapot"}},
        InlineCase{"MeshOutsideTheAssets",
                   {{"bad.json", mesh(R"("mesh": "../../etc/x.obj")")}},
                   {"MeshRenderer.mesh"}},
        // Duplicates.
        InlineCase{"DuplicateKey",
                   {{"bad.json", scene(R"({"name": "Twice", "tag": "A", "tag": "B"})")}},
                   {"bad.json", "object 'Twice'", "field 'tag'", "duplicate key 'tag'"}},
        InlineCase{"DuplicateFieldKey",
                   {{"bad.json", scene(R"({"name": "P", "components": [{"type": "Probe", "id": "a",
                                "id": "b"}]})")}},
                   {"object 'P'", "Probe.id", "duplicate key"}},
        InlineCase{
            "DuplicateSiblings",
            {{"bad.json",
              scene(R"({"name": "Group", "children": [{"name": "Twin"}, {"name": "Twin"}]})")}},
            {"bad.json", "Group/Twin", "named 'Twin'"}},
        InlineCase{"DuplicateRoots",
                   {{"bad.json", scene(R"({"name": "Twin"}, {"name": "Twin"})")}},
                   {"bad.json", "'Twin'"}},
        InlineCase{"AddedChildClashes",
                   {{"bad.json", scene(R"({"prefab": "Body", "children": [{"name": "Panel"}]})")},
                    {"prefabs/Body.json", kBody}},
                   {"bad.json", "Body/Panel", "named 'Panel'"}},
        // Cycles.
        InlineCase{"CycleThroughBases",
                   {{"bad.json", scene(R"({"prefab": "a"})")},
                    {"prefabs/a.json", R"({"prefab": "b"})"},
                    {"prefabs/b.json", R"({"prefab": "a"})"}},
                   {"bad.json", "prefab cycle: a -> b -> a"}},
        InlineCase{
            "SpawnerListsItsOwnPrefab",
            {{"bad.json", scene(R"({"prefab": "Self"})")},
             {"prefabs/Self.json",
              R"({"name": "Self", "components": [{"type": "Spawner", "spawns": ["Self"]}]})"}},
            {"Self.json", "Spawner.spawns", "prefab cycle: Self -> Self"}},
        InlineCase{
            "SpawnersListEachOther",
            {{"bad.json",
              scene(R"({"name": "S", "components": [{"type": "Spawner", "spawns": ["q"]}]})")},
             {"prefabs/q.json",
              R"({"name": "Q", "components": [{"type": "Spawner", "spawns": ["r"]}]})"},
             {"prefabs/r.json", R"({"name": "R", "children": [{"prefab": "q"}]})"}},
            {"bad.json", "Spawner.spawns", "prefab cycle: q -> r -> q"}},
        // The budget of objects.
        InlineCase{"PrefabThatMultiplies",
                   doublingPrefabs(),
                   {"bad.json", "object 'N'", "prefab 'L0' makes more than 200000 objects"}},
        // Lists.
        InlineCase{"EmptyList",
                   {{"bad.json",
                     scene(R"({"name": "S", "components": [{"type": "Spawner", "spawns": []}]})")}},
                   {"object 'S'", "Spawner.spawns", "not empty, got an empty array"}},
        InlineCase{"MissingList",
                   {{"bad.json", scene(R"({"name": "S", "components": [{"type": "Spawner"}]})")}},
                   {"object 'S'", "Spawner.spawns", "missing"}},
        // Variants.
        InlineCase{"OverrideOfAMissingChild",
                   {{"bad.json", scene(R"({"prefab": "Body", "overrides": [{"child": "Pnael",
                                "type": "MeshRenderer", "color": "#ffffff"}]})")},
                    {"prefabs/Body.json", kBody}},
                   {"bad.json", "object 'Body'", "overrides", "no object 'Pnael'"}},
        InlineCase{"OverrideOfAMissingComponent",
                   {{"bad.json", scene(R"({"prefab": "Body", "overrides": [{"child": "Panel",
                                "type": "Probe", "id": "x"}]})")},
                    {"prefabs/Body.json", kBody}},
                   {"bad.json", "Body/Panel' has no Probe from prefab 'Body'"}},
        InlineCase{"OverrideOfAnAddedChild",
                   {{"bad.json", scene(R"({"prefab": "Body", "children": [{"name": "New"}],
                                "overrides": [{"child": "New", "active": false}]})")},
                    {"prefabs/Body.json", kBody}},
                   {"bad.json", "'Body/New' is not from prefab 'Body'"}},
        InlineCase{"OverrideOfAnUnknownField",
                   {{"bad.json", scene(R"({"prefab": "Body", "overrides": [{"child": "Panel",
                                "type": "MeshRenderer", "colour": "#ffffff"}]})")},
                    {"prefabs/Body.json", kBody}},
                   {"bad.json", "Panel/MeshRenderer.colour", "unknown field"}},
        InlineCase{"OverrideWithABadValue",
                   {{"bad.json", scene(R"({"prefab": "Red"})")},
                    {"prefabs/Red.json",
                     R"({"prefab": "Body", "name": "Red", "overrides": [{"child": "Panel",
                         "type": "MeshRenderer", "color": "red"}]})"},
                    {"prefabs/Body.json", kBody}},
                   {"Red.json", "object 'Red/Panel'", "MeshRenderer.color", "\"red\""}},
        InlineCase{"HideOfAMissingChild",
                   {{"bad.json", scene(R"({"prefab": "Body", "hide": ["Lid"]})")},
                    {"prefabs/Body.json", kBody}},
                   {"bad.json", "hide", "no object 'Lid'"}},
        InlineCase{"OverridesOnAPlainObject",
                   {{"bad.json", scene(R"({"name": "Plain", "hide": ["x"]})")}},
                   {"bad.json", "Plain", "hide", "only an instance"}},
        InlineCase{
            "ChangesForALaterPrefab",
            {{"bad.json", scene(R"({"name": "D", "components": [{"type": "Dresser",
                                "changes": {"components": [{"type": "Scorer"}]}}]})")}},
            {"bad.json", "object 'D'", "Dresser.changes", "unknown component type 'Scorer'"}},
        InlineCase{"ChangesThatNameAPrefab",
                   {{"bad.json", scene(R"({"name": "D", "components": [{"type": "Dresser",
                                "changes": {"prefab": "x"}}]})")}},
                   {"object 'D'", "Dresser.changes", "no prefab"}},
        InlineCase{"NameWithASlash",
                   {{"bad.json", scene(R"({"name": "a/b"})")}},
                   {"bad.json", "name", "'/'"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneLoader, ANameRuleRefusesNamesTheGameReserves) {
  Host h(writeSceneFolder("NameRule", {{"bad.json", scene(R"({"name": "Money"})")}}));
  // A rule returns an empty optional to accept an object and a text to refuse it. It is added
  // before the load, since it has to be in force when bad.json is read.
  h.runtime.scenes().addNameRule([](const NamedObject& o) -> std::optional<std::string> {
    if (o.name == "Money") return "'Money' is a saved-state key";
    return std::nullopt;
  });
  auto error = h.runtime.loadSceneNow("Bad");
  ASSERT_TRUE(error.has_value());
  // This test pins the layout and not just fragments: file, object path, field, then the text
  // returned by the rule, unchanged at the end.
  EXPECT_NE(error->find("bad.json: object 'Money': field 'name': 'Money' is a saved-state key"),
            std::string::npos)
      << *error;
}

TEST(SceneLoader, TheObjectBudgetIsASetting) {
  // Three copies of a prefab of four objects.
  SceneFiles files{{"bad.json", scene(R"({"prefab": "Row", "name": "A"}, {"prefab": "Row",
                                         "name": "B"}, {"prefab": "Row", "name": "C"})")},
                   {"prefabs/Row.json", R"({"name": "Row", "children": [{"prefab": "Pair",
                                           "name": "P"}]})"},
                   {"prefabs/Pair.json", R"({"name": "Pair", "children": [{"name": "L"},
                                            {"name": "R"}]})"}};
  // Builds Group with children named 1 to 20, 21 objects in all. The first child stands outside
  // the loop because it takes no leading comma, and the array stays open until "]}" is added
  // below.
  std::string group = R"({"name": "Group", "children": [{"name": "1"})";
  for (int i = 2; i <= 20; ++i) group += R"(, {"name": ")" + std::to_string(i) + R"("})";
  files.push_back({"scene.json", scene(group + "]}")});
  Host h(writeSceneFolder("Budget", files));
  SceneLimits limits;
  // One below the need: Row, P, L and R make 4 objects, so A and B take 8 and C would bring the
  // total to 12. The message names the prefab that was being copied.
  limits.maxObjects = 11;
  h.runtime.scenes().setLimits(limits);
  auto error = h.runtime.loadSceneNow("Bad");
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("prefab 'Row' makes more than 11 objects"), std::string::npos) << *error;
  // The limit itself is still allowed, so 12 objects pass with a limit of 12. A comparison that
  // refused equality would fail here.
  limits.maxObjects = 12;
  h.runtime.scenes().setLimits(limits);
  EXPECT_EQ(h.runtime.loadSceneNow("Bad"), std::nullopt);
  // Exactly the three copies exist: the failed attempt before this load left no objects behind.
  EXPECT_EQ(h.runtime.objectCount(), 12u);

  // A file of more plain objects than that fails before any is built.
  error = h.runtime.loadSceneNow("Scene");
  ASSERT_TRUE(error.has_value());
  // Group is the first object and child 1 the second, so child 11 is the twelfth and child 12 the
  // first one over the limit. The message points at that child and not at the end of the file.
  EXPECT_NE(error->find("scene.json: object 'Group/12': the file describes more than 12 objects"),
            std::string::npos)
      << *error;
}

TEST(SceneLoader, ButtonsBindToOperationsWithAnArgument) {
  Host h;
  // Button has to be registered before the description is parsed. Probe already is, by the
  // constructor of Host.
  registerWidgets(h.runtime.registry());
  std::string error;
  // Both calls use the target "." and reach the Probe on the button's own object. The number goes
  // to takeInt and the string to takeText, so the argument's JSON type has to suit the operation.
  // A refused description gives a null pointer and fills error.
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
  // The description moves into the prefab, so desc is null from here on; the check for null has to
  // come before this line.
  PrefabDesc prefab{"Panel", "inline.json", std::move(desc)};
  // A null result means the copy could not be made. The log's last line is read only when the
  // assertion fails, so an empty log is not touched on success.
  GameObject* panel = h.runtime.instantiate(prefab, {}, Quat{});
  ASSERT_NE(panel, nullptr) << h.runtime.log().lines().back();
  // No frame is stepped between the click and the checks, so both operations must have run by the
  // time click() returns.
  panel->getComponent<Button>()->click();
  auto* probe = panel->getComponent<Probe>();
  EXPECT_EQ(probe->lastArg, 7);
  // The letters outside ASCII take several bytes each, so equality shows that the text passed
  // through parsing and binding byte for byte.
  EXPECT_EQ(probe->lastText, "Türkçe");
}

}  // namespace
}  // namespace qb::test
