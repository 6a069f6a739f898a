/*
 * Registers the script verbs that drive the player car. Each has a usage text, an optional check
 * of its arguments and an action; both report an error as text and success as nullopt. The axis
 * verbs write straight to the input, touch and untouch work the on-screen controls found by path,
 * and the autopilot verb goes to the player car. Actions dereference parsed arguments without
 * testing them, so they rely on the check having passed.
 */
#include "platform/vehicle/control/driving_verbs.hpp"

#include <string>

#include "platform/engine/input.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/script/script.hpp"
#include "platform/vehicle/control/autopilot.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/driving_controls.hpp"
#include "platform/vehicle/control/player_cars.hpp"

namespace qb {

namespace {

using Args = std::vector<std::string>;
using Check = std::function<std::optional<std::string>(const Args&)>;

// Both ends are allowed. The bounds are captured by value because the returned check outlives this
// call.
Check range(float lo, float hi) {
  return [lo, hi](const Args& a) -> std::optional<std::string> {
    auto v = parseNumber(a[0]);
    if (!v || *v < lo || *v > hi) {
      // Six decimals are cut to four characters, so -1 reads "-1.0" and 1 reads "1.00".
      return "expected a number from " + std::to_string(lo).substr(0, 4) + " to " +
             std::to_string(hi).substr(0, 4) + ", not '" + a[0] + "'";
    }
    return std::nullopt;
  };
}

void addAxisVerb(ScriptVerbs& verbs, const char* verb, const char* usage, Axis axis, float lo,
                 float hi) {
  verbs.add(verb, {usage, 1, 1, range(lo, hi),
                   [axis](Runtime& rt, const Args& a) -> std::optional<std::string> {
                     // Parsed a second time, since the check hands on no value; range has already
                     // refused text that is not a number.
                     rt.input().setAxis(axis, static_cast<float>(*parseNumber(a[0])));
                     return std::nullopt;
                   },
                   nullptr});
}

std::optional<AutopilotMode> modeFromName(const std::string& s) { return autopilotModeFromName(s); }

// Shared by touch and untouch. It only changes the control's state as a finger would: a press
// reaches the input when the control next updates, and lasts until it is released or disabled.
std::optional<std::string> touch(Runtime& rt, const std::string& path, bool down) {
  GameObject* o = rt.find(path);
  if (!o) return "no visible object '" + path + "'";
  // Pedals are tried first, so an object carrying both components acts as a pedal.
  if (auto* p = o->getComponent<PedalControl>()) {
    down ? p->press() : p->release();
  } else if (auto* b = o->getComponent<SteerButton>()) {
    down ? b->press() : b->release();
  } else {
    return "object '" + path + "' is not an on-screen pedal or steering button";
  }
  return std::nullopt;
}

}  // namespace

void addDrivingVerbs(ScriptVerbs& verbs) {
  addAxisVerb(verbs, "throttle", "throttle VALUE      hold the throttle at 0..1 until changed",
              Axis::Throttle, 0, 1);
  addAxisVerb(verbs, "brake", "brake VALUE         hold the brake at 0..1 until changed",
              Axis::Brake, 0, 1);
  addAxisVerb(verbs, "steer", "steer VALUE         hold the steering at -1 (left)..1 (right)",
              Axis::Steer, -1, 1);
  addAxisVerb(verbs, "handbrake", "handbrake VALUE     hold the handbrake at 0..1", Axis::Handbrake,
              0, 1);
  // The axis receives plain degrees here, not a share of full travel like the other four.
  addAxisVerb(verbs, "tilt", "tilt DEGREES        roll the device (tilt steering), + right",
              Axis::Tilt, -90, 90);
  // No check is given: whether the path names a usable control depends on the scene at that
  // moment, so touch itself reports it.
  verbs.add("touch",
            {"touch PATH          hold an on-screen pedal or steering button", 1, 1, nullptr,
             [](Runtime& rt, const Args& a) { return touch(rt, a[0], true); }, nullptr});
  verbs.add("untouch",
            {"untouch PATH        let go of an on-screen pedal or steering button", 1, 1, nullptr,
             [](Runtime& rt, const Args& a) { return touch(rt, a[0], false); }, nullptr});
  verbs.add("autopilot",
            {"autopilot MODE      drift, keys-casual, keys-skilled, waypoints or off: who drives\n"
             "                    the player car (keys-*: the drift autopilot pressing keys)",
             1, 1,
             [](const Args& a) -> std::optional<std::string> {
               // Only the name is judged here; whether there is a player car is left to the
               // action, which sees the running scene.
               if (!modeFromName(a[0]))
                 return "expected drift, keys-casual, keys-skilled, waypoints or off, not '" +
                        a[0] + "'";
               return std::nullopt;
             },
             [](Runtime& rt, const Args& a) -> std::optional<std::string> {
               CarController* car = playerCarController(rt);
               if (!car) return "no player car in scene '" + rt.sceneName() + "'";
               // The name passed the check, so the mode has a value. "off" takes this same route.
               engageAutopilot(*car, *modeFromName(a[0]));
               return std::nullopt;
             },
             nullptr});
}

}  // namespace qb
