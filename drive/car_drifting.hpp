#pragma once

#include <string>

#include "platform/core/math.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/task.hpp"
#include "platform/ui/widgets.hpp"

namespace qb {

class CarController;

// The drift scorer of the arenas, on the player car: sliding earns points on timed ticks while a
// countdown runs; a finished drift goes to the run's total; at zero the drift in progress joins
// the total, a quarter of it, rounded up, goes to "Money" (once; `earnedMoney` stays that amount)
// and the car leaves the player's hands. Nothing scores while the game is paused or after the end.
class CarDrifting : public Component {
 public:
  float currentDriftPoint = 0;     // points of the drift in progress
  float totalDriftPoint = 0;       // points of every finished drift of this run
  int earnedMoney = 0;             // a quarter of the total, rounded up; the money paid at the end
  float pointCoefficient = 1.25f;  // points per tick
  float time = 100;                // seconds left of the run, down to 0
  bool isGameOver = false;
  std::string points = "Points : ";  // prefix of the total label
  std::string timeLeft = "Time: ";   // prefix of the countdown label

  // Arena layout (scene data): below fallHeight the car is put back at returnPosition.
  float fallHeight = -23;                // world units
  Vec3 returnPosition{-33, 0.08f, -47};  // world units

  // Found by object name when the run starts.
  ComponentRef<Label> currentPointText;  // "CurrentPoint_Text"
  ComponentRef<Label> totalPointText;    // "TotalPoint_Text"
  ComponentRef<Label> timeLeftText;      // "TimeLeft_Text"
  ComponentRef<Label> x2, x3, x4, x5;    // the badges; at most one is shown

  void onStart() override;
  void onUpdate() override;
  void onCollision(const Collision& contact) override;

  void Drifting();
  void GameOverController();
  void AddDriftPoint();
  void GetLanguage();
  // Waits, then turns the total label white again (after a collision's red flash).
  Task TextColor(float waitSeconds);

  // Rules of the run.
  static constexpr float kTickFirstDelay = 0.1f;  // s from a frame of sliding to its first tick
  static constexpr float kTickPeriod = 1.0f;      // s between ticks of one series
  static constexpr float kBonusFrom = 300;        // points from which each frame adds kBonus
  static constexpr float kBonus = 4;              // points per frame
  static constexpr float kX3From = 800, kX4From = 2000, kX5From = 4000;
  static constexpr float kRedFrom = 5;  // s left from which the countdown is red
  static constexpr float kMoneyPerPoint = 0.25f;
  static constexpr float kCollisionFlash = 0.5f;  // s of red on the total after a collision

 private:
  bool sliding() const;
  // The frame's scoring: the bonus and badge, a tick series while sliding, the end of a drift.
  void score();
  void showBadge(const ComponentRef<Label>& badge);
  // One log line for a drift that ends, with the best badge it reached.
  void logFinishedDrift();
  int bestBadge_ = 0;       // 0, or 2..5 for the badge shown at the drift's best
  float driftSeconds_ = 0;  // s the drift in progress has lasted, for the log

  CarController* carControllerScript = nullptr;
};

}  // namespace qb
