/*
 * Builds a lane graph from descriptions, stopping with a message at the first fault, and answers
 * questions about places on it. The lanes are made first, so that successor names can be resolved
 * in a second pass; then connectors sharing a junction are tested for conflicts by moving car
 * outlines along them, and last the segments are entered in a grid. A place is a lane and a
 * distance s along it, measured in the x-z plane without height. The searches by position read the
 * grid, so they must compute cells exactly as index does.
 */
#include "platform/traffic/lane_graph.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace qb {

namespace {

constexpr float kKmh = 1.0f / 3.6f;

float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

std::string meters(float m) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", m);
  return buf;
}

// Closest point of segment ab to p in the ground plane: the share t along it.
float closestShare(Vec3 a, Vec3 b, Vec3 p) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float len2 = dx * dx + dz * dz;
  // Equal end points would lead to a division by zero; a stands for the whole segment.
  if (len2 <= 0) return 0;
  return std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0f, 1.0f);
}

// Least ground-plane distance between two segments (they cross: 0).
float segmentDistance(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  // The sign tells on which side of the line through p and q the point r lies; 0 means on it.
  auto side = [](Vec3 p, Vec3 q, Vec3 r) {
    return (q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x);
  };
  const float d1 = side(a, b, c), d2 = side(a, b, d), d3 = side(c, d, a), d4 = side(c, d, b);
  // Segments cross when each has the other's ends on opposite sides. Segments that merely touch or
  // lie in one line have a zero here and fall through to the end-point distances.
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
    return 0;
  auto toSeg = [](Vec3 p, Vec3 q, Vec3 r) {
    const float t = closestShare(q, r, p);
    return flatDistance(p, q + (r - q) * t);
  };
  // For segments that do not cross, the least distance is found at one of the four ends.
  return std::min({toSeg(a, c, d), toSeg(b, c, d), toSeg(c, a, b), toSeg(d, a, b)});
}

float laneDistance(const Lane& a, const Lane& b) {
  float best = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i + 1 < a.points.size(); ++i)
    for (std::size_t j = 0; j + 1 < b.points.size(); ++j)
      best = std::min(best,
                      segmentDistance(a.points[i], a.points[i + 1], b.points[j], b.points[j + 1]));
  return best;
}

// A car's outline on the ground (m): half its width and length, a margin all round, and more on
// a bending lane, where a car drifts off the centre line a little.
constexpr float kHalfWidth = 0.9f, kHalfLength = 2.3f;
// The bend margin is added to the other one: half the width is 1.2 m on a straight lane and 1.8 m
// on a bending one.
constexpr float kMargin = 0.3f, kBendMargin = 0.6f;
constexpr float kSampleStep = 0.5f;  // m between the places a car's outline is tested at

struct Outline {
  Vec3 c, f;     // centre, unit heading
  float hw, hl;  // half width and half length with the margins
  float r;       // radius of the circle round it
};

// Compares the first segment with the last. A lane of two points has just one segment, so its
// cosine is 1 and it counts as straight. Neither length can be zero, since build refuses points
// closer than 5 cm.
bool bends(const Lane& l) {
  const Vec3 a = l.points[1] - l.points[0];
  const Vec3 b = l.points.back() - l.points[l.points.size() - 2];
  const float cosine = (a.x * b.x + a.z * b.z) / (std::hypot(a.x, a.z) * std::hypot(b.x, b.z));
  return cosine < 0.94f;  // more than 20 degrees
}

std::vector<Outline> sweep(const LaneGraph& g, int lane) {
  const Lane& l = g.lane(lane);
  const float m = kMargin + (bends(l) ? kBendMargin : 0);
  std::vector<Outline> out;
  // The end test follows the push, so the end of the lane is sampled too. With a length of 1.2 m,
  // s takes 0, 0.5, 1.0 and 1.5, and pointAt pulls the last back to 1.2.
  for (float s = 0;; s += kSampleStep) {
    out.push_back({g.pointAt(lane, s), g.directionAt(lane, s), kHalfWidth + m, kHalfLength + m,
                   std::hypot(kHalfWidth + m, kHalfLength + m)});
    if (s >= l.length) break;
  }
  return out;
}

// Two rectangles are apart exactly when their shadows on one of their four side directions are
// apart, so one separating axis is enough to rule out an overlap.
bool overlap(const Outline& a, const Outline& b) {
  const Vec3 d = b.c - a.c;
  const Vec3 ar{a.f.z, 0, -a.f.x}, br{b.f.z, 0, -b.f.x};
  auto apart = [&](Vec3 axis) {
    // Half the length of the rectangle's shadow on the axis. Two straight-lane outlines side by
    // side reach 1.2 + 1.2 = 2.4 m across, so with centres 2.3 m apart they overlap.
    auto reach = [&](const Outline& o, Vec3 r) {
      return o.hl * std::fabs(dot(o.f, axis)) + o.hw * std::fabs(dot(r, axis));
    };
    return std::fabs(dot(d, axis)) > reach(a, ar) + reach(b, br);
  };
  return !(apart(a.f) || apart(ar) || apart(b.f) || apart(br));
}

// Whether a car on one lane could touch a car on the other.
bool touch(const std::vector<Outline>& a, const std::vector<Outline>& b) {
  for (const Outline& x : a)
    for (const Outline& y : b) {
      // Outlines whose circles are apart cannot overlap.
      const float reach = x.r + y.r, dx = x.c.x - y.c.x, dz = x.c.z - y.c.z;
      if (dx * dx + dz * dz < reach * reach && overlap(x, y)) return true;
    }
  return false;
}

}  // namespace

std::variant<LaneGraph, std::string> LaneGraph::build(const std::vector<LaneDesc>& descs) {
  LaneGraph g;
  if (descs.empty()) return std::string("the lane graph has no lanes");
  std::unordered_map<std::string, int> junctionIndex;  // junction name -> its number
  for (const LaneDesc& d : descs) {
    const std::string what = "lane '" + d.name + "'";
    if (d.name.empty()) return "lane " + std::to_string(g.lanes_.size()) + " has no name";
    if (g.byName_.count(d.name)) return what + " is named twice";
    if (d.points.size() < 2)
      return what + " needs at least 2 points, has " + std::to_string(d.points.size());
    // Written as a negation so that NaN is refused as well; a test for <= 0 would let it through.
    if (!(d.speedLimit > 0)) return what + ": speedLimit must be above 0 km/h";
    if (!(d.weight > 0)) return what + ": weight must be above 0";
    Lane lane;
    lane.name = d.name;
    lane.points = d.points;
    lane.speedLimit = d.speedLimit * kKmh;
    lane.weight = d.weight;
    // Holds the distance from the start to each point: points at (0,0), (3,0) and (3,4) give 0, 3
    // and 7.
    lane.at.push_back(0);
    for (std::size_t i = 1; i < d.points.size(); ++i) {
      const float step = flatDistance(d.points[i - 1], d.points[i]);
      // Keeps the steps away from zero, because pointAt divides by them. Points that differ only
      // in height count as the same place.
      if (step < 0.05f)
        return what + ": points " + std::to_string(i - 1) + " and " + std::to_string(i) +
               " are the same place";
      lane.at.push_back(lane.at.back() + step);
    }
    lane.length = lane.at.back();
    if (!d.junction.empty()) {
      // emplace leaves a known name alone, and a new one gets the position at which it is then
      // appended to junctions_, so number and position agree.
      auto [it, added] = junctionIndex.emplace(d.junction, static_cast<int>(g.junctions_.size()));
      lane.junction = it->second;
      if (added) g.junctions_.push_back(d.junction);
    }
    g.byName_[d.name] = static_cast<int>(g.lanes_.size());
    g.totalLength_ += lane.length;
    g.lanes_.push_back(std::move(lane));
  }
  // A successor may be described after the lane that names it, so this pass waits until all names
  // are known. lanes_ no longer grows here, which keeps the references into it valid.
  for (std::size_t i = 0; i < descs.size(); ++i) {
    const LaneDesc& d = descs[i];
    Lane& lane = g.lanes_[i];
    const std::string what = "lane '" + d.name + "'";
    if (d.next.empty()) return what + " leads nowhere: give it at least one lane in 'next'";
    for (const std::string& n : d.next) {
      auto it = g.byName_.find(n);
      if (it == g.byName_.end()) return what + ": successor '" + n + "' does not exist";
      const Lane& succ = g.lanes_[static_cast<std::size_t>(it->second)];
      const float gap = flatDistance(lane.points.back(), succ.points.front());
      if (gap > kJoinTolerance)
        return what + " ends " + meters(gap) + " m from the start of its successor '" + n + "'";
      if (std::find(lane.next.begin(), lane.next.end(), it->second) != lane.next.end())
        return what + ": successor '" + n + "' is listed twice";
      lane.next.push_back(it->second);
    }
  }
  // Connectors of one junction conflict where cars on them could touch; a lane never conflicts
  // with itself (its cars follow one another).
  std::vector<std::vector<Outline>> outlines(g.lanes_.size());
  // Each connector is swept once and its outlines serve for all its pairs. Other lanes keep an
  // empty entry, so the vector can be indexed by lane number.
  for (std::size_t a = 0; a < g.lanes_.size(); ++a)
    if (g.lanes_[a].junction >= 0) outlines[a] = sweep(g, static_cast<int>(a));
  const float far = 2 * (std::hypot(kHalfWidth, kHalfLength) + kMargin + kBendMargin);
  // The connectors of each junction, in lane order.
  std::vector<std::vector<std::size_t>> byJunction(g.junctions_.size());
  for (std::size_t a = 0; a < g.lanes_.size(); ++a)
    if (g.lanes_[a].junction >= 0)
      byJunction[static_cast<std::size_t>(g.lanes_[a].junction)].push_back(a);
  for (const std::vector<std::size_t>& connectors : byJunction) {
    for (std::size_t i = 0; i < connectors.size(); ++i) {
      const std::size_t a = connectors[i];
      for (std::size_t j = i + 1; j < connectors.size(); ++j) {
        const std::size_t b = connectors[j];
        if (laneDistance(g.lanes_[a], g.lanes_[b]) > far) continue;
        if (touch(outlines[a], outlines[b])) {
          // Each pair is visited once, so the conflict is entered on both sides.
          g.lanes_[a].conflicts.push_back(static_cast<int>(b));
          g.lanes_[b].conflicts.push_back(static_cast<int>(a));
        }
      }
    }
  }
  // conflict uses a binary search, which needs sorted lists.
  for (Lane& lane : g.lanes_) std::sort(lane.conflicts.begin(), lane.conflicts.end());
  g.index();
  return g;
}

std::optional<int> LaneGraph::find(const std::string& name) const {
  auto it = byName_.find(name);
  if (it == byName_.end()) return std::nullopt;
  return it->second;
}

bool LaneGraph::conflict(int a, int b) const {
  const auto& c = lane(a).conflicts;
  return std::binary_search(c.begin(), c.end(), b);
}

LaneGraph::CellKey LaneGraph::key(int cx, int cz) {
  // x fills the upper 32 bits and z the lower. Without the unsigned cast a negative cz would be
  // sign-extended and flip the bits of x.
  return (static_cast<std::int64_t>(cx) << 32) ^ static_cast<std::uint32_t>(cz);
}

void LaneGraph::index() {
  for (int l = 0; l < size(); ++l) {
    const Lane& lane = this->lane(l);
    for (std::size_t i = 0; i + 1 < lane.points.size(); ++i) {
      const Vec3 a = lane.points[i], b = lane.points[i + 1];
      // floor is needed for negative coordinates: truncation would put both sides of zero into
      // cell 0.
      const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) / kCell));
      const int x1 = static_cast<int>(std::floor(std::max(a.x, b.x) / kCell));
      const int z0 = static_cast<int>(std::floor(std::min(a.z, b.z) / kCell));
      const int z1 = static_cast<int>(std::floor(std::max(a.z, b.z) / kCell));
      for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) cells_[key(x, z)].push_back({l, static_cast<int>(i)});
    }
  }
}

Vec3 LaneGraph::pointAt(int l, float s) const {
  const Lane& lane = this->lane(l);
  s = std::clamp(s, 0.0f, lane.length);
  // Finds the first point beyond s; the one before it starts the segment. With distances 0, 3 and
  // 7, s = 5 gives i = 1 and t = (5 - 3) / 4 = 0.5.
  auto it = std::upper_bound(lane.at.begin(), lane.at.end(), s);
  std::size_t i = it == lane.at.begin() ? 0 : static_cast<std::size_t>(it - lane.at.begin()) - 1;
  // At s = length there is no point beyond, so i is the last point, which starts no segment.
  if (i + 1 >= lane.points.size()) return lane.points.back();
  const float t = (s - lane.at[i]) / (lane.at[i + 1] - lane.at[i]);
  return lane.points[i] + (lane.points[i + 1] - lane.points[i]) * t;
}

Vec3 LaneGraph::directionAt(int l, float s) const {
  const Lane& lane = this->lane(l);
  s = std::clamp(s, 0.0f, lane.length);
  auto it = std::upper_bound(lane.at.begin(), lane.at.end(), s);
  std::size_t i = it == lane.at.begin() ? 0 : static_cast<std::size_t>(it - lane.at.begin()) - 1;
  // At the end of the lane this steps back to the last segment, so that the end has a heading too.
  // At an inner point the heading is that of the segment starting there.
  i = std::min(i, lane.points.size() - 2);
  const Vec3 d = lane.points[i + 1] - lane.points[i];
  return Vec3{d.x, 0, d.z}.normalized();
}

// Tries the segments from first up to but not including last. Of equally near ones the first is
// kept; an empty range leaves the offset at the largest float.
LanePlace LaneGraph::projectRange(int l, Vec3 p, std::size_t first, std::size_t last) const {
  const Lane& lane = this->lane(l);
  LanePlace best{l, 0, std::numeric_limits<float>::max()};
  for (std::size_t i = first; i < last && i + 1 < lane.points.size(); ++i) {
    const float t = closestShare(lane.points[i], lane.points[i + 1], p);
    const Vec3 q = lane.points[i] + (lane.points[i + 1] - lane.points[i]) * t;
    const float d = flatDistance(p, q);
    if (d < best.offset) best = {l, lane.at[i] + (lane.at[i + 1] - lane.at[i]) * t, d};
  }
  return best;
}

LanePlace LaneGraph::project(int l, Vec3 p) const {
  return projectRange(l, p, 0, lane(l).points.size());
}

// Limits the search to segments around nearS, so a lane that passes p twice gives the pass near
// nearS. With distances 0, 3, 7 and 12, nearS 5 and window 1, first is 1 and last is 3: the
// segment from 3 to 7 and one more. If nearS - window is at or past the lane's end, no segment is
// tried.
LanePlace LaneGraph::projectNear(int l, Vec3 p, float nearS, float window) const {
  const Lane& lane = this->lane(l);
  auto lo = std::upper_bound(lane.at.begin(), lane.at.end(), nearS - window);
  auto hi = std::upper_bound(lane.at.begin(), lane.at.end(), nearS + window);
  const std::size_t first =
      lo == lane.at.begin() ? 0 : static_cast<std::size_t>(lo - lane.at.begin()) - 1;
  const std::size_t last = static_cast<std::size_t>(hi - lane.at.begin()) + 1;
  return projectRange(l, p, first, last);
}

std::optional<LanePlace> LaneGraph::nearest(Vec3 p, Vec3 heading, float maxOffset,
                                            float minAlign) const {
  std::optional<LanePlace> best;
  // The cells cover a square round p, and a segment within maxOffset has a bounding box that meets
  // it.
  const int x0 = static_cast<int>(std::floor((p.x - maxOffset) / kCell));
  const int x1 = static_cast<int>(std::floor((p.x + maxOffset) / kCell));
  const int z0 = static_cast<int>(std::floor((p.z - maxOffset) / kCell));
  const int z1 = static_cast<int>(std::floor((p.z + maxOffset) / kCell));
  for (int x = x0; x <= x1; ++x)
    for (int z = z0; z <= z1; ++z) {
      auto it = cells_.find(key(x, z));
      if (it == cells_.end()) continue;
      for (const SegmentRef& ref : it->second) {
        const LanePlace place = projectRange(ref.lane, p, static_cast<std::size_t>(ref.segment),
                                             static_cast<std::size_t>(ref.segment) + 1);
        if (place.offset > maxOffset) continue;
        const Vec3 dir = directionAt(ref.lane, place.s);
        // dir has unit length, so with a unit heading this product is the cosine of the angle
        // between them, and minAlign is its lower bound.
        if (dir.x * heading.x + dir.z * heading.z < minAlign) continue;
        // Equal offsets, as where two lanes share an end point, go to the lower lane number, so
        // the order of the cells does not matter.
        if (!best || place.offset < best->offset ||
            (place.offset == best->offset && ref.lane < best->lane))
          best = place;
      }
    }
  return best;
}

std::vector<int> LaneGraph::lanesNear(Vec3 p, float radius) const {
  std::vector<int> found;
  std::vector<char> seen(lanes_.size(), 0);  // per lane: already found
  const int x0 = static_cast<int>(std::floor((p.x - radius) / kCell));
  const int x1 = static_cast<int>(std::floor((p.x + radius) / kCell));
  const int z0 = static_cast<int>(std::floor((p.z - radius) / kCell));
  const int z1 = static_cast<int>(std::floor((p.z + radius) / kCell));
  for (int x = x0; x <= x1; ++x)
    for (int z = z0; z <= z1; ++z) {
      auto it = cells_.find(key(x, z));
      if (it == cells_.end()) continue;
      for (const SegmentRef& ref : it->second) {
        if (seen[static_cast<std::size_t>(ref.lane)]) continue;
        const Lane& lane = this->lane(ref.lane);
        const Vec3 a = lane.points[static_cast<std::size_t>(ref.segment)];
        const Vec3 b = lane.points[static_cast<std::size_t>(ref.segment) + 1];
        const float t = closestShare(a, b, p);
        if (flatDistance(p, a + (b - a) * t) <= radius) {
          // A lane is marked only once a segment is within reach; after a miss its other segments
          // must still be tried.
          seen[static_cast<std::size_t>(ref.lane)] = 1;
          found.push_back(ref.lane);
        }
      }
    }
  // Lanes are found in the order of the cells; sorting makes the result independent of it.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace qb
