/*
 * Runs the Bullet world in fixed steps and turns its contacts into trigger and collision events.
 * advance() collects frame time and calls step() for each whole step, which applies the car
 * forces, records the velocities, lets Bullet solve and then compares the contacts with those of
 * recent steps. New contacts are queued until the take functions empty the queues. Each trigger
 * and car is tied to its Bullet object by a kind in the user index and an id in the second user
 * index, so both must be set before contacts can be reported.
 */
#include "platform/vehicle/physics/physics_world.hpp"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cassert>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "platform/vehicle/physics/bullet_convert.hpp"
#include "platform/vehicle/physics/static_colliders.hpp"

namespace qb {

using phys::toBt;
using phys::toQb;

namespace {

// Bullet pairs a trigger with the car group only, so scenery inside a trigger makes no contacts
// with it.
constexpr int kTriggerMask = phys::kGroupCar;
constexpr float kStaticFriction = 0.6f;
// A contact broken for fewer steps than this is the same contact: a car pressed against a wall
// bounces on and off it without new hits.
constexpr long long kContactGraceSteps = 12;

// Bullet keeps plain pointers to the shape and the object. The shape is declared first so that it
// is destroyed last, and an enabled object must leave the world before its Trigger is erased.
struct Trigger {
  std::unique_ptr<btBoxShape> shape;
  std::unique_ptr<btCollisionObject> object;
  std::string tag;
  bool enabled = true;
};

// What a chassis touches: (car id, kind of the other object, its id, child shape index).
using ContactKey = std::tuple<int, int, int, int>;

// Velocity of a body at a world point, from the motion it had before the step.
struct Motion {
  btVector3 com{0, 0, 0};
  btVector3 linear{0, 0, 0};
  btVector3 angular{0, 0, 0};
  // Rotation adds to the speed away from the centre of mass: 1 rad/s at a right-angled distance of
  // 2 m gives 2 m/s even when the body's centre stands still.
  btVector3 at(const btVector3& p) const { return linear + angular.cross(p - com); }
};

}  // namespace

// Members are destroyed in reverse order of declaration. The world uses the configuration,
// dispatcher, broadphase and solver by pointer, so they stand before it, and whatever needs the
// world to still exist stands after it.
struct PhysicsWorld::Impl {
  explicit Impl(float step)
      : fixedStep(step), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Contacts must follow insertion order run after run.
    world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    // Only active objects get their bounds recomputed each step; the sleeping scenery keeps its
    // own (thousands of chunks would otherwise cost every step tens of microseconds).
    world.setForceUpdateAllAabbs(false);
  }

  // Destroying a collision object does not take it out of a Bullet world, so the triggers are
  // removed by hand. Disabled ones have already been taken out.
  ~Impl() {
    cars.clear();
    carPointers.clear();
    for (auto& [id, t] : triggers)
      if (t.enabled) world.removeCollisionObject(t.object.get());
  }

  CarPhysics* findCar(int id) const {
    for (CarPhysics* c : carPointers)
      if (c->id() == id) return c;
    return nullptr;
  }

  // The child index matters for static objects only. An id that is no longer known gives an empty
  // tag.
  std::string tagOf(const btCollisionObject* o, int child) const {
    switch (o->getUserIndex()) {
      case phys::kObjectStaticCompound:
      case phys::kObjectStaticSingle:
        return statics.tagOf(o, child);
      case phys::kObjectCar:
        if (const CarPhysics* c = findCar(o->getUserIndex2())) return c->tag();
        return {};
      case phys::kObjectTrigger: {
        auto it = triggers.find(o->getUserIndex2());
        return it != triggers.end() ? it->second.tag : std::string();
      }
      default:
        return {};
    }
  }

  void collectContacts();

  float fixedStep;
  // Seconds of frame time not simulated yet; under one step after each advance().
  double accumulator = 0;
  // Also the clock by which the age of contacts is measured.
  long long steps = 0;

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;

  // Boxes in chunks by place and size, planes and meshes; removed before the world goes.
  phys::StaticColliders statics{world, kStaticFriction};

  std::map<int, Trigger> triggers;
  int nextTriggerId = 1;

  std::vector<std::unique_ptr<CarPhysics>> cars;
  // Non-owning copies of the pointers in cars, in the same order. cars() hands out a span over
  // this vector, so adding or removing a car can invalidate a span taken earlier.
  std::vector<CarPhysics*> carPointers;
  int nextCarId = 1;

  // Velocities by car id from just before the solver ran. The solver changes them on impact, so
  // the closing speed of a hit can't be read from the bodies afterwards.
  std::map<int, Motion> motionBefore;
  std::map<ContactKey, long long> touching;  // chassis contacts and the step they were last seen
  std::vector<TriggerEvent> triggerEvents;
  std::vector<CollisionEvent> collisionEvents;
};

// Reduces each touching manifold to one key per car, the strongest approach and the summed
// impulse, and reports it only if the key was not seen within the grace period. It must run after
// the solver, which fills in the impulses, and while motionBefore still holds this step's
// velocities.
void PhysicsWorld::Impl::collectContacts() {
  std::set<ContactKey> now;  // seen this step
  int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(m);
    const btCollisionObject* a = pm->getBody0();
    const btCollisionObject* b = pm->getBody1();
    // Report from each car's side: a car-car contact gives one event per car.
    for (int side = 0; side < 2; ++side) {
      const btCollisionObject* self = side == 0 ? a : b;
      const btCollisionObject* other = side == 0 ? b : a;
      if (self->getUserIndex() != phys::kObjectCar) continue;
      int carId = self->getUserIndex2();
      float impact = 0;
      float impulse = 0;
      bool touched = false;
      int child = -1;
      Vec3 point{};
      for (int i = 0; i < pm->getNumContacts(); ++i) {
        const btManifoldPoint& cp = pm->getContactPoint(i);
        // Bullet also keeps points that are close but still apart; these have a positive distance
        // and are no touch.
        if (cp.getDistance() > 0.0f) continue;
        // The normal points from body 1 to body 0; make it point at this car.
        btVector3 n = side == 0 ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        const btVector3& pSelf = side == 0 ? cp.m_positionWorldOnA : cp.m_positionWorldOnB;
        btVector3 vSelf = motionBefore[carId].at(pSelf);
        btVector3 vOther(0, 0, 0);
        if (other->getUserIndex() == phys::kObjectCar)
          vOther = motionBefore[other->getUserIndex2()].at(pSelf);
        // Positive while the two close in: a car moving at 5 m/s against n towards a wall gives 5,
        // and one moving away gives a negative value.
        float approach = -(vSelf - vOther).dot(n);
        // The first touching point is taken whatever its approach, so an event has a point even
        // when nothing is closing in. The impact itself never drops below 0.
        if (!touched || approach > impact) {
          impact = std::max(impact, approach);
          point = toQb(pSelf);
        }
        touched = true;
        impulse += cp.getAppliedImpulse();
        child = side == 0 ? cp.m_index1 : cp.m_index0;
      }
      if (!touched) continue;
      int kind = other->getUserIndex();
      // Only compounds tell their children apart, so each box in one can be hit separately. For
      // other kinds a changing child index must not look like a new contact.
      if (kind != phys::kObjectStaticCompound) child = -1;
      ContactKey key{carId, kind, other->getUserIndex2(), child};
      if (!now.insert(key).second) continue;
      auto seen = touching.find(key);
      // This must be worked out before the entry is refreshed below, or a contact returning after
      // the grace period would look known. Last seen at step 100, it is still the same at 112 and
      // new at 113.
      bool known = seen != touching.end() && steps - seen->second <= kContactGraceSteps;
      touching[key] = steps;
      if (known) continue;
      if (kind == phys::kObjectTrigger) {
        triggerEvents.push_back({carId, other->getUserIndex2(), tagOf(other, -1)});
        continue;
      }
      CollisionEvent e;
      e.carId = carId;
      e.otherTag = tagOf(other, child);
      e.otherCarId = kind == phys::kObjectCar ? other->getUserIndex2() : -1;
      e.impactSpeed = std::max(0.0f, impact);
      e.impulse = impulse;
      e.point = point;
      if (CarPhysics* car = findCar(carId)) car->addImpact(e.impactSpeed);
      collisionEvents.push_back(std::move(e));
    }
  }
  // Uses the same limit as the check above, so an entry is dropped only when it could no longer
  // suppress an event.
  std::erase_if(touching,
                [this](const auto& entry) { return steps - entry.second > kContactGraceSteps; });
}

PhysicsWorld::PhysicsWorld(float fixedStep) : impl_(std::make_unique<Impl>(fixedStep)) {
  assert(fixedStep > 0.0f && "the physics step must be positive");
}

PhysicsWorld::~PhysicsWorld() = default;

float PhysicsWorld::fixedStep() const { return impl_->fixedStep; }
long long PhysicsWorld::stepCount() const { return impl_->steps; }

// Share of a step left over after advance(): 0.004 s waiting with a step of 0.01 s gives 0.4.
float PhysicsWorld::interpolation() const {
  return static_cast<float>(impl_->accumulator / impl_->fixedStep);
}

// Returns the number of steps run. With a step of 0.01 s, a frame of 0.025 s runs two and leaves
// 0.005 s for the next call. Negative frame times count as zero.
int PhysicsWorld::advance(float frameSeconds) {
  Impl& m = *impl_;
  m.accumulator += std::max(0.0f, frameSeconds);
  // A frame that is a whole number of steps must not lose one to rounding.
  const double step = m.fixedStep;
  const double slack = step * 1e-4;
  int ran = 0;
  while (m.accumulator + slack >= step && ran < kMaxStepsPerAdvance) {
    this->step();
    m.accumulator -= step;
    ++ran;
  }
  // Without this a slow frame would leave a backlog that makes the following frames slower still.
  if (m.accumulator + slack >= step) m.accumulator = 0;  // too far behind: drop the rest
  // The slack lets a step run slightly early, which can leave a tiny negative rest.
  m.accumulator = std::max(0.0, m.accumulator);
  return ran;
}

// The order matters: poses are saved before anything moves, all cars apply their forces before the
// shared solve, and velocities are recorded just ahead of it.
void PhysicsWorld::step() {
  Impl& m = *impl_;
  const float dt = m.fixedStep;
  for (CarPhysics* car : m.carPointers) car->previous_ = car->pose();
  for (CarPhysics* car : m.carPointers) car->applyForces(dt);
  for (CarPhysics* car : m.carPointers) {
    const btRigidBody* b = car->body();
    m.motionBefore[car->id()] = {b->getCenterOfMassPosition(), b->getLinearVelocity(),
                                 b->getAngularVelocity()};
  }
  // Zero substeps makes Bullet take exactly one step of dt, with no time accumulator of its own
  // beside the one in advance().
  m.world.stepSimulation(dt, 0, dt);
  for (CarPhysics* car : m.carPointers) car->afterStep(dt);
  m.collectContacts();
  ++m.steps;
}

void PhysicsWorld::addStaticBox(Vec3 center, Quat rotation, Vec3 halfExtents, std::string tag) {
  impl_->statics.addBox(center, rotation, halfExtents, std::move(tag));
}

void PhysicsWorld::addStaticPlane(Vec3 normal, Vec3 point, std::string tag) {
  impl_->statics.addPlane(normal, point, std::move(tag));
}

void PhysicsWorld::addStaticMesh(std::span<const Vec3> vertices, std::span<const int> indices,
                                 Vec3 position, Quat rotation, std::string tag) {
  impl_->statics.addMesh(vertices, indices, position, rotation, std::move(tag));
}

int PhysicsWorld::staticObjectCount() const { return impl_->statics.objectCount(); }

void PhysicsWorld::prepareStatics() const { impl_->statics.prepare(); }

// Ids count up from 1 and are not reused after removal, so an old id can't name a newer trigger.
int PhysicsWorld::addTrigger(Vec3 center, Quat rotation, Vec3 halfExtents, std::string tag) {
  Impl& m = *impl_;
  int id = m.nextTriggerId++;
  Trigger& t = m.triggers[id];
  t.shape = std::make_unique<btBoxShape>(toBt(halfExtents));
  t.object = std::make_unique<btCollisionObject>();
  t.object->setCollisionShape(t.shape.get());
  t.object->setWorldTransform(btTransform(toBt(rotation.normalized()), toBt(center)));
  // Contacts are still found, but the solver doesn't push the car away.
  t.object->setCollisionFlags(t.object->getCollisionFlags() |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
  t.object->setUserIndex(phys::kObjectTrigger);
  t.object->setUserIndex2(id);
  t.tag = std::move(tag);
  m.world.addCollisionObject(t.object.get(), phys::kGroupTrigger, kTriggerMask);
  return id;
}

bool PhysicsWorld::removeTrigger(int id) {
  Impl& m = *impl_;
  auto it = m.triggers.find(id);
  if (it == m.triggers.end()) return false;
  if (it->second.enabled) m.world.removeCollisionObject(it->second.object.get());
  m.triggers.erase(it);
  return true;
}

void PhysicsWorld::setTriggerEnabled(int id, bool enabled) {
  Impl& m = *impl_;
  auto it = m.triggers.find(id);
  // Leaving when nothing changes also keeps the object from being added to or removed from the
  // world twice.
  if (it == m.triggers.end() || it->second.enabled == enabled) return;
  it->second.enabled = enabled;
  // A re-enabled trigger reports a car already inside it as a new entry.
  if (enabled) {
    m.world.addCollisionObject(it->second.object.get(), phys::kGroupTrigger, kTriggerMask);
  } else {
    m.world.removeCollisionObject(it->second.object.get());
  }
}

// The reference stays valid until removeCar() or the end of the world object, because growing the
// vector moves only the owning pointers, not the cars. The parameters are checked only in builds
// with asserts enabled.
CarPhysics& PhysicsWorld::addCar(const CarParams& params, Vec3 position, Quat rotation) {
  Impl& m = *impl_;
  assert(params.validate().empty() && "car parameters must be validated before use");
  auto car =
      std::make_unique<CarPhysics>(m.world, m.statics, m.nextCarId++, params, position, rotation);
  CarPhysics& ref = *car;
  m.cars.push_back(std::move(car));
  m.carPointers.push_back(&ref);
  return ref;
}

bool PhysicsWorld::removeCar(int carId) {
  Impl& m = *impl_;
  auto it = std::find_if(m.cars.begin(), m.cars.end(),
                         [carId](const auto& c) { return c->id() == carId; });
  if (it == m.cars.end()) return false;
  // The plain pointer goes first, while the iterator to its owner is still valid.
  m.carPointers.erase(std::find(m.carPointers.begin(), m.carPointers.end(), it->get()));
  m.cars.erase(it);
  m.motionBefore.erase(carId);
  // Drops only the contacts seen from this car's side. Those that other cars had with it run out
  // through the grace period, and events already queued stay.
  std::erase_if(m.touching, [carId](const auto& e) { return std::get<0>(e.first) == carId; });
  return true;
}

CarPhysics* PhysicsWorld::car(int carId) { return impl_->findCar(carId); }

std::span<CarPhysics* const> PhysicsWorld::cars() const { return impl_->carPointers; }

// Hands over the events of all steps since the last call and leaves the queue empty.
std::vector<TriggerEvent> PhysicsWorld::takeTriggerEvents() {
  return std::exchange(impl_->triggerEvents, {});
}

std::vector<CollisionEvent> PhysicsWorld::takeCollisionEvents() {
  return std::exchange(impl_->collisionEvents, {});
}

// Tests static colliders only; cars and triggers don't stop the ray.
std::optional<RayHit> PhysicsWorld::raycast(Vec3 from, Vec3 to) const {
  std::optional<phys::StaticHit> h = impl_->statics.rayCast(toBt(from), toBt(to));
  if (!h) return std::nullopt;
  RayHit hit;
  hit.point = toQb(h->point);
  hit.normal = toQb(h->normal);
  // The fraction runs along the ray: 0.25 of a 10 m ray is 2.5 m.
  hit.distance = distance(from, to) * h->fraction;
  hit.tag = impl_->statics.tagOf(h->object, h->child);
  return hit;
}

}  // namespace qb
