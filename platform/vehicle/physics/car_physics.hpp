#pragma once

// One car: a Bullet rigid body chassis on four wheel rays with our own suspension, tyre model,
// engine, gearbox and aids. Created and stepped by PhysicsWorld.
//
// Frame: y up, z forward, x right. position() is the point on the ground under the centre of
// mass when the car is at rest; the rigid body itself sits at the centre of mass.

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/vehicle/physics/car_input.hpp"
#include "platform/vehicle/physics/car_params.hpp"
#include "platform/vehicle/physics/driving_aids.hpp"
#include "platform/vehicle/physics/gearbox.hpp"

class btDiscreteDynamicsWorld;
class btRigidBody;
class btCompoundShape;
class btBoxShape;
class btCollisionObject;

namespace qb {

namespace phys {
class StaticColliders;
}

class CarPhysics {
 public:
  // Called by the world at the start of every step; its result becomes the input.
  using Controller = std::function<CarInput(const CarPhysics&, float dt)>;
  // Called by the world at the end of every step with the car's new state (telemetry).
  using StepObserver = std::function<void(const CarPhysics&, float dt)>;

  // Wheel rays meet only `statics`, the world's static scenery.
  CarPhysics(btDiscreteDynamicsWorld& world, const phys::StaticColliders& statics, int id,
             const CarParams& params, Vec3 position, Quat rotation);
  ~CarPhysics();
  CarPhysics(const CarPhysics&) = delete;
  CarPhysics& operator=(const CarPhysics&) = delete;

  int id() const { return id_; }
  // What other cars' collision events name this car by.
  void setTag(std::string tag) { tag_ = std::move(tag); }
  const std::string& tag() const { return tag_; }
  const CarParams& params() const { return params_; }
  // Replaces the handling values (tuning); the car keeps its place and motion.
  void setParams(const CarParams& params);

  void setInput(const CarInput& input) { input_ = input; }
  const CarInput& input() const { return input_; }
  void setController(Controller controller) { controller_ = std::move(controller); }
  void setStepObserver(StepObserver observer) { observer_ = std::move(observer); }
  void setAids(const Aids& aids) { aids_ = aids; }
  const Aids& aids() const { return aids_; }
  void setAutomaticGearbox(bool on) { gearbox_.setAutomatic(on); }
  bool automaticGearbox() const { return gearbox_.automatic(); }
  // Semi-automatic lever: +1 forward, -1 reverse.
  void setDirection(int direction) { gearbox_.setDirection(direction); }
  int direction() const { return gearbox_.direction(); }

  float speedKmh() const;
  float forwardSpeed() const;  // m/s along the heading, negative reversing
  float lateralSpeed() const;  // m/s to the car's right
  float rpm() const { return rpm_; }
  int gear() const { return enabled_ ? gearbox_.gear() : 0; }
  float bodySlipAngle() const { return bodySlip_; }  // rad, + when the velocity points right
  float yawRate() const;                             // rad/s, + turning right
  float steerAngle() const { return steerAngle_; }   // rad at the road wheels after aids
  // The road wheel angle (rad) a steering input (-1..1) gives in the car's present motion, before
  // the steering assistance and damage, and the input that gives an angle (clamped to -1..1).
  float roadWheelAngleFor(float steerInput) const;
  float steerInputFor(float roadWheelAngle) const;
  bool isDrifting() const { return drifting_; }
  const WheelState& wheel(int i) const { return wheels_[i]; }
  std::span<const WheelState, kWheelCount> wheels() const { return wheels_; }
  int groundedWheels() const;

  Vec3 position() const;
  Quat rotation() const;
  Vec3 centerOfMass() const;
  Vec3 forward() const;
  Vec3 right() const;
  Vec3 up() const;
  // Where the car is drawn: position() and rotation() after the latest step, after the step
  // before it, and between them (alpha 0 the step before, 1 the latest; for drawing a frame
  // that falls between steps, alpha is PhysicsWorld::interpolation()).
  struct Pose {
    Vec3 position{};
    Quat rotation{};
  };
  Pose pose() const { return {position(), rotation()}; }
  Pose previousPose() const { return previous_; }
  Pose interpolatedPose(float alpha) const;

  Vec3 linearVelocity() const;
  Vec3 angularVelocity() const;

  // 0..1, rises with hard hits; costs torque and pulls the steering.
  float damage() const { return damage_; }
  void repair() { damage_ = 0; }

  // Upright where it stands, a little above the ground, heading kept, motion stopped.
  void resetUpright();
  void teleport(Vec3 position, Quat rotation);
  // Puts the car somewhere else as it is: heading, speed and yaw kept (a rescue after a fall),
  // but level and no longer falling or tumbling.
  void moveTo(Vec3 position);
  // Sets the car rolling straight ahead at `speed` m/s, its wheels turning to match (a car that
  // was moved along a road without physics taking up its own again).
  void launch(float speed);
  // Disabled: frozen in place, no forces, no collisions pushing it.
  void setEnabled(bool on);
  bool enabled() const { return enabled_; }
  // Held: the body stays still while the drivetrain and wheels run (garage preview).
  void holdInPlace(bool on);
  bool held() const { return held_; }

 private:
  friend class PhysicsWorld;

  void buildBody(Vec3 comPosition, Quat rotation);
  void computeMounts();
  void applyForces(float dt);
  void afterStep(float dt);
  void addImpact(float speed);
  void updateFrozen();
  void zeroMotion();
  // Steering frame of the present motion: the angle (rad) input 0 gives and the lock (rad).
  // The body slip the traction assistance works on: a forward slide only, not reversing.
  float forwardSlip() const;
  struct SteerFrame {
    float centre = 0;
    float lock = 0;
  };
  SteerFrame steerFrame() const;
  btRigidBody* body() const { return body_.get(); }

  btDiscreteDynamicsWorld& world_;
  const phys::StaticColliders& statics_;
  int id_;
  std::string tag_;
  CarParams params_;
  std::unique_ptr<btCompoundShape> shape_;
  std::unique_ptr<btBoxShape> box_;
  std::unique_ptr<btRigidBody> body_;
  Vec3 boxOffset_{};
  std::array<Vec3, kWheelCount> mounts_{};  // suspension tops in the centre-of-mass frame

  CarInput input_{};
  Controller controller_;
  StepObserver observer_;
  Aids aids_{};
  Gearbox gearbox_;
  std::array<WheelState, kWheelCount> wheels_{};
  std::array<float, kWheelCount> absFactor_{1, 1, 1, 1};
  float rpm_ = 0;
  float steerAngle_ = 0;
  float bodySlip_ = 0;
  float bodySlipRate_ = 0;  // rad/s
  float speedRate_ = 0;     // m/s² of speed change over the last step
  float lastSpeed_ = 0;     // m/s
  // Slip ratio the traction assistance lets the driven wheels spin past the neutral one in a
  // slide: grows while a slide at full throttle slows, shrinks while it speeds up.
  float slideThrust_ = aids::kSlideThrustSlip;
  bool drifting_ = false;
  float damage_ = 0;
  bool enabled_ = true;
  bool held_ = false;
  bool frozen_ = false;
  Vec3 heldPosition_{};
  Quat heldRotation_{};
  Pose previous_{};  // pose after the step before the latest; set by the world
  std::vector<const btCollisionObject*> nearStatics_;  // scenery under the wheels, per step
};

}  // namespace qb
