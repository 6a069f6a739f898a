#pragma once

// The lanes traffic drives on: one-way centre lines (polylines) with a speed limit, joined end to
// start at junctions. A car's place on the graph is (lane, distance along it). Value code: no
// engine, no physics.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/math.hpp"

namespace qb {

// A lane as a scene file writes it.
struct LaneDesc {
  std::string name;
  std::vector<Vec3> points;       // centre line in driving order, world metres
  float speedLimit = 50;          // km/h
  std::vector<std::string> next;  // lanes a car may take at this lane's end
  std::string junction;           // set on the connectors inside a junction
  float weight = 1;               // how often cars pick this lane among its siblings
};

struct Lane {
  std::string name;
  std::vector<Vec3> points;
  std::vector<float> at;  // m along the lane to each point; at.back() is the length
  float length = 0;       // m
  float speedLimit = 0;   // m/s
  float weight = 1;
  std::vector<int> next;
  int junction = -1;           // index into LaneGraph::junctionNames(), or -1 outside junctions
  std::vector<int> conflicts;  // connectors of the same junction that come too close to this one
};

// Where a point lies relative to one lane.
struct LanePlace {
  int lane = -1;
  float s = 0;       // m along the lane
  float offset = 0;  // m from the centre line, in the ground plane
};

class LaneGraph {
 public:
  // Two connectors of one junction conflict when a car on one could touch a car on the other
  // (a car's outline, with a margin, swept along each): a car needs the junction to grant its
  // connector before it enters, and conflicting connectors are never granted together.
  // A lane's end and its successor's start may be this far apart (m).
  static constexpr float kJoinTolerance = 1.0f;

  // Checks and builds a graph; an error text names the lane and what is wrong with it.
  static std::variant<LaneGraph, std::string> build(const std::vector<LaneDesc>& lanes);

  const std::vector<Lane>& lanes() const { return lanes_; }
  const Lane& lane(int i) const { return lanes_[static_cast<std::size_t>(i)]; }
  int size() const { return static_cast<int>(lanes_.size()); }
  std::optional<int> find(const std::string& name) const;
  const std::vector<std::string>& junctionNames() const { return junctions_; }
  bool conflict(int a, int b) const;
  float totalLength() const { return totalLength_; }

  // The point and the unit driving direction (ground plane) at s metres along a lane; s is
  // clamped to the lane.
  Vec3 pointAt(int lane, float s) const;
  Vec3 directionAt(int lane, float s) const;
  // The closest point of one lane to p (ground-plane distance).
  LanePlace project(int lane, Vec3 p) const;
  // The same, searching only the segments within `window` metres of `nearS` (a car's last place).
  LanePlace projectNear(int lane, Vec3 p, float nearS, float window) const;
  // The closest lane within maxOffset metres of p whose direction there is within the angle of
  // acos(minAlign) of `heading` (a unit ground-plane vector); ties go to the lower lane index.
  std::optional<LanePlace> nearest(Vec3 p, Vec3 heading, float maxOffset, float minAlign) const;
  // Lanes whose centre line comes within `radius` of p (ground plane), in index order.
  std::vector<int> lanesNear(Vec3 p, float radius) const;

 private:
  struct SegmentRef {
    int lane = 0;
    int segment = 0;  // from points[segment] to points[segment + 1]
  };
  using CellKey = std::int64_t;
  static constexpr float kCell = 32.0f;  // m, edge of the index squares
  static CellKey key(int cx, int cz);
  void index();
  LanePlace projectRange(int lane, Vec3 p, std::size_t first, std::size_t last) const;

  std::vector<Lane> lanes_;
  std::vector<std::string> junctions_;
  std::unordered_map<std::string, int> byName_;
  std::unordered_map<CellKey, std::vector<SegmentRef>> cells_;  // kCell m squares
  float totalLength_ = 0;
};

}  // namespace qb
