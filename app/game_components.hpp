#pragma once

#include <string>

namespace qb {

class ComponentRegistry;
class Runtime;

// How this run was started: what the services are set up with (the autopilot of a test drive).
struct GameOptions {
  std::string autopilot;      // engaged on the player car: "drift", "keys-casual", ...; empty: none
  std::string telemetryFile;  // the player car's physics steps as CSV; empty: none
};

// Every component type the scene files may name.
void registerGameComponents(ComponentRegistry& registry);

// Services every runtime of the game carries (audio mixer, launch options, vehicle layer).
void provideGameServices(Runtime& runtime, GameOptions options);

}  // namespace qb
