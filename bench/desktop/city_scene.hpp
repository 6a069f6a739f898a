#pragma once

// A city-sized test scene for the window's figures: 20,000 static objects (buildings, roofs,
// lamp posts, trees, barriers and ground tiles of a few meshes and colours) and 20 cars parked
// on the central street, with the chase camera at street level looking down it.

#include <filesystem>
#include <string>

namespace qb::bench {

struct CityLayout {
  int blocks = 30;         // per side
  float blockPitch = 40;   // m from one block's centre to the next
  float streetWidth = 12;  // m
  int cars = 20;
  int barriers = 56;  // along the central street, to round the count
};

// Writes `dir`/scenes (index.json naming the scene "CityBench", the scene file, a link to the
// game's prefabs) and `dir`/assets (a link to the game's assets). Returns the scenes folder.
std::filesystem::path writeCityScenes(const std::filesystem::path& dir,
                                      const std::filesystem::path& gameScenes,
                                      const CityLayout& layout = {});

// How many static objects the layout builds.
int staticObjectCount(const CityLayout& layout);

}  // namespace qb::bench
