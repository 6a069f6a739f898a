/*
 * Checks the order in which numbered cars are let onto the connectors of one crossing. Each test
 * looks its connectors up by name in a generated street grid, then plays requests and releases
 * against them. A refused request still keeps its car's place in line, so the order of the calls
 * matters.
 */
#include "platform/traffic/junction_grants.hpp"

#include <gtest/gtest.h>

#include "tests/traffic/lane_grid.hpp"

namespace qb::test {
namespace {

struct Crossing {
  LaneGraph graph = std::get<LaneGraph>(LaneGraph::build(gridLanes({})));
  // From "1_0" to "1_2" gives "J1_1:S1_0>1_1>S1_1>1_2". The two must be different neighbours of
  // (1, 1), as the lookup is dereferenced unchecked.
  int lane(const std::string& from, const std::string& to) const {
    return *graph.find("J1_1:" + streetName(from[0] - '0', from[2] - '0', 1, 1) + ">" +
                       streetName(1, 1, to[0] - '0', to[2] - '0'));
  }
};

TEST(JunctionGrants, FirstComeFirstServedAmongConflicts) {
  Crossing x;
  JunctionGrants grants(x.graph);
  const int north = x.lane("1_0", "1_2"), south = x.lane("1_2", "1_0");
  const int east = x.lane("0_1", "2_1"), west = x.lane("2_1", "0_1");

  EXPECT_TRUE(grants.request(1, north));
  EXPECT_TRUE(grants.request(2, south)) << "straight on both ways at once";
  EXPECT_TRUE(grants.request(4, north)) << "behind car 1 on its own connector";
  EXPECT_FALSE(grants.request(3, east)) << "across a granted connector";
  grants.release(1, north);
  EXPECT_FALSE(grants.request(3, east)) << "cars 2 and 4 still hold the way";
  grants.releaseAll(2);
  grants.releaseAll(4);
  // Car 3 asked first: the later crossings wait behind it, in the order they asked.
  EXPECT_FALSE(grants.request(5, north));
  EXPECT_FALSE(grants.request(6, west));
  EXPECT_TRUE(grants.request(3, east));
  // West does not conflict with the east connector car 3 now holds; the waiting car 5 alone keeps
  // it back.
  EXPECT_FALSE(grants.request(6, west)) << "car 5 asked before it";
  grants.releaseAll(3);
  EXPECT_TRUE(grants.request(5, north));
  EXPECT_FALSE(grants.request(6, west));
  // Car 5's grant; the refused car 6 is not counted.
  EXPECT_EQ(grants.heldCount(), 1);
}

TEST(JunctionGrants, ACarThatGoesLetsTheOthersThrough) {
  Crossing x;
  JunctionGrants grants(x.graph);
  const int north = x.lane("1_0", "1_2"), east = x.lane("0_1", "2_1");
  // Not a request, yet it blocks car 2 just as a granted one would.
  grants.take(1, north);  // it could not stop before the line
  EXPECT_FALSE(grants.request(2, east));
  grants.releaseAll(1);  // removed from the road
  EXPECT_TRUE(grants.request(2, east));
  EXPECT_TRUE(grants.holds(2, east));
}

}  // namespace
}  // namespace qb::test
