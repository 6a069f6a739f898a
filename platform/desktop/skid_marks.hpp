#pragma once

// Skid marks: dark strips laid on the ground under a sliding tyre, kept in a ring so the oldest
// disappear first. CPU side only; EffectsRenderer draws them.

#include <map>
#include <vector>

#include "platform/core/math.hpp"

namespace qb {

struct SkidSegment {
  Vec3 a0, a1;  // the strip's edges where the segment starts
  Vec3 b0, b1;  // and where it ends
  float alpha = 0;
};

class SkidMarks {
 public:
  explicit SkidMarks(std::size_t maxSegments = 6000, float minStep = 0.2f)
      : max_(maxSegments), minStep_(minStep) {}

  // One tyre (by `track`) this frame: sliding or not, where it touches and the car's right axis.
  // A strip continues while the tyre keeps sliding and breaks when it stops.
  void track(int track, bool sliding, Vec3 contact, Vec3 right, float width, float alpha);
  void clear();
  const std::vector<SkidSegment>& segments() const { return segments_; }
  std::size_t ringStart() const { return next_; }

 private:
  struct Track {
    bool active = false;
    Vec3 edge0, edge1, centre;
  };
  std::size_t max_;
  float minStep_;
  std::vector<SkidSegment> segments_;
  std::size_t next_ = 0;  // where the next segment goes once the ring is full
  std::map<int, Track> tracks_;
};

}  // namespace qb
