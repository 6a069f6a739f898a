#pragma once

// Chooses what the 3D view looks through each frame: the orbit camera around the player car in
// customisation mode, the chase camera behind a player car that is being driven, else the
// scene's first live Camera (which game logic may move).

#include "platform/core/math.hpp"
#include "platform/desktop/cameras.hpp"

namespace qb {

class Runtime;

struct DirectedView {
  CameraView view;
  Color clearColor{0.53f, 0.70f, 0.88f, 1};
  enum class Kind { Scene, Chase, Orbit, Fallback } kind = Kind::Fallback;
};

class CameraDirector {
 public:
  CameraDirector(ChaseCameraParams chase = {}, OrbitCameraParams orbit = {})
      : chase_(chase), orbit_(orbit) {}
  // `dragDegrees`: the mouse's horizontal drag this frame (turns the orbit camera).
  DirectedView update(Runtime& runtime, float dt, float dragDegrees);
  void reset() { chase_.reset(); }

 private:
  ChaseCamera chase_;
  OrbitCamera orbit_;
};

}  // namespace qb
