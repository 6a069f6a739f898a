/*
 * Exercises a car's tuning values without running any physics. Both presets must validate with no
 * complaint, while the invalid cases each spoil one thing in a preset, so the complaint can be
 * traced to that change. Values set by name must be range-checked, and the torque curve is read
 * both between and beyond its points.
 */
#include "platform/vehicle/physics/car_params.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace qb {
namespace {

TEST(CarParams, BothPresetsAreValid) {
  EXPECT_EQ(CarParams::driftCar().validate(), "");
  EXPECT_EQ(CarParams::roadCar().validate(), "");
}

struct InvalidCase {
  const char* what;
  std::function<void(CarParams&)> change;
  const char* message;  // part of the expected complaint
};

TEST(CarParams, ValidateNamesWhatIsWrong) {
  const InvalidCase cases[] = {
      {"negative mass", [](CarParams& p) { p.mass = -5; }, "mass"},
      {"no torque curve", [](CarParams& p) { p.torqueCurve = {}; }, "torque curve"},
      {"curve not rising", [](CarParams& p) { p.torqueCurve[1].rpm = p.torqueCurve[0].rpm; },
       "must increase"},
      {"idle at redline", [](CarParams& p) { p.idleRpm = p.redline; }, "idle_rpm"},
      {"launch above redline", [](CarParams& p) { p.launchRpm = p.redline + 10; }, "launch_rpm"},
      {"shift points crossed", [](CarParams& p) { p.shiftDownFraction = p.shiftUpFraction; },
       "shift_down_fraction"},
      {"no gears", [](CarParams& p) { p.gearCount = 0; }, "gear_count"},
      {"springs too soft", [](CarParams& p) { p.springRate = 5000; }, "springs"},
      {"centre of mass under the floor", [](CarParams& p) { p.groundClearance = 0.6f; },
       "cg_height"},
      {"not a number", [](CarParams& p) { p.tyreRear.mu = std::nanf(""); }, "tyre_rear_mu"},
      {"tyre curve without a peak", [](CarParams& p) { p.tyreFront.shape = 1.0f; }, "tyre_front_c"},
  };
  for (const InvalidCase& c : cases) {
    // A fresh preset for each case, so a fault left by one cannot trigger the complaint expected
    // of the next.
    CarParams p = CarParams::driftCar();
    c.change(p);
    std::string error = p.validate();
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": got \"" << error << "\"";
  }
}

TEST(CarParams, SetParamChecksNameAndRange) {
  CarParams p;
  EXPECT_TRUE(p.setParam("mass", 1300));
  EXPECT_EQ(p.param("mass"), 1300.0f);
  EXPECT_TRUE(p.setParam("differential", 0));
  EXPECT_EQ(p.differential, Differential::Open);
  EXPECT_FALSE(p.setParam("mass", -1));
  // A gear count must be whole: 2.5 is refused, not rounded.
  EXPECT_FALSE(p.setParam("gear_count", 2.5f));
  EXPECT_FALSE(p.setParam("no_such_field", 1));
  // The refused -1 must leave the earlier 1300 in place.
  EXPECT_EQ(p.param("mass"), 1300.0f);
  for (std::string_view name : CarParams::paramNames()) EXPECT_TRUE(p.param(name)) << name;
}

TEST(CarParams, TorqueCurveInterpolatesAndHoldsItsEnds) {
  CarParams p = CarParams::driftCar();  // 150@1000, 240@4500, 180@7500
  // Below the first point and above the last, the end values hold. 2750 rpm is halfway from 1000
  // to 4500, so its torque is halfway from 150 to 240, which is 195.
  EXPECT_FLOAT_EQ(p.torqueAt(500), 150);
  EXPECT_FLOAT_EQ(p.torqueAt(2750), 195);
  EXPECT_FLOAT_EQ(p.torqueAt(9000), 180);
}

}  // namespace
}  // namespace qb
