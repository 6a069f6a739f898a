#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/traffic/town.hpp"

namespace qb::test {
namespace {

TEST(LaneGraph, ALoopFromTheSceneFileIsAGraph) {
  Host host(fixtures("traffic"));
  registerTownComponents(host.runtime.registry());
  ASSERT_FALSE(host.runtime.loadSceneNow("Loop"));
  auto* lanes = host.runtime.find("Lanes")->getComponent<TrafficLanes>();
  const auto graph = lanes->graph();
  ASSERT_TRUE(graph);
  ASSERT_EQ(graph->size(), 7);
  const int south = *graph->find("South");
  EXPECT_EQ(graph->lane(south).next.size(), 2u);
  EXPECT_NEAR(graph->lane(south).speedLimit, 50 / 3.6f, 1e-4f);
  EXPECT_NEAR(graph->lane(*graph->find("West")).length, 100, 1e-3f);
  // The two connectors of J leave from one point, so they may not be granted together.
  EXPECT_TRUE(graph->conflict(*graph->find("J-straight"), *graph->find("J-short")));
  EXPECT_EQ(graph->junctionNames().size(), 1u);
  EXPECT_FLOAT_EQ(graph->lane(*graph->find("J-short")).weight, 0.5f);

  // Places on the lanes: along, across and the nearest lane that runs the same way.
  const Vec3 p = graph->pointAt(south, 50);
  EXPECT_NEAR(p.x, 50, 1e-4f);
  const LanePlace onSouth = graph->project(south, {120, 0, 3});
  EXPECT_NEAR(onSouth.s, 120, 1e-3f);
  EXPECT_NEAR(onSouth.offset, 3, 1e-3f);
  const auto east = graph->nearest({100, 0, 1}, {1, 0, 0}, 5, 0.5f);
  ASSERT_TRUE(east);
  EXPECT_EQ(east->lane, south);
  EXPECT_FALSE(graph->nearest({100, 0, 1}, {-1, 0, 0}, 5, 0.5f)) << "no lane runs west there";
}

// A wrong lane graph fails the load, naming the file, the object, the field and the lane.
TEST(LaneGraph, BadGraphsNameWhatIsWrong) {
  const struct {
    const char* scene;
    const char* file;
    const char* says;
  } cases[] = {
      {"NoSuccessor", "bad_no_successor.json", "lane 'A': successor 'B' does not exist"},
      {"ShortLane", "bad_short_lane.json", "lane 'A' needs at least 2 points, has 1"},
      {"FarSuccessor", "bad_far_successor.json",
       "lane 'A' ends 5.0 m from the start of its successor 'B'"},
      {"DeadEnd", "bad_dead_end.json", "lane 'B' leads nowhere"},
      {"TwiceNamed", "bad_twice_named.json", "lane 'A' is named twice"},
      {"UnknownKey", "bad_unknown_key.json", "lane 0 'A': unknown key 'nxt'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    Host host(fixtures("traffic"));
    registerTownComponents(host.runtime.registry());
    const auto error = host.runtime.loadSceneNow(c.scene);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(c.file), std::string::npos) << *error;
    EXPECT_NE(error->find("object 'Lanes'"), std::string::npos) << *error;
    EXPECT_NE(error->find("field 'TrafficLanes.lanes'"), std::string::npos) << *error;
    EXPECT_NE(error->find(c.says), std::string::npos) << *error;
  }
}

// The street grid's crossings: which connectors may be granted together.
TEST(LaneGraph, ConnectorsConflictWhenTheirPathsMeet) {
  const auto built = LaneGraph::build(gridLanes({}));
  ASSERT_TRUE(std::holds_alternative<LaneGraph>(built)) << std::get<std::string>(built);
  const LaneGraph& g = std::get<LaneGraph>(built);
  // Connectors of the middle crossing (1, 1), from the street arriving from (a) to the one
  // leaving towards (b).
  auto connector = [&](const std::string& from, const std::string& to) {
    const std::string in = streetName(from[0] - '0', from[2] - '0', 1, 1);
    const std::string out = streetName(1, 1, to[0] - '0', to[2] - '0');
    auto l = g.find("J1_1:" + in + ">" + out);
    EXPECT_TRUE(l) << in << " > " << out;
    return l.value_or(0);
  };
  const struct {
    const char* a[2];
    const char* b[2];
    bool conflict;
  } cases[] = {
      {{"1_0", "1_2"}, {"1_2", "1_0"}, false},  // straight on, both ways
      {{"1_0", "1_2"}, {"0_1", "2_1"}, true},   // crossing straights
      {{"1_0", "2_1"}, {"1_2", "0_1"}, false},  // right turns of opposite streets
      {{"1_0", "0_1"}, {"1_2", "1_0"}, true},   // a left turn across the oncoming straight
      {{"1_0", "2_1"}, {"0_1", "2_1"}, true},   // a right turn into the street a straight takes
      {{"1_0", "1_2"}, {"1_0", "2_1"}, true},   // two ways out of one lane share its mouth
  };
  for (const auto& c : cases) {
    const int a = connector(c.a[0], c.a[1]), b = connector(c.b[0], c.b[1]);
    EXPECT_EQ(g.conflict(a, b), c.conflict) << g.lane(a).name << " / " << g.lane(b).name;
    EXPECT_EQ(g.conflict(b, a), c.conflict);
  }
}

}  // namespace
}  // namespace qb::test
