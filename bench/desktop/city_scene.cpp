#include "city_scene.hpp"

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>

namespace qb::bench {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr int kGroundTiles = 12;  // per side
constexpr int kPerBlock = 22;     // 4 buildings, 4 roofs, 6 lamps, 4 trunks, 4 crowns
const char* const kFacades[] = {"#b8b2a7", "#8d99ae", "#c9ada7", "#a3b18a", "#d4c5a9", "#7f8c8d"};
const char* const kCars[] = {"cars/Velo", "cars/Marten", "cars/Sable", "cars/Corsair", "cars/Lynx"};

// A small fixed-seed generator, so every run builds the same city.
struct Rng {
  std::uint32_t s = 12345;
  float next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  }
  float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

json prop(const std::string& name, const char* mesh, const char* color, float x, float y, float z,
          float sx, float sy, float sz) {
  return {
      {"name", name},
      {"position", {x, y, z}},
      {"scale", {sx, sy, sz}},
      {"components", json::array({{{"type", "MeshRenderer"}, {"mesh", mesh}, {"color", color}}})}};
}

}  // namespace

int staticObjectCount(const CityLayout& l) {
  return l.blocks * l.blocks * kPerBlock + kGroundTiles * kGroundTiles + l.barriers;
}

fs::path writeCityScenes(const fs::path& dir, const fs::path& gameScenes, const CityLayout& l) {
  const fs::path scenes = dir / "scenes";
  fs::create_directories(scenes);
  std::error_code ec;
  fs::create_symlink(fs::absolute(gameScenes / "prefabs"), scenes / "prefabs", ec);
  fs::create_symlink(fs::absolute(gameScenes.parent_path() / "assets"), dir / "assets", ec);

  Rng rng;
  json objects = json::array();
  const float half = 0.5f * static_cast<float>(l.blocks) * l.blockPitch;
  // The central street runs along z between the two middle columns of blocks.
  const float streetX = 0;
  objects.push_back(
      {{"name", "Main Camera"},
       {"position", {streetX, 2, -10}},
       {"components",
        json::array({{{"type", "Camera"}, {"farPlane", 800}, {"clearColor", "#9cc3e4"}}})}});
  objects.push_back({{"name", "Directional Light"},
                     {"rotation", {52, -35, 0}},
                     {"components", json::array({{{"type", "Light"}, {"intensity", 1.1}}})}});

  const float tile = 2 * half / kGroundTiles;
  for (int i = 0; i < kGroundTiles; ++i)
    for (int j = 0; j < kGroundTiles; ++j) {
      json g = prop("Ground_" + std::to_string(i) + "_" + std::to_string(j), "box", "#4a4e57",
                    -half + tile * (i + 0.5f), -0.5f, -half + tile * (j + 0.5f), tile, 1, tile);
      g["tag"] = "Ground";
      g["components"].push_back({{"type", "BoxCollider"}});
      objects.push_back(g);
    }

  const float block = l.blockPitch - l.streetWidth;
  for (int bx = 0; bx < l.blocks; ++bx)
    for (int bz = 0; bz < l.blocks; ++bz) {
      const float cx = -half + l.blockPitch * (bx + 0.5f);
      const float cz = -half + l.blockPitch * (bz + 0.5f);
      const std::string id = std::to_string(bx) + "_" + std::to_string(bz);
      // Four buildings, one per quarter of the block, each with a darker roof box.
      for (int q = 0; q < 4; ++q) {
        const float qx = cx + (q % 2 ? 0.25f : -0.25f) * block;
        const float qz = cz + (q / 2 ? 0.25f : -0.25f) * block;
        const float w = rng.range(0.38f, 0.48f) * block, d = rng.range(0.38f, 0.48f) * block;
        const float h = rng.range(8, 40);
        const char* facade = kFacades[static_cast<int>(rng.next() * 6) % 6];
        objects.push_back(prop("Building_" + id + "_" + std::to_string(q), "box", facade, qx,
                               0.5f * h, qz, w, h, d));
        objects.push_back(prop("Roof_" + id + "_" + std::to_string(q), "box", "#3d3f45", qx,
                               h + 0.6f, qz, 0.6f * w, 1.2f, 0.6f * d));
      }
      // Lamp posts along the block's street side, trees at its corners.
      for (int k = 0; k < 6; ++k) {
        const float z = cz - 0.5f * block + block * (k + 0.5f) / 6;
        objects.push_back(prop("Lamp_" + id + "_" + std::to_string(k), "cylinder", "#2b2d31",
                               cx - 0.5f * block - 1, 2.5f, z, 0.15f, 5, 0.15f));
      }
      for (int k = 0; k < 4; ++k) {
        // On the pavement at the block's corners.
        const float x = cx + (k % 2 ? 1.0f : -1.0f) * (0.5f * block + 1.5f);
        const float z = cz + (k / 2 ? 1.0f : -1.0f) * (0.5f * block + 1.5f);
        objects.push_back(prop("Trunk_" + id + "_" + std::to_string(k), "cylinder", "#6b4f3a", x,
                               1.5f, z, 0.3f, 3, 0.3f));
        objects.push_back(
            prop("Crown_" + id + "_" + std::to_string(k), "sphere", "#4f7942", x, 4, z, 3, 3, 3));
      }
    }

  for (int k = 0; k < l.barriers; ++k) {
    const float z = -half + 2 * half * (k + 0.5f) / static_cast<float>(l.barriers);
    objects.push_back(prop("Barrier_" + std::to_string(k), "box", "#c8553d", streetX - 4.5f, 0.5f,
                           z, 0.6f, 1, 2.5f));
  }

  // The cars, parked one behind the other on the central street, facing down it.
  for (int k = 0; k < l.cars; ++k)
    objects.push_back({{"name", "Car_" + std::to_string(k)},
                       {"prefab", kCars[k % 5]},
                       {"position", {streetX + (k % 2 ? 2.2f : -2.2f), 0.08f, 9.0f * (k / 2)}}});

  std::ofstream(scenes / "city_bench.json") << json{{"objects", objects}}.dump(1);
  std::ofstream(scenes / "index.json")
      << json{{"first", "CityBench"}, {"scenes", {{"CityBench", "city_bench.json"}}}}.dump(2);
  return scenes;
}

}  // namespace qb::bench
