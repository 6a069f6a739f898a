#pragma once

// The physics world: static colliders, trigger volumes and cars, stepped at a fixed rate with our
// own accumulator. Deterministic: the same sequence of inputs and frame times gives the same
// state bit for bit (single thread, insertion order kept, no wall clock).

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/vehicle/physics/car_physics.hpp"
#include "platform/vehicle/physics/physics_events.hpp"

namespace qb {

struct RayHit {
  Vec3 point{};
  Vec3 normal{};
  float distance = 0;
  std::string tag;
};

class PhysicsWorld {
 public:
  static constexpr float kDefaultStep = 1.0f / 120.0f;
  // advance() runs at most this many steps per call; the rest of a long frame is dropped.
  static constexpr int kMaxStepsPerAdvance = 30;

  explicit PhysicsWorld(float fixedStep = kDefaultStep);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  float fixedStep() const;
  // Runs the whole steps that fit in the accumulated time; returns how many ran.
  int advance(float frameSeconds);
  // One fixed step: every car's forces, the rigid body step, then contacts and triggers.
  void step();
  long long stepCount() const;
  // Share of a step left in the accumulator, for drawing between two steps.
  float interpolation() const;

  // Static colliders. Boxes are merged into chunks of nearby boxes of like size, so a car's
  // contacts and wheel rays cost the same however many boxes there are.
  void addStaticBox(Vec3 center, Quat rotation, Vec3 halfExtents, std::string tag);
  // The plane through `point` facing `normal`.
  void addStaticPlane(Vec3 normal, Vec3 point, std::string tag);
  // Triangles as index triples into vertices, placed at position and rotation.
  void addStaticMesh(std::span<const Vec3> vertices, std::span<const int> indices, Vec3 position,
                     Quat rotation, std::string tag);
  int staticObjectCount() const;  // Bullet objects holding the static colliders
  // Readies the static colliders for queries (a scene's loader calls it once all are in, so the
  // first step does not pay for it; a query after a change readies them itself).
  void prepareStatics() const;

  // Trigger volumes (oriented boxes): never block wheels or bodies.
  int addTrigger(Vec3 center, Quat rotation, Vec3 halfExtents, std::string tag);
  bool removeTrigger(int id);
  void setTriggerEnabled(int id, bool enabled);

  CarPhysics& addCar(const CarParams& params, Vec3 position, Quat rotation);
  bool removeCar(int carId);
  CarPhysics* car(int carId);
  std::span<CarPhysics* const> cars() const;

  // Events since the last call, in the order they happened.
  std::vector<TriggerEvent> takeTriggerEvents();
  std::vector<CollisionEvent> takeCollisionEvents();

  // Closest static collider along a segment (exact for boxes and planes; boxes from outside).
  std::optional<RayHit> raycast(Vec3 from, Vec3 to) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qb
