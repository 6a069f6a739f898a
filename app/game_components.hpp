#pragma once

namespace qb {

class ComponentRegistry;
class Runtime;

// How this run was started, for the components that care (the autopilot of a test drive).
struct GameOptions {
  bool driftAutopilot = false;
};

// Every component type the scene files may name.
void registerGameComponents(ComponentRegistry& registry);

// Services every runtime of the game carries (audio mixer, launch options, vehicle layer).
void provideGameServices(Runtime& runtime, GameOptions options);

}  // namespace qb
