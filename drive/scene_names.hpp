#pragma once

#include <string_view>

namespace qb {

// The three drift arenas, where the drift scorer, its results screen and the exit controller run.
inline bool isDriftArena(std::string_view scene) {
  return scene == "DriftArena" || scene == "DriftArena1" || scene == "DriftArena2";
}

inline constexpr std::string_view kGarageScene = "Garage";

}  // namespace qb
