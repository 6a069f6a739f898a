#pragma once

// A street grid as lanes: nx by nz blocks of `block` metres, two-way streets (one lane each way,
// driving on the right, lane centres 3.5 m apart), and at every crossing connectors for straight
// on, left and right turns. The tests' town and the benchmark's city.

#include <cmath>
#include <string>
#include <vector>

#include "platform/traffic/lane_graph.hpp"

namespace qb::test {

struct GridPlan {
  int nx = 2, nz = 2;       // blocks
  float block = 120;        // m between crossings
  float laneOffset = 1.75;  // m from the street's middle to a lane's centre
  float mouth = 8;          // m from a crossing's centre to where its connectors start
  float streetLimit = 50, straightLimit = 40, leftLimit = 20, rightLimit = 15;  // km/h
};

inline std::string nodeName(int i, int j) { return std::to_string(i) + "_" + std::to_string(j); }
// The street lane from crossing (i, j) to its neighbour (k, l).
inline std::string streetName(int i, int j, int k, int l) {
  return "S" + nodeName(i, j) + ">" + nodeName(k, l);
}

inline std::vector<LaneDesc> gridLanes(const GridPlan& g) {
  std::vector<LaneDesc> lanes;
  auto at = [&](int i, int j) { return Vec3{i * g.block, 0, j * g.block}; };
  auto inside = [&](int i, int j) { return i >= 0 && j >= 0 && i <= g.nx && j <= g.nz; };
  const int dirs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  auto right = [](Vec3 d) { return Vec3{d.z, 0, -d.x}; };
  // Where a street lane from a crossing in direction d starts, and where one arriving ends.
  auto leaving = [&](int i, int j, Vec3 d) {
    return at(i, j) + d * g.mouth + right(d) * g.laneOffset;
  };
  auto arriving = [&](int i, int j, Vec3 d) {
    return at(i, j) - d * g.mouth + right(d) * g.laneOffset;
  };
  for (int i = 0; i <= g.nx; ++i)
    for (int j = 0; j <= g.nz; ++j)
      for (const auto& dd : dirs) {
        const int k = i + dd[0], l = j + dd[1];
        if (!inside(k, l)) continue;
        const Vec3 d{float(dd[0]), 0, float(dd[1])};
        LaneDesc street;
        street.name = streetName(i, j, k, l);
        street.points = {leaving(i, j, d), arriving(k, l, d)};
        street.speedLimit = g.streetLimit;
        // At (k, l): every way on but back.
        for (const auto& od : dirs) {
          const int m = k + od[0], n = l + od[1];
          if (!inside(m, n) || (od[0] == -dd[0] && od[1] == -dd[1])) continue;
          const Vec3 e{float(od[0]), 0, float(od[1])};
          LaneDesc c;
          c.name = "J" + nodeName(k, l) + ":" + street.name + ">" + streetName(k, l, m, n);
          c.junction = "J" + nodeName(k, l);
          const Vec3 p0 = arriving(k, l, d), p2 = leaving(k, l, e);
          const float turn = d.x * e.z - d.z * e.x;  // + left, - right (y up, x right, z fwd)
          if (std::fabs(turn) < 0.5f) {
            c.points = {p0, (p0 + p2) * 0.5f, p2};
            c.speedLimit = g.straightLimit;
          } else {
            // A quarter curve: a quadratic Bezier through the corner of the two lane lines.
            const Vec3 corner = p0 + d * ((p2 - p0).x * d.x + (p2 - p0).z * d.z);
            for (int t = 0; t <= 6; ++t) {
              const float u = t / 6.0f;
              c.points.push_back(p0 * ((1 - u) * (1 - u)) + corner * (2 * u * (1 - u)) +
                                 p2 * (u * u));
            }
            c.speedLimit = turn > 0 ? g.leftLimit : g.rightLimit;
          }
          c.next = {streetName(k, l, m, n)};
          street.next.push_back(c.name);
          lanes.push_back(c);
        }
        lanes.push_back(street);
      }
  return lanes;
}

}  // namespace qb::test
