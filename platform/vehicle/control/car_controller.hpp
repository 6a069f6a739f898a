#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/math.hpp"
#include "platform/engine/component.hpp"
#include "platform/vehicle/control/driver.hpp"
#include "platform/vehicle/control/engine_sound.hpp"
#include "platform/vehicle/control/vehicle_settings.hpp"
#include "platform/vehicle/physics/car_input.hpp"
#include "platform/vehicle/physics/car_params.hpp"
#include "platform/vehicle/physics/car_physics.hpp"

namespace qb {

class CarPhysics;
class PhysicsScene;
class ComponentRegistry;

// The car controller of a car object: the vehicle only. Its handling values (prefab data), the
// driving-aid and gearbox flags, and what the game reads back (speed, drifting, gear). What the
// car is told to do comes from its one driver (the player's, an autopilot, traffic); without one,
// or while out of the driver's hands, it coasts to a stop. The body lives in the scene's physics
// world while the component is live.
class CarController : public Component {
 public:
  // --- handling values (prefab data) ---
  std::string preset = "drift";  // "drift" or "road": the parameter set the car starts from
  float mass = 0;                // kg; 0 keeps the preset's
  float power = 1;               // engine torque as a share of the preset's
  float grip = 1;                // tyre friction as a share of the preset's
  float steering = 0;            // road wheel angle at full lock, degrees; 0 keeps the preset's
  // The engine's sound: "four", "six", "v8" or "sport"; empty picks one from power and mass.
  std::string engineVoice;

  // --- aids and gearbox ---
  bool abs = false;
  bool tractionControl = false;
  bool stabilityControl = false;
  bool steeringAssist = false;
  bool tractionAssist = false;
  bool semiAutomatic = false;  // the direction comes from the gear lever
  int direction = 1;           // +1 forward, -1 reverse (semi-automatic only)
  bool repairRequest = false;  // set to clear the damage; the controller clears the flag
  bool canControl = true;      // false: the driver's input is ignored (customisation, results)

  // --- read back ---
  float speedKmh() const;
  float displaySpeed() const;  // in the global speed unit
  // True while the rear wheels slide beyond the drift angle above walking speed.
  bool drifting() const;
  int gear() const;
  float damage() const;
  CarPhysics* physics() const { return physics_; }

  // Upright where the car stands.
  void resetUpright();
  // The controller (and the body) switched on or off.
  void setControllerEnabled(bool on);

  // Who drives: the car's one driver, asked at every physics step.
  void setDriver(std::unique_ptr<Driver> driver) { driver_ = std::move(driver); }
  std::unique_ptr<Driver> takeDriver() { return std::move(driver_); }
  Driver* driver() const { return driver_.get(); }
  // True while the driver's input reaches the car (not in customisation or a preview).
  bool obeysDriver() const { return canControl && !smokePreview_; }
  // The autopilot at the wheel, if one is (see engageAutopilot).
  AutopilotMode autopilot() const;
  // Hands the car back to the driver the autopilot took it from.
  void stopAutopilot();
  // Forces the drifting flag or the speed (scripts and tests that exercise the game rules
  // without physics); nullopt returns to the physics' own values.
  void overrideDrifting(std::optional<bool> drifting) { driftOverride_ = drifting; }
  void overrideSpeedKmh(std::optional<float> speed) { speedOverride_ = speed; }

  // Customisation mode: no player input, the camera orbits the car.
  void setCustomisationMode(bool on);
  bool customisationMode() const { return customisationMode_; }

  // Garage previews: the car held in place with the throttle down so its wheels spin and smoke;
  // the exhaust flames shown. Both take the car out of the player's hands while on.
  void setWheelSmokePreview(bool on);
  bool wheelSmokePreview() const { return smokePreview_; }
  void setExhaustFlamePreview(bool on) { flamePreview_ = on; }
  bool exhaustFlamePreview() const { return flamePreview_; }

  // The car's tuning in the store, under keys that begin with the car object's name.
  void loadTuning();
  void saveTuning();
  Color wheelSmokeColor = Color{1, 1, 1, 1};

  // The input of the last physics step.
  CarInput lastInput() const;
  // The engine's revolutions and throttle at every physics step, for its sound.
  const EngineTrace& engineTrace() const { return engineTrace_; }

  void onEnable() override;
  void onStart() override;
  void onDisable() override;
  void onDestroy() override;
  // The handling values of the prefab on top of the preset, with the global behaviour.
  CarParams params() const;

 private:
  friend class PhysicsScene;
  void attach();
  void detach();
  // Called by the physics scene before it steps: settings, aids and the driver's frame.
  void beforePhysics(float dt);
  // At every physics step: the driver's input, or the car's own while out of its hands.
  CarInput stepInput(const CarPhysics& body, float dt);
  // The object follows the body after a step.
  void syncObject();

  CarPhysics* physics_ = nullptr;
  int carId_ = -1;  // the body's id in the scene's physics world while attached
  std::unique_ptr<Driver> driver_;
  std::optional<bool> driftOverride_;
  std::optional<float> speedOverride_;
  bool customisationMode_ = false;
  bool smokePreview_ = false;
  bool flamePreview_ = false;
  EngineTrace engineTrace_;
  CarInput ownInput_{};  // without a driver: coasting, or the preview's throttle
  HandlingBehaviour behaviour_ = HandlingBehaviour::Default;
  Vec3 synced_{};
  bool controllerEnabled_ = true;
  float lyingTime_ = 0;  // s the car has lain on its side or roof under an autopilot
  float stuckTime_ = 0;  // s the car has stood still under an autopilot
};

void registerVehicleComponents(ComponentRegistry& registry);

}  // namespace qb
