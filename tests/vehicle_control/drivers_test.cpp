// Drivers apart from cars: the player's keys reach the player's car only, an autopilot drives a
// car of its own, the player's car goes back to the player when its autopilot is switched off,
// and a traffic driver's wish becomes pedals.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/input.hpp"
#include "platform/vehicle/control/autopilot.hpp"
#include "platform/vehicle/control/player_cars.hpp"
#include "platform/vehicle/control/player_driver.hpp"
#include "platform/vehicle/control/traffic_driver.hpp"
#include "tests/vehicle_control/yard.hpp"

namespace qb::test {
namespace {

// The player's car at the origin and a second car 40 m to its left that the drift autopilot
// circles (around a point 20 m ahead of it: well away from the player's car).
struct TwoCars : Yard {
  CarController& other = addCar("Other", {-40, 0, 0});
  TwoCars() {
    engageAutopilot(other, AutopilotMode::Drift);
    host.frames(15);
  }
};

std::vector<float> placeOf(const CarController& car) {
  const Vec3 p = car.object().position();
  const Quat r = car.object().rotation();
  return {p.x, p.y, p.z, r.x, r.y, r.z, r.w, car.speedKmh()};
}

TEST(Drivers, KeysReachOnlyThePlayersCar) {
  // The same three seconds with and without the player's keys held: the autopilot's car moves
  // exactly as it would anyway.
  struct Run {
    std::vector<float> player, other;
  };
  auto run = [](bool keys) {
    TwoCars yard;
    EXPECT_EQ(playerCarController(yard.host.runtime), yard.car);
    if (keys) {
      yard.input().press(Key::Up);
      yard.input().press(Key::Right);
      yard.input().setAxis(Axis::Handbrake, 0.2f);
    }
    yard.host.frames(90);
    return Run{placeOf(*yard.car), placeOf(yard.other)};
  };
  const Run idle = run(false);
  const Run driven = run(true);
  EXPECT_EQ(idle.other, driven.other) << "the keys did not reach the autopilot's car";
  EXPECT_GT(idle.other[7], 10) << "the autopilot drives its car";
  EXPECT_LT(idle.player[7], 1) << "nobody pressed anything";
  EXPECT_GT(driven.player[7], 15) << "the keys drive the player's car";
  EXPECT_GT(driven.player[0], 1) << "to the right, as steered";
}

TEST(Drivers, ResetKeyRightsOnlyThePlayersCar) {
  TwoCars yard;
  const Quat onItsSide = Quat::fromEulerDegrees({0, 0, 90});
  for (CarController* c : {yard.car, &yard.other})
    c->physics()->teleport(c->object().position() + Vec3{0, 1, 0}, onItsSide);
  // Well inside the 2 s after which an autopilot rights its own car.
  yard.host.frames(24);
  ASSERT_LT(yard.car->physics()->up().y, 0.5f);
  ASSERT_LT(yard.other.physics()->up().y, 0.5f);

  yard.input().press(Key::R);
  yard.host.frames(1);
  yard.input().release(Key::R);
  yard.host.frames(20);
  EXPECT_GT(yard.car->physics()->up().y, 0.95f) << "the player's car is upright";
  EXPECT_LT(yard.other.physics()->up().y, 0.5f) << "the other car still lies on its side";
}

TEST(Drivers, TheAutopilotHandsThePlayersCarBack) {
  Yard yard;
  Driver* player = yard.car->driver();
  engageAutopilot(*yard.car, AutopilotMode::Waypoints);
  EXPECT_EQ(yard.car->autopilot(), AutopilotMode::Waypoints);
  engageAutopilot(*yard.car, AutopilotMode::Drift);  // one autopilot replaces the other
  EXPECT_EQ(yard.car->autopilot(), AutopilotMode::Drift);
  yard.host.frames(60);
  EXPECT_GT(yard.car->speedKmh(), 10) << "the autopilot drives";

  engageAutopilot(*yard.car, AutopilotMode::Off);
  EXPECT_EQ(yard.car->autopilot(), AutopilotMode::Off);
  EXPECT_EQ(yard.car->driver(), player) << "the player's own driver, as it was";
  // The player brakes: the car stops within two seconds (left to roll it would not).
  yard.input().press(Key::Down);
  int frames = 0;
  while (yard.car->speedKmh() > 2 && frames < 60) {
    yard.host.frames(1);
    ++frames;
  }
  EXPECT_LT(frames, 60) << yard.car->speedKmh() << " km/h";
}

TEST(Drivers, ACarWithoutADriverTakesNoKeys) {
  Yard yard;
  CarController& loose = yard.addCar("Loose", {-20, 0, 0});
  EXPECT_EQ(loose.driver(), nullptr);
  yard.input().press(Key::Up);
  yard.host.frames(60);
  EXPECT_LT(loose.speedKmh(), 1);
  EXPECT_GT(yard.car->speedKmh(), 20);
}

// A traffic driver of the simplest kind: the speed it is told, straight on.
class Cruise final : public TrafficDriver {
 public:
  float speed = 8;  // m/s
  TrafficIntent intent(const CarPhysics&, float) override { return {speed, 0}; }
};

TEST(Drivers, ATrafficDriverHoldsItsSpeedAndStops) {
  Yard yard;
  CarController& traffic = yard.addCar("Traffic", {-30, 0, -60});
  auto cruise = std::make_unique<Cruise>();
  Cruise& wish = *cruise;
  traffic.setDriver(std::move(cruise));
  yard.host.frames(30 * 8);
  EXPECT_NEAR(traffic.physics()->forwardSpeed(), 8, 1.5f);

  wish.speed = 0;
  yard.host.frames(30 * 4);
  EXPECT_LT(std::fabs(traffic.physics()->forwardSpeed()), 0.3f) << "stopped, not reversing";
  const Vec3 stopped = traffic.object().position();
  yard.host.frames(30 * 2);
  EXPECT_LT((traffic.object().position() - stopped).length(), 0.1f) << "and held";
}

}  // namespace
}  // namespace qb::test
