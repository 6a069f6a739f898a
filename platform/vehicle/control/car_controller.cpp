#include "platform/vehicle/control/car_controller.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/component_registry.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/vehicle/control/autopilot.hpp"
#include "platform/vehicle/control/car_tuning.hpp"
#include "platform/vehicle/control/colliders.hpp"
#include "platform/vehicle/control/driving_controls.hpp"
#include "platform/vehicle/control/physics_scene.hpp"
#include "platform/vehicle/control/player_cars.hpp"
#include "platform/vehicle/control/speedometer.hpp"
#include "platform/vehicle/control/telemetry_recorder.hpp"
#include "platform/vehicle/control/vehicle_settings.hpp"
#include "platform/vehicle/physics/car_physics.hpp"

namespace qb {

namespace {

constexpr float kDeg = 3.14159265f / 180.0f;
constexpr float kMphPerKmh = 0.621371f;
constexpr float kCoastBrake = 0.3f;  // brake share that stops a car nobody drives
constexpr float kLyingReset = 2.0f;  // s an autopilot's car lies on its side before it is reset
constexpr float kStuckReset = 6.0f;  // s an autopilot's car stands still before it is reset

}  // namespace

CarParams CarController::params() const {
  CarParams p = preset == "road" ? CarParams::roadCar() : CarParams::driftCar();
  if (mass > 0) p.mass = mass;
  for (auto& point : p.torqueCurve) point.torque *= std::max(power, 0.05f);
  p.tyreFront.mu *= std::max(grip, 0.05f);
  p.tyreRear.mu *= std::max(grip, 0.05f);
  if (steering > 0) p.maxSteer = steering * kDeg;
  if (behaviour_ == HandlingBehaviour::Drift) {
    // The drift behaviour: a looser rear that slides at part throttle and is easy to catch. Its
    // peak comes as much earlier, so the grip at small slip (straight ahead, at speed) is kept.
    p.tyreRear.mu *= 0.92f;
    p.tyreRear.peakSlip *= 0.92f;
  }
  return p;
}

void CarController::attach() {
  if (physics_) return;
  behaviour_ = vehicleSettings(runtime()).behaviour;
  PhysicsScene& scene = physicsScene(runtime());
  CarParams p = params();
  physics_ = &scene.world().addCar(p, object().position(), object().rotation());
  carId_ = physics_->id();
  scene.addCar(carId_, *this);
  synced_ = object().position();
  physics_->holdInPlace(smokePreview_);
  physics_->setEnabled(controllerEnabled_);
  physics_->setController([this](const CarPhysics& body, float dt) { return stepInput(body, dt); });
}

void CarController::detach() {
  if (!physics_) return;
  // By id: during a scene load the body may already be gone with the old world.
  physicsScene(runtime()).removeCar(carId_);
  physics_ = nullptr;
  carId_ = -1;
}

void CarController::onEnable() { attach(); }
void CarController::onDisable() { detach(); }

void CarController::onStart() {
  // The run's autopilot takes the player car of a driving scene, not a car on show.
  const AutopilotMode mode = vehicleSettings(runtime()).startAutopilot;
  const bool isPlayer = playerCarController(runtime()) == this;
  if (mode != AutopilotMode::Off && isPlayer) engageAutopilot(*this, mode);
  if (auto* telemetry = telemetryRecorder(runtime()); telemetry && isPlayer)
    telemetry->follow(*this);
}
void CarController::onDestroy() { detach(); }

float CarController::speedKmh() const {
  if (speedOverride_) return *speedOverride_;
  return physics_ ? physics_->speedKmh() : 0.0f;
}

float CarController::displaySpeed() const {
  const float kmh = speedKmh();
  return vehicleSettings(runtime()).speedUnit == SpeedUnit::Mph ? kmh * kMphPerKmh : kmh;
}

bool CarController::drifting() const {
  if (driftOverride_) return *driftOverride_;
  return physics_ && physics_->isDrifting();
}

int CarController::gear() const { return physics_ ? physics_->gear() : 0; }
float CarController::damage() const { return physics_ ? physics_->damage() : 0.0f; }

void CarController::resetUpright() {
  if (!physics_) return;
  physics_->resetUpright();
  syncObject();
}

void CarController::setControllerEnabled(bool on) {
  controllerEnabled_ = on;
  if (physics_) physics_->setEnabled(on);
}

void CarController::setCustomisationMode(bool on) {
  customisationMode_ = on;
  canControl = !on;
  // The autopilot drives as a player would, so it lets go too.
  if (on) stopAutopilot();
}

void CarController::setWheelSmokePreview(bool on) {
  smokePreview_ = on;
  if (physics_) physics_->holdInPlace(on);
}

void CarController::loadTuning() { loadCarTuning(store(), object().name(), *this); }
void CarController::saveTuning() { saveCarTuning(store(), object().name(), *this); }

AutopilotMode CarController::autopilot() const {
  const auto* a = dynamic_cast<const AutopilotDriver*>(driver_.get());
  return a ? a->mode() : AutopilotMode::Off;
}

void CarController::stopAutopilot() {
  if (auto* a = dynamic_cast<AutopilotDriver*>(driver_.get())) driver_ = a->handBack();
}

CarInput CarController::lastInput() const { return physics_ ? physics_->input() : CarInput{}; }

CarInput CarController::stepInput(const CarPhysics& body, float dt) {
  // The revolutions the last step left, with the throttle that made them.
  engineTrace_.record({body.rpm(), body.input().throttle});
  if (driver_ && obeysDriver()) return driver_->drive(body, dt);
  return ownInput_;
}

void CarController::syncObject() {
  if (!physics_) return;
  object().setPosition(physics_->position());
  object().setRotation(physics_->rotation());
  synced_ = object().position();
}

void CarController::beforePhysics(float dt) {
  if (!physics_) return;
  const VehicleSettings& settings = vehicleSettings(runtime());
  if (settings.behaviour != behaviour_) {
    behaviour_ = settings.behaviour;
    physics_->setParams(params());
  }
  // Something moved the object (a rescue after a fall): the body follows, keeping its motion.
  const Vec3 p = object().position();
  if (p.x != synced_.x || p.y != synced_.y || p.z != synced_.z) {
    physics_->moveTo(p);
    synced_ = p;
  }
  // An autopilot on its side or roof, or hung up where backing out does not help, does what the
  // player would: R after a moment.
  const bool autopilot = this->autopilot() != AutopilotMode::Off;
  lyingTime_ = autopilot && physics_->up().y < 0.5f ? lyingTime_ + dt : 0;
  stuckTime_ = autopilot && physics_->speedKmh() < 1 ? stuckTime_ + dt : 0;
  if (lyingTime_ > kLyingReset || stuckTime_ > kStuckReset) {
    stuckTime_ = 0;
    physics_->resetUpright();
    syncObject();
    lyingTime_ = 0;
  }
  if (repairRequest) {
    physics_->repair();
    repairRequest = false;
  }
  Aids aids;
  aids.abs = abs;
  aids.tractionControl = tractionControl;
  aids.stability = stabilityControl;
  aids.steeringAssist = steeringAssist;
  aids.tractionAssist = tractionAssist;
  physics_->setAids(aids);
  // The box always shifts by itself; semi-automatic takes the direction from the lever instead
  // of reversing when the brake is held at a standstill.
  physics_->setAutomaticGearbox(!semiAutomatic);
  if (semiAutomatic) physics_->setDirection(direction < 0 ? -1 : 1);
  ownInput_ = {};
  if (smokePreview_) {
    ownInput_.throttle = 1;
  } else if (speedKmh() > 1) {
    ownInput_.brake = kCoastBrake;  // nobody drives: coast to a stop
  }
  // The driver's frame: it may act on frame-level input (the reset key) before the steps.
  if (driver_) driver_->beforeSteps(*this, dt);
}

void registerVehicleComponents(ComponentRegistry& r) {
  registerColliderComponents(r);
  registerDrivingControls(r);
  registerAutopilotComponents(r);
  registerSpeedometer(r);
  r.add<CarController>("CarController")
      .field("preset", &CarController::preset)
      .field("mass", &CarController::mass)
      .field("power", &CarController::power)
      .field("grip", &CarController::grip)
      .field("steering", &CarController::steering)
      .field("engineVoice", &CarController::engineVoice)
      .field("abs", &CarController::abs)
      .field("tractionControl", &CarController::tractionControl)
      .field("stabilityControl", &CarController::stabilityControl)
      .field("steeringAssist", &CarController::steeringAssist)
      .field("tractionAssist", &CarController::tractionAssist)
      .field("semiAutomatic", &CarController::semiAutomatic)
      .field("canControl", &CarController::canControl)
      .field("wheelSmokeColor", &CarController::wheelSmokeColor)
      .op("resetUpright", &CarController::resetUpright)
      .op("loadTuning", &CarController::loadTuning)
      .op("saveTuning", &CarController::saveTuning);
}

}  // namespace qb
