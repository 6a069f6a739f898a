#include "platform/desktop/skid_marks.hpp"

namespace qb {

void SkidMarks::track(int id, bool sliding, Vec3 contact, Vec3 right, float width, float alpha) {
  Track& t = tracks_[id];
  if (!sliding) {
    t.active = false;
    return;
  }
  // Just above the ground so the strip does not fight with it for depth.
  const Vec3 c = contact + Vec3{0, 0.02f, 0};
  Vec3 side{right.x, 0, right.z};
  side = side.normalized() * (0.5f * width);
  if (!t.active) {
    t = {true, c - side, c + side, c};
    return;
  }
  if (distance(t.centre, c) < minStep_) return;
  if (distance(t.centre, c) > 5.0f) {  // a jump (reset, teleport): start a new strip
    t = {true, c - side, c + side, c};
    return;
  }
  SkidSegment s{t.edge0, t.edge1, c - side, c + side, alpha};
  if (segments_.size() < max_) {
    segments_.push_back(s);
  } else {
    segments_[next_] = s;
    next_ = (next_ + 1) % max_;
  }
  t.edge0 = s.b0;
  t.edge1 = s.b1;
  t.centre = c;
}

void SkidMarks::clear() {
  segments_.clear();
  tracks_.clear();
  next_ = 0;
}

}  // namespace qb
