#pragma once

// Every handling value of a car. Car prefabs set a subset by name through setParam(); the
// remaining fields keep the defaults of the parameter set the prefab starts from.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/math.hpp"
#include "platform/vehicle/physics/tyre.hpp"

namespace qb {

// How a driven axle splits torque between its wheels. Values are the codes setParam() accepts.
enum class Differential : int {
  Open = 0,         // equal torque, the unloaded wheel spins up
  Locked = 1,       // both wheels turn together (drift cars)
  LimitedSlip = 2,  // viscous coupling of strength lsd_coupling
};

// Which axles the engine drives. Values are the codes setParam() accepts.
enum class DriveLayout : int { Rear = 0, Front = 1, All = 2 };

struct TorquePoint {
  float rpm = 0;     // engine speed (rev/min); 0 ends the curve
  float torque = 0;  // N·m at full throttle
};

struct CarParams {
  static constexpr int kMaxTorquePoints = 8;
  static constexpr int kMaxGears = 7;

  // Chassis. The car's origin is on the ground under the centre of mass when at rest.
  float mass = 1150.0f;                          // kg
  float cgHeight = 0.50f;                        // m, centre of mass above the ground at rest
  float cgToFront = 1.25f;                       // m, centre of mass to the front axle
  float cgToRear = 1.25f;                        // m, centre of mass to the rear axle
  float track = 1.50f;                           // m, between left and right wheel centres
  Vec3 chassisHalfExtents{0.85f, 0.55f, 2.10f};  // m, collision box (x right, y up, z forward)
  float groundClearance = 0.18f;                 // m, box bottom above the ground at rest

  // Wheels and suspension (per wheel).
  float wheelRadius = 0.31f;        // m
  float wheelInertiaFront = 1.0f;   // kg·m²
  float wheelInertiaRear = 1.6f;    // kg·m²
  float springRate = 28000.0f;      // N/m
  float damperRate = 2000.0f;       // N·s/m
  float restLength = 0.30f;         // m of suspension travel from full droop to the bump stop
  float antiRollFront = 8000.0f;    // N/m of left-right compression difference
  float antiRollRear = 4000.0f;     // N/m
  float maxSteer = 0.62f;           // rad, road wheel angle at full lock
  float brakeTorque = 1600.0f;      // N·m per front wheel at full pedal
  float brakeRearShare = 0.7f;      // rear wheel brake torque as a share of the front's
  float handbrakeTorque = 2500.0f;  // N·m per rear wheel

  // Engine.
  std::array<TorquePoint, kMaxTorquePoints> torqueCurve{{{1000, 150}, {4500, 240}, {7500, 180}}};
  float redline = 7500.0f;    // rev/min; fuel is cut just above it
  float idleRpm = 900.0f;     // rev/min
  float launchRpm = 3000.0f;  // rev/min the clutch holds the engine at when slipping, full throttle
  float engineInertia = 0.15f;  // kg·m², felt by the driven wheels through the gear ratio
  float engineBraking = 40.0f;  // N·m of drag at redline with the throttle closed

  // Driveline.
  std::array<float, kMaxGears> gearRatios{3.6f, 2.1f, 1.45f, 1.1f, 0.9f};
  int gearCount = 5;
  float reverseRatio = 3.4f;
  float finalDrive = 4.1f;
  float efficiency = 0.9f;
  Differential differential = Differential::Locked;
  DriveLayout drive = DriveLayout::Rear;
  float lsdCoupling = 150.0f;       // N·m per rad/s of wheel speed difference (limited slip)
  float frontTorqueShare = 0.4f;    // share of the torque sent to the front (all-wheel drive)
  float shiftTime = 0.15f;          // s without drive during a shift
  float shiftUpFraction = 0.93f;    // automatic: up at this share of redline
  float shiftDownFraction = 0.45f;  // automatic: down below this share of redline

  // Resistance.
  float dragArea = 0.70f;            // m², drag coefficient times frontal area
  float rollingResistance = 0.015f;  // share of the wheel load

  // Tyres.
  TyreParams tyreFront{1.05f, 1.45f, 0.11f};
  TyreParams tyreRear{1.00f, 1.35f, 0.13f};
  TyreLoadModel load{0.10f, 3000.0f};

  // Damage from hard hits (see CarPhysics::damage()).
  float hardContactSpeed =
      5.0f;                      // m/s of impact speed along the contact normal that starts to hurt
  float damagePerSpeed = 0.02f;  // damage per m/s of impact speed above the hard-contact speed
  float damagePowerLoss = 0.5f;  // share of engine torque lost at full damage
  float damageSteerPull = 0.06f;  // rad of steering pull at full damage

  // The two parameter sets the game's cars start from.
  static CarParams driftCar();  // light, locked differential, slides at part throttle
  static CarParams roadCar();   // heavier, open differential, planted

  // Sets a field by its snake_case name (see paramNames()). Returns false, leaving the car
  // unchanged, for an unknown name or a value outside the field's range (enums and counts are
  // given as their integer codes).
  bool setParam(std::string_view name, float value);
  // The current value of a named field, or nothing for an unknown name.
  std::optional<float> param(std::string_view name) const;
  // Every name setParam() accepts, in a stable order.
  static std::span<const std::string_view> paramNames();

  // Empty when the values describe a car that can be simulated, otherwise what is wrong.
  std::string validate() const;

  float wheelbase() const { return cgToFront + cgToRear; }
  int torquePointCount() const;
  // Full-throttle torque (N·m) at an engine speed, linear between the curve's points.
  float torqueAt(float rpm) const;
};

}  // namespace qb
