/*
 * Swaps the local transforms of tracked objects for blended ones and back. The expected cycle is
 * beforeStep, the logic step, apply, drawing, restore; while applied_ is set, the exact pose lives
 * only in each entry's current.
 */
#include "platform/engine/interpolated_poses.hpp"

#include <algorithm>
#include <memory>

#include "platform/engine/runtime.hpp"

namespace qb {

void InterpolatedPoses::track(GameObject& object) {
  for (const Entry& e : entries_)
    if (e.object.get() == &object) return;
  // Current starts as the pose now, so a restore before the next apply puts back a sensible value.
  entries_.push_back({object.handle(), object.local(), object.local(), false});
}

void InterpolatedPoses::untrack(GameObject& object) {
  // The object may be showing a blend, and restore will no longer reach it once its entry is gone.
  if (applied_)
    for (Entry& e : entries_)
      if (e.object.get() == &object) object.setLocal(e.current);
  std::erase_if(entries_, [&](const Entry& e) { return e.object.get() == &object; });
}

void InterpolatedPoses::beforeStep() {
  std::erase_if(entries_, [](const Entry& e) { return !e.object; });
  for (Entry& e : entries_) {
    // Takes the local pose as it stands, so restore must have run, or a blend would be recorded as
    // the previous pose.
    e.previous = e.object->local();
    e.hasPrevious = true;
  }
}

void InterpolatedPoses::apply(float alpha) {
  // Without this, a second apply would save the blend as the exact pose.
  if (applied_) restore();
  for (Entry& e : entries_) {
    GameObject* o = e.object.get();
    if (!o) continue;
    e.current = o->local();
    if (e.hasPrevious) o->setLocal(blend(e.previous, e.current, alpha));
  }
  applied_ = true;
}

void InterpolatedPoses::restore() {
  if (!applied_) return;
  for (Entry& e : entries_)
    if (GameObject* o = e.object.get()) o->setLocal(e.current);
  applied_ = false;
}

Transform InterpolatedPoses::blend(const Transform& previous, const Transform& current,
                                   float alpha) {
  const float t = std::clamp(alpha, 0.0f, 1.0f);
  Transform out;
  // From x = 2 to x = 4 with alpha 0.25 this gives 2.5.
  out.position = previous.position + (current.position - previous.position) * t;
  out.rotation = slerp(previous.rotation, current.rotation, t);
  out.scale = previous.scale + (current.scale - previous.scale) * t;
  return out;
}

InterpolatedPoses& interpolatedPoses(Runtime& runtime) {
  if (auto* poses = runtime.services().find<InterpolatedPoses>()) return *poses;
  return runtime.services().provide(std::make_unique<InterpolatedPoses>());
}

}  // namespace qb
