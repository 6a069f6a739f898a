#pragma once

namespace qb {

class ScriptVerbs;

// Script lines that drive: throttle, brake, steer, handbrake and tilt set the input axes until
// changed; touch and untouch hold an on-screen control; autopilot engages a driver on the
// player car.
void addDrivingVerbs(ScriptVerbs& verbs);

}  // namespace qb
