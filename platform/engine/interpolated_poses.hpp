#pragma once

// Drawing between two logic steps: objects that move in every step (the cars) are drawn at a
// blend of their pose before and after the last step, so motion looks smooth at any drawn frame
// rate. The frame loop records the poses before each step and, around the drawing, moves the
// objects to the blend and back; what draws (renderer, cameras, effects, audio) sees the blend,
// and children of a moving object follow it.

#include <vector>

#include "platform/engine/game_object.hpp"

namespace qb {

class Runtime;

class InterpolatedPoses {
 public:
  // Objects that move in logic steps; an object is tracked once however often it is named, and
  // is dropped when destroyed.
  void track(GameObject& object);
  void untrack(GameObject& object);
  std::size_t tracked() const { return entries_.size(); }

  // Before each logic step: the pose every tracked object has now becomes its previous pose.
  void beforeStep();
  // Before drawing: every tracked object takes the blend of its previous pose and its pose now,
  // `alpha` 0 the previous, 1 the current. An object tracked since the last step stays put.
  void apply(float alpha);
  // After drawing: every object gets back its exact pose of the last step.
  void restore();

  // The blend of two placements: positions and scales linearly, rotations along the shorter arc.
  static Transform blend(const Transform& previous, const Transform& current, float alpha);

 private:
  struct Entry {
    Handle<GameObject> object;
    Transform previous, current;
    bool hasPrevious = false;
  };
  std::vector<Entry> entries_;
  bool applied_ = false;
};

// The runtime's poses service, created on first use.
InterpolatedPoses& interpolatedPoses(Runtime& runtime);

}  // namespace qb
