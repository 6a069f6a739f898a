#pragma once

#include <optional>
#include <string>

#include "platform/core/math.hpp"
#include "platform/engine/component.hpp"
#include "platform/vehicle/control/steering_ramp.hpp"
#include "platform/vehicle/control/vehicle_settings.hpp"
#include "platform/vehicle/physics/car_input.hpp"
#include "platform/vehicle/physics/car_params.hpp"
#include "platform/vehicle/physics/car_physics.hpp"

namespace qb {

class CarPhysics;
class PhysicsScene;
class ComponentRegistry;

// The car controller of a car object: its handling values (prefab data), the driving-aid and
// gearbox flags, the driver's input, and what the game reads back (speed, drifting, gear).
// The body lives in the scene's physics world while the component is live.
class CarController : public Component {
 public:
  // --- handling values (prefab data) ---
  std::string preset = "drift";  // "drift" or "road": the parameter set the car starts from
  float mass = 0;                // kg; 0 keeps the preset's
  float power = 1;               // engine torque as a share of the preset's
  float grip = 1;                // tyre friction as a share of the preset's
  float steering = 0;            // road wheel angle at full lock, degrees; 0 keeps the preset's

  // --- aids and gearbox ---
  bool abs = false;
  bool tractionControl = false;
  bool stabilityControl = false;
  bool steeringAssist = false;
  bool tractionAssist = false;
  bool semiAutomatic = false;  // the direction comes from the gear lever
  int direction = 1;           // +1 forward, -1 reverse (semi-automatic only)
  bool repairRequest = false;  // set to clear the damage; the controller clears the flag
  bool canControl = true;      // false: the player's input is ignored (customisation, results)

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

  // Who drives: the player's controls, or an autopilot through the same inputs.
  void setAutopilot(AutopilotMode mode);
  AutopilotMode autopilot() const { return autopilot_; }
  // The driver behind the autopilot modes, called at every physics step.
  void setAutopilotDriver(CarPhysics::Controller driver);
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

  // The last input given to the physics, after steering ramps and aids.
  const CarInput& lastInput() const { return lastInput_; }

  void onEnable() override;
  void onStart() override;
  void onDisable() override;
  void onDestroy() override;
  // The handling values of the prefab on top of the preset, with the global behaviour.
  CarParams params() const;

 private:
  friend class PhysicsScene;
  CarInput playerInput(float dt);
  void attach();
  void detach();
  void applyAutopilot();
  // Called by the physics scene before it steps: settings, aids and the driver's input.
  void beforePhysics(float dt);
  // The object follows the body after a step.
  void syncObject();

  CarPhysics* physics_ = nullptr;
  AutopilotMode autopilot_ = AutopilotMode::Off;
  std::optional<bool> driftOverride_;
  std::optional<float> speedOverride_;
  bool customisationMode_ = false;
  bool smokePreview_ = false;
  bool flamePreview_ = false;
  CarInput lastInput_{};
  float steer_ = 0;
  SteeringRamp ramp_;
  CarPhysics::Controller autopilotDriver_;
  HandlingBehaviour behaviour_ = HandlingBehaviour::Default;
  Vec3 synced_{};
  bool controllerEnabled_ = true;
  float lyingTime_ = 0;  // s the car has lain on its side or roof under an autopilot
  float stuckTime_ = 0;  // s the car has stood still under an autopilot
};

void registerVehicleComponents(ComponentRegistry& registry);

}  // namespace qb
