#include "platform/vehicle/physics/car_physics.hpp"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>

#include "platform/vehicle/physics/bullet_convert.hpp"
#include "platform/vehicle/physics/drivetrain.hpp"
#include "platform/vehicle/physics/driving_aids.hpp"
#include "platform/vehicle/physics/static_colliders.hpp"
#include "platform/vehicle/physics/tyre.hpp"

namespace qb {

using phys::toBt;
using phys::toQb;

namespace {

constexpr float kGravity = 9.81f;
constexpr float kAirDensity = 1.225f;
constexpr float kDeg = 0.017453292f;
constexpr float kBumpStopRate = 10.0f;        // times the spring rate past full compression
constexpr float kSlideLimit = 40.0f * kDeg;   // body slip the traction assist turns back from
constexpr float kSlideRestore = 15.0f;        // rad/s² of yaw per rad of body slip past the limit
constexpr float kSlipRateDamping = 16.0f;     // 1/s of body slip rate fought in any slide
constexpr float kSlipOpeningDamping = 6.0f;   // 1/s of body slip rate fought while it opens...
constexpr float kOpeningSlip = 28.0f * kDeg;  // ...up to this body slip
constexpr float kCentreLead = 0.08f;          // rad the centred wheel points into a slide
constexpr float kSlideYawDamping = 8.0f;      // 1/s of body slip rate fought by the traction assist
constexpr float kAssistMinSpeed = 3.0f;       // m/s forward under which no slide is assisted
constexpr float kSpinBrakeRate = 150.0f;  // N·m of brake per rad/s one wheel spins past the other
constexpr float kSpinBrakeMax = 1500.0f;  // N·m at most
constexpr int kCarMask =
    phys::kGroupStatic | phys::kGroupCar | phys::kGroupDynamic | phys::kGroupTrigger;
// A disabled car is placed by hand and never pushed: testing it against the scenery would only
// cost time (a far traffic car moved along its lane), so it meets cars, bodies and triggers only.
constexpr int kDisabledCarMask = kCarMask & ~phys::kGroupStatic;

// Wheel ground frame and load for one step.
struct Contact {
  btVector3 point;
  btVector3 forward;  // along the ground, the wheel's heading
  btVector3 right;
  float vx = 0;
  float vy = 0;
  float load = 0;
};

float sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }

}  // namespace

CarPhysics::CarPhysics(btDiscreteDynamicsWorld& world, const phys::StaticColliders& statics, int id,
                       const CarParams& params, Vec3 position, Quat rotation)
    : world_(world), statics_(statics), id_(id), params_(params) {
  Quat r = rotation.normalized();
  buildBody(position + r.rotate({0, params_.cgHeight, 0}), r);
  rpm_ = params_.idleRpm;
  previous_ = pose();
}

CarPhysics::~CarPhysics() {
  if (body_) world_.removeRigidBody(body_.get());
}

void CarPhysics::computeMounts() {
  const CarParams& p = params_;
  float wb = p.wheelbase();
  // Static compression per axle so the car sits level with its origin on the ground.
  float frontShare = p.cgToRear / wb;
  float x0Front = p.mass * kGravity * frontShare * 0.5f / p.springRate;
  float x0Rear = p.mass * kGravity * (1.0f - frontShare) * 0.5f / p.springRate;
  float yFront = p.wheelRadius + p.restLength - x0Front - p.cgHeight;
  float yRear = p.wheelRadius + p.restLength - x0Rear - p.cgHeight;
  float h = p.track * 0.5f;
  mounts_[kFrontLeft] = {-h, yFront, p.cgToFront};
  mounts_[kFrontRight] = {h, yFront, p.cgToFront};
  mounts_[kRearLeft] = {-h, yRear, -p.cgToRear};
  mounts_[kRearRight] = {h, yRear, -p.cgToRear};
  boxOffset_ = {0, p.groundClearance + p.chassisHalfExtents.y - p.cgHeight,
                (p.cgToFront - p.cgToRear) * 0.5f};
}

void CarPhysics::buildBody(Vec3 com, Quat rotation) {
  computeMounts();
  box_ = std::make_unique<btBoxShape>(toBt(params_.chassisHalfExtents));
  shape_ = std::make_unique<btCompoundShape>(false, 1);
  btTransform local;
  local.setIdentity();
  local.setOrigin(toBt(boxOffset_));
  shape_->addChildShape(local, box_.get());
  btVector3 inertia;
  box_->calculateLocalInertia(params_.mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(params_.mass, nullptr, shape_.get(), inertia);
  info.m_startWorldTransform = btTransform(toBt(rotation), toBt(com));
  info.m_friction = 0.4f;
  info.m_restitution = 0.05f;
  body_ = std::make_unique<btRigidBody>(info);
  body_->setActivationState(DISABLE_DEACTIVATION);
  body_->setUserIndex(phys::kObjectCar);
  body_->setUserIndex2(id_);
  world_.addRigidBody(body_.get(), phys::kGroupCar, kCarMask);
}

void CarPhysics::setParams(const CarParams& params) {
  btTransform t = body_->getWorldTransform();
  btVector3 v = body_->getLinearVelocity();
  btVector3 w = body_->getAngularVelocity();
  world_.removeRigidBody(body_.get());
  params_ = params;
  buildBody(toQb(t.getOrigin()), toQb(t.getRotation()));
  body_->setLinearVelocity(v);
  body_->setAngularVelocity(w);
  frozen_ = false;
  updateFrozen();
}

float CarPhysics::speedKmh() const { return body_->getLinearVelocity().length() * 3.6f; }
float CarPhysics::forwardSpeed() const {
  return body_->getLinearVelocity().dot(body_->getWorldTransform().getBasis().getColumn(2));
}
float CarPhysics::lateralSpeed() const {
  return body_->getLinearVelocity().dot(body_->getWorldTransform().getBasis().getColumn(0));
}
float CarPhysics::yawRate() const {
  return body_->getAngularVelocity().dot(body_->getWorldTransform().getBasis().getColumn(1));
}
int CarPhysics::groundedWheels() const {
  int n = 0;
  for (const WheelState& w : wheels_) n += w.grounded ? 1 : 0;
  return n;
}

Vec3 CarPhysics::centerOfMass() const { return toQb(body_->getWorldTransform().getOrigin()); }
Vec3 CarPhysics::position() const { return centerOfMass() - up() * params_.cgHeight; }
Quat CarPhysics::rotation() const { return toQb(body_->getWorldTransform().getRotation()); }
Vec3 CarPhysics::forward() const {
  return toQb(body_->getWorldTransform().getBasis().getColumn(2));
}
Vec3 CarPhysics::right() const { return toQb(body_->getWorldTransform().getBasis().getColumn(0)); }
Vec3 CarPhysics::up() const { return toQb(body_->getWorldTransform().getBasis().getColumn(1)); }

CarPhysics::Pose CarPhysics::interpolatedPose(float alpha) const {
  const Pose now = pose();
  const float t = std::clamp(alpha, 0.0f, 1.0f);
  return {previous_.position + (now.position - previous_.position) * t,
          slerp(previous_.rotation, now.rotation, t)};
}

Vec3 CarPhysics::linearVelocity() const { return toQb(body_->getLinearVelocity()); }
Vec3 CarPhysics::angularVelocity() const { return toQb(body_->getAngularVelocity()); }

float CarPhysics::forwardSlip() const {
  return forwardSpeed() > kAssistMinSpeed ? bodySlip_ : 0.0f;
}

CarPhysics::SteerFrame CarPhysics::steerFrame() const {
  SteerFrame f;
  // A slide gets the full lock back, for the counter-steer it needs.
  const float slide = aids::travelCentring(forwardSlip());
  const float speedLock = aids::speedLock(params_.maxSteer, speedKmh());
  f.lock = speedLock + slide * (params_.maxSteer - speedLock);
  if (aids_.tractionAssist && slide > 0) {
    const float frontAngle =
        std::atan2(lateralSpeed() + params_.cgToFront * yawRate(), forwardSpeed());
    // A little into the turn, as a driver holding a slide keeps the wheels.
    f.centre = slide * (frontAngle - sign(forwardSlip()) * kCentreLead);
  }
  return f;
}

float CarPhysics::roadWheelAngleFor(float steerInput) const {
  const SteerFrame f = steerFrame();
  return std::clamp(f.centre + std::clamp(steerInput, -1.0f, 1.0f) * f.lock, -params_.maxSteer,
                    params_.maxSteer);
}

float CarPhysics::steerInputFor(float roadWheelAngle) const {
  const SteerFrame f = steerFrame();
  return std::clamp((roadWheelAngle - f.centre) / std::max(f.lock, 1e-3f), -1.0f, 1.0f);
}

void CarPhysics::zeroMotion() {
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->clearForces();
  for (WheelState& w : wheels_) w.spin = 0;
  drifting_ = false;
  bodySlip_ = 0;
  bodySlipRate_ = 0;
}

void CarPhysics::teleport(Vec3 position, Quat rotation) {
  Quat r = rotation.normalized();
  body_->setWorldTransform(
      btTransform(toBt(r), toBt(position + r.rotate({0, params_.cgHeight, 0}))));
  body_->setInterpolationWorldTransform(body_->getWorldTransform());
  zeroMotion();
  gearbox_.reset();
  previous_ = pose();  // drawn at the new place at once, not swept there
}

void CarPhysics::moveTo(Vec3 position) {
  // The car comes back level on its heading: a tumbling car put down at its tumbling angle would
  // land on its roof or be thrown off the ground by the part of it placed inside.
  Vec3 f = forward();
  Vec3 flat{f.x, 0, f.z};
  const float yaw = flat.length() < 1e-3f ? 0.0f : std::atan2(flat.x, flat.z);
  const Quat level = Quat::fromAxisAngle({0, 1, 0}, yaw);
  btTransform t(toBt(level), toBt(position + Vec3{0, params_.cgHeight, 0}));
  body_->setWorldTransform(t);
  body_->setInterpolationWorldTransform(t);
  // It stops falling and tumbling: kept, the speed of the fall would carry it through the floor
  // in one step and it would fall again for ever.
  btVector3 v = body_->getLinearVelocity();
  body_->setLinearVelocity(btVector3(v.x(), std::max<btScalar>(0, v.y()), v.z()));
  body_->setAngularVelocity(btVector3(0, body_->getAngularVelocity().y(), 0));
  body_->activate(true);
  previous_ = pose();
}

void CarPhysics::launch(float speed) {
  body_->setLinearVelocity(toBt(forward() * speed));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->activate(true);
  for (WheelState& w : wheels_) w.spin = speed / params_.wheelRadius;
}

void CarPhysics::resetUpright() {
  Vec3 f = forward();
  Vec3 flat{f.x, 0, f.z};
  if (flat.length() < 1e-3f) {
    Vec3 u = up();  // nose straight up or down: take the heading from the roof
    flat = Vec3{-u.x, 0, -u.z} * sign(f.y);
  }
  float yaw = flat.length() < 1e-3f ? 0.0f : std::atan2(flat.x, flat.z);
  Quat rot = Quat::fromAxisAngle({0, 1, 0}, yaw);
  Vec3 com = centerOfMass();
  Vec3 ground{com.x, com.y - params_.cgHeight, com.z};
  if (auto hit = statics_.rayCast(toBt(com + Vec3{0, 3, 0}), toBt(com - Vec3{0, 20, 0})))
    ground = toQb(hit->point);
  teleport(ground + Vec3{0, 0.3f, 0}, rot);
}

void CarPhysics::updateFrozen() {
  bool want = !enabled_ || held_;
  if (want == frozen_) return;
  frozen_ = want;
  world_.removeRigidBody(body_.get());
  if (want) {
    body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body_->setMassProps(0, btVector3(0, 0, 0));
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    body_->setCollisionFlags(body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    btVector3 inertia;
    box_->calculateLocalInertia(params_.mass, inertia);
    body_->setMassProps(params_.mass, inertia);
    body_->updateInertiaTensor();
  }
  body_->clearForces();
  world_.addRigidBody(body_.get(), phys::kGroupCar, enabled_ ? kCarMask : kDisabledCarMask);
  body_->setActivationState(DISABLE_DEACTIVATION);
}

void CarPhysics::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (!on) {
    for (WheelState& w : wheels_) w = WheelState{};
    drifting_ = false;
    bodySlip_ = 0;
    rpm_ = 0;
  } else {
    gearbox_.reset();
    rpm_ = params_.idleRpm;
  }
  updateFrozen();
}

void CarPhysics::holdInPlace(bool on) {
  if (on == held_) return;
  held_ = on;
  if (on) zeroMotion();
  updateFrozen();
}

void CarPhysics::addImpact(float speed) {
  if (speed <= params_.hardContactSpeed) return;
  damage_ = std::min(1.0f, damage_ + params_.damagePerSpeed * (speed - params_.hardContactSpeed));
}

void CarPhysics::applyForces(float dt) {
  if (!enabled_) return;
  if (controller_) input_ = controller_(*this, dt);
  const CarParams& p = params_;
  const btTransform& tr = body_->getWorldTransform();
  const btMatrix3x3& basis = tr.getBasis();
  btVector3 bRight = basis.getColumn(0);
  btVector3 bUp = basis.getColumn(1);
  btVector3 bFwd = basis.getColumn(2);
  btVector3 com = tr.getOrigin();
  btVector3 v = held_ ? btVector3(0, 0, 0) : body_->getLinearVelocity();
  btVector3 w = held_ ? btVector3(0, 0, 0) : body_->getAngularVelocity();
  float vx = v.dot(bFwd);
  float vy = v.dot(bRight);
  float kmh = v.length() * 3.6f;
  float yaw = w.dot(bUp);

  CarInput in = input_;
  in.throttle = std::clamp(in.throttle, 0.0f, 1.0f);
  in.brake = std::clamp(in.brake, 0.0f, 1.0f);
  in.handbrake = std::clamp(in.handbrake, 0.0f, 1.0f);
  in.steer = std::clamp(in.steer, -1.0f, 1.0f);

  // Steering: the lock shrinks with speed; with traction assistance, in a slide it is measured
  // from where the front axle goes.
  float delta = held_ ? in.steer * p.maxSteer : roadWheelAngleFor(in.steer);
  if (aids_.steeringAssist) {
    delta *= aids::assistLockFactor(kmh);
    if (std::fabs(vx) > 1.0f) {
      float frontAngle = std::atan2(vy + p.cgToFront * yaw, std::fabs(vx));
      delta = aids::assistSteer(delta, bodySlip_, frontAngle);
    }
  }
  delta = std::clamp(delta + damage_ * p.damageSteerPull, -p.maxSteer, p.maxSteer);
  steerAngle_ = delta;

  // Gearbox and pedals.
  bool frontDriven = p.drive != DriveLayout::Rear;
  bool rearDriven = p.drive != DriveLayout::Front;
  float drivenSpin = 0;
  int drivenCount = 0;
  float drivenSlip = -1e9f;
  float rearSlip = 0;
  // How far the driven wheel that spins least is past the slip at which it would only pull across
  // its path, for the slide side of the traction assistance (with an open differential the
  // unloaded wheel spins while the loaded one drives).
  float slideExcess = 1e9f;
  for (int i = 0; i < kWheelCount; ++i) {
    bool driven = isRearWheel(i) ? rearDriven : frontDriven;
    if (driven) {
      drivenSpin += wheels_[i].spin;
      if (wheels_[i].grounded)
        slideExcess = std::min(slideExcess, wheels_[i].slipRatio * sign(vx) -
                                                aids::neutralSlipRatio(wheels_[i].slipAngle));
      ++drivenCount;
      drivenSlip = std::max(drivenSlip, wheels_[i].slipRatio * sign(vx));
    }
    if (isRearWheel(i)) {
      float sa = std::sin(wheels_[i].slipAngle);
      rearSlip += 0.5f * std::sqrt(wheels_[i].slipRatio * wheels_[i].slipRatio + sa * sa);
    }
  }
  drivenSpin /= static_cast<float>(drivenCount);
  if (slideExcess > 1e8f) slideExcess = 0;
  Pedals pedals = gearbox_.update(p, {in.throttle, in.brake}, {vx, drivenSpin, rearSlip}, dt);
  // The handbrake declutches, as a driver who pulls it presses the clutch: the rear can lock.
  float throttle = pedals.throttle * (1.0f - in.handbrake);
  float brake = pedals.brake;
  const TyreParams& drivenTyre = rearDriven ? p.tyreRear : p.tyreFront;
  if (aids_.tractionControl)
    throttle = aids::tractionThrottle(throttle, drivenSlip, drivenTyre.peakSlip);
  if (aids_.tractionAssist && !held_) {
    slideThrust_ = aids::slideThrust(slideThrust_, throttle, forwardSlip(), speedRate_, dt);
    throttle = aids::assistThrottle(throttle, drivenSlip, drivenTyre.peakSlip, forwardSlip(),
                                    slideExcess - slideThrust_);
  }
  aids::StabilityAction esc;
  if (aids_.stability) esc = aids::stability(vx, yaw, delta, p.wheelbase());

  float ratio = gearbox_.shifting() ? 0.0f : gearbox_.totalRatio(p);
  float powerScale = (1.0f - damage_ * p.damagePowerLoss) * esc.torqueScale;
  DriveTorque drive = driveTorque(p, ratio, drivenSpin, throttle, powerScale, rpm_, dt);

  // Suspension rays.
  std::array<Contact, kWheelCount> contact{};
  std::array<float, kWheelCount> compression{};
  std::array<float, kWheelCount> springForce{};
  float reach = p.restLength + p.wheelRadius;
  std::array<btVector3, kWheelCount> mounts, ends;
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (int i = 0; i < kWheelCount; ++i) {
    mounts[i] = tr * toBt(mounts_[i]);
    ends[i] = mounts[i] - bUp * reach;
    for (const btVector3& q : {mounts[i], ends[i]}) {
      lo.setMin(q);
      hi.setMax(q);
    }
  }
  // Exact against the static scenery only (never triggers, cars or this chassis), looked up
  // once for all four wheels.
  statics_.gather(lo, hi, nearStatics_);
  for (int i = 0; i < kWheelCount; ++i) {
    WheelState& ws = wheels_[i];
    const btVector3& mount = mounts[i];
    const btVector3& end = ends[i];
    std::optional<phys::StaticHit> ray = statics_.rayCast(mount, end, nearStatics_);
    ws.grounded = ray.has_value();
    if (!ws.grounded) {
      ws.contactPoint = toQb(end);
      ws.suspensionCompression = 0;
      ws.load = 0;
      continue;
    }
    float x = reach * (1.0f - ray->fraction);
    btVector3 vMount = v + w.cross(mount - com);
    float xDot = vMount.dot(-bUp);
    float f = p.springRate * x + p.damperRate * xDot;
    if (x > p.restLength) f += kBumpStopRate * p.springRate * (x - p.restLength);
    compression[i] = x;
    springForce[i] = f;
    Contact& c = contact[i];
    c.point = ray->point;
    btVector3 n = ray->normal;
    float steer = isRearWheel(i) ? 0.0f : delta;
    btVector3 heading = bFwd * std::cos(steer) + bRight * std::sin(steer);
    c.forward = (heading - n * heading.dot(n));
    if (c.forward.length2() < 1e-8f) c.forward = heading;
    c.forward.normalize();
    c.right = n.cross(c.forward);
    btVector3 vc = v + w.cross(c.point - com);
    c.vx = vc.dot(c.forward);
    c.vy = vc.dot(c.right);
    ws.contactPoint = toQb(c.point);
    ws.suspensionCompression = x;
  }
  // Anti-roll bars couple left and right on each axle.
  for (int axle = 0; axle < 2; ++axle) {
    int l = axle * 2, r = axle * 2 + 1;
    if (!wheels_[l].grounded || !wheels_[r].grounded) continue;
    float k = axle == 0 ? p.antiRollFront : p.antiRollRear;
    float bar = k * (compression[l] - compression[r]);
    springForce[l] += bar;
    springForce[r] -= bar;
  }
  for (int i = 0; i < kWheelCount; ++i) {
    contact[i].load = wheels_[i].grounded ? std::max(0.0f, springForce[i]) : 0.0f;
    wheels_[i].load = contact[i].load;
  }

  auto tyreOf = [&](int i) -> const TyreParams& {
    return isRearWheel(i) ? p.tyreRear : p.tyreFront;
  };
  auto forceAt = [&](int i, float omega) -> TyreForce {
    if (!wheels_[i].grounded) return {};
    TyreSlip s = tyre::slip(contact[i].vx, contact[i].vy, omega, p.wheelRadius);
    return tyre::force(tyreOf(i), p.load, contact[i].load, s);
  };

  // Brake torque per wheel (ABS scales the pedal).
  std::array<float, kWheelCount> brakeTorque{};
  for (int i = 0; i < kWheelCount; ++i) {
    float pedal = brake;
    if (aids_.abs || aids_.tractionAssist) {
      absFactor_[i] = aids::absFactor(absFactor_[i], brake, wheels_[i].slipRatio * sign(vx),
                                      tyreOf(i).peakSlip, dt);
      pedal *= absFactor_[i];
    } else {
      absFactor_[i] = 1.0f;
    }
    float full = isRearWheel(i) ? p.brakeTorque * p.brakeRearShare : p.brakeTorque;
    brakeTorque[i] = full * std::min(1.0f, pedal + esc.brake[i]);
    if (isRearWheel(i)) brakeTorque[i] += p.handbrakeTorque * in.handbrake;
  }
  // Traction assistance with an open differential brakes a driven wheel that spins away from the
  // other on its axle (the unloaded inner wheel in a slide), so the differential sends the drive
  // to the wheel that grips, as a limited-slip differential would.
  if (aids_.tractionAssist && !held_ && p.differential == Differential::Open) {
    for (int axle = 0; axle < 2; ++axle) {
      if (!(axle == 0 ? frontDriven : rearDriven)) continue;
      const int l = axle * 2, rr = axle * 2 + 1;
      const float apart = wheels_[l].spin - wheels_[rr].spin;
      const int faster = (apart > 0) == (vx >= 0) ? l : rr;
      brakeTorque[faster] += std::min(kSpinBrakeMax, kSpinBrakeRate * std::fabs(apart));
    }
  }

  // Wheel spin: each axle is one or two spinning bodies, integrated semi-implicitly against the
  // tyre's longitudinal stiffness; brakes act as friction that stops at zero.
  float r = p.wheelRadius;
  auto solve = [&](std::span<const int> ids, float torque, float inertia, float brakeSum) {
    float omega = wheels_[ids[0]].spin;
    float fx = 0, k = 0;
    for (int i : ids) {
      float f0 = forceAt(i, omega).longitudinal;
      float f1 = forceAt(i, omega + 0.01f).longitudinal;
      fx += f0;
      k += std::max(0.0f, (f1 - f0) / 0.01f);
      float roll = p.rollingResistance * contact[i].load * r;
      torque -= roll * std::clamp(omega * r / 0.5f, -1.0f, 1.0f);
    }
    float denom = inertia + dt * k * r;
    float next = omega + dt * (torque - fx * r) / denom;
    float stop = dt * brakeSum / denom;
    next = std::fabs(next) <= stop ? 0.0f : next - sign(next) * stop;
    for (int i : ids) wheels_[i].spin = next;
  };
  for (int axle = 0; axle < 2; ++axle) {
    bool driven = axle == 0 ? frontDriven : rearDriven;
    float share = !driven ? 0.0f
                  : (frontDriven && rearDriven)
                      ? (axle == 0 ? p.frontTorqueShare : 1.0f - p.frontTorqueShare)
                      : 1.0f;
    float torque = drive.wheelTorque * share;
    float engineInertia = drive.engineInertia * share;
    int l = axle * 2, rr = axle * 2 + 1;
    float wheelInertia = axle == 0 ? p.wheelInertiaFront : p.wheelInertiaRear;
    if (driven && p.differential == Differential::Locked) {
      const int both[2] = {l, rr};
      wheels_[rr].spin = wheels_[l].spin = 0.5f * (wheels_[l].spin + wheels_[rr].spin);
      solve(both, torque, 2.0f * wheelInertia + engineInertia, brakeTorque[l] + brakeTorque[rr]);
    } else {
      float coupling = 0;
      if (driven && p.differential == Differential::LimitedSlip)
        coupling = p.lsdCoupling * (wheels_[l].spin - wheels_[rr].spin);
      const int left[1] = {l};
      const int right[1] = {rr};
      float inertia = wheelInertia + 0.5f * engineInertia;
      solve(left, 0.5f * torque - coupling, inertia, brakeTorque[l]);
      solve(right, 0.5f * torque + coupling, inertia, brakeTorque[rr]);
    }
  }
  // Engine speed follows the wheels it is clutched to.
  if (drive.clutchLocked) {
    float spin = 0;
    for (int i = 0; i < kWheelCount; ++i)
      if (isRearWheel(i) ? rearDriven : frontDriven) spin += wheels_[i].spin;
    rpm_ = Gearbox::rpmFor(p, gearbox_.gear(), spin / static_cast<float>(drivenCount));
  } else {
    rpm_ = drive.rpm;
  }

  // Forces on the chassis.
  for (int i = 0; i < kWheelCount; ++i) {
    WheelState& ws = wheels_[i];
    if (!ws.grounded) {
      ws.slipRatio = ws.slipAngle = ws.slipSpeed = 0;
      continue;
    }
    const Contact& c = contact[i];
    TyreSlip s = tyre::slip(c.vx, c.vy, ws.spin, r);
    TyreForce f = tyre::force(tyreOf(i), p.load, c.load, s);
    ws.slipRatio = s.longitudinal;
    ws.slipAngle = tyre::slipAngle(c.vx, c.vy);
    ws.slipSpeed = tyre::slipSpeed(c.vx, c.vy, ws.spin, r);
    if (held_) continue;
    btVector3 force = bUp * c.load + c.forward * f.longitudinal + c.right * f.lateral;
    body_->applyForce(force, c.point - com);
  }
  if (held_) return;
  float dragK = 0.5f * kAirDensity * p.dragArea;
  body_->applyCentralForce(-v * (dragK * v.length()));
  // Traction assistance in a slide: the body slip changes slowly (a driver can follow it), its
  // growth is damped harder in a big slide, and past kSlideLimit the nose is turned back towards
  // the travel, so the front wheels can still reach the direction the car goes.
  const float slip = forwardSlip();
  const float inSlide = aids_.tractionAssist ? aids::travelCentring(slip) : 0.0f;
  if (inSlide > 0) {
    const float slide = aids::slideAssistWeight(slip);
    float inertia =
        body_->getInvInertiaDiagLocal().y() > 0 ? 1.0f / body_->getInvInertiaDiagLocal().y() : 0;
    // Growing towards a held slide's angle it is damped less, so a slide reaches it in a second.
    const bool opening = slip * bodySlipRate_ > 0 && std::fabs(slip) < kOpeningSlip;
    const float damping = opening ? kSlipOpeningDamping : kSlipRateDamping;
    float accel = bodySlipRate_ * damping * inSlide;  // rad/s², + turning right
    if (slip * bodySlipRate_ > 0) accel += bodySlipRate_ * kSlideYawDamping * slide;
    const float beyond = std::fabs(slip) - kSlideLimit;
    if (beyond > 0) accel += sign(slip) * beyond * kSlideRestore;
    body_->applyTorque(bUp * (accel * inertia));
  }
}

void CarPhysics::afterStep(float dt) {
  if (!enabled_) return;
  if (held_) {
    bodySlip_ = 0;
    drifting_ = false;
    return;
  }
  float vx = forwardSpeed();
  float vy = lateralSpeed();
  float speed = std::sqrt(vx * vx + vy * vy);
  const float slip = speed > 0.5f ? std::atan2(vy, vx) : 0.0f;
  bodySlipRate_ = dt > 0 ? (slip - bodySlip_) / dt : 0.0f;
  if (std::fabs(slip - bodySlip_) > 1.0f) bodySlipRate_ = 0;  // wrapped past +-180 degrees
  bodySlip_ = slip;
  speedRate_ = dt > 0 ? (speed - lastSpeed_) / dt : 0.0f;
  lastSpeed_ = speed;
  int grounded = groundedWheels();
  bool rearDown = wheels_[kRearLeft].grounded || wheels_[kRearRight].grounded;
  float rearAngle =
      0.5f * (std::fabs(wheels_[kRearLeft].slipAngle) + std::fabs(wheels_[kRearRight].slipAngle));
  float beta = std::fabs(bodySlip_);
  bool possible = grounded >= 2 && rearDown && speed * 3.6f > 20.0f && beta < 110.0f * kDeg;
  if (!possible) {
    drifting_ = false;
  } else if (!drifting_) {
    drifting_ = beta > 12.0f * kDeg && rearAngle > 10.0f * kDeg;
  } else {
    drifting_ = beta >= 6.0f * kDeg;
  }
  if (observer_) observer_(*this, dt);
}

}  // namespace qb
