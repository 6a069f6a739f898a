// The game's own looks: car bodies that keep clear of their wheels and show their glass under
// the roof, wheels that roll and steer the right way, ground noise that tiles, HUD text that
// reads on any sky, and the on-screen driving controls that step aside for keys and gamepads.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/desktop/car_meshes.hpp"
#include "platform/desktop/driving_controls_presence.hpp"
#include "platform/desktop/ground_texture.hpp"
#include "platform/desktop/mesh_library.hpp"
#include "platform/desktop/text_contrast.hpp"
#include "platform/desktop/wheel_poser.hpp"
#include "platform/engine/render_components.hpp"

namespace qb {
namespace {

struct Extent {
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
};
Extent extentOf(const MeshData& m) {
  Extent e;
  for (const auto& v : m.vertices) {
    e.lo = {std::min(e.lo.x, v.position.x), std::min(e.lo.y, v.position.y),
            std::min(e.lo.z, v.position.z)};
    e.hi = {std::max(e.hi.x, v.position.x), std::max(e.hi.y, v.position.y),
            std::max(e.hi.z, v.position.z)};
  }
  return e;
}

// Triangles wound against their vertices' normals show their back to the sun and vanish under
// back-face culling.
int wronglyWound(const MeshData& m) {
  int wrong = 0;
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    const auto& a = m.vertices[m.indices[i]];
    const auto& b = m.vertices[m.indices[i + 1]];
    const auto& c = m.vertices[m.indices[i + 2]];
    const Vec3 face = cross(b.position - a.position, c.position - a.position);
    if (dot(face, a.normal + b.normal + c.normal) < 0) ++wrong;
  }
  return wrong;
}

// At every level of detail.
TEST(CarBodies, EveryShapeIsWholeAndKeepsClearOfItsWheels) {
  ASSERT_GE(carBodyShapes().size(), 4u);
  for (std::string_view shape : carBodyShapes())
    for (int level = 0; level <= 2; ++level) {
      SCOPED_TRACE(std::string(shape) + " level " + std::to_string(level));
      auto body = carMesh("body_" + std::string(shape), level);
      auto glass = carMesh("glass_" + std::string(shape), level);
      ASSERT_TRUE(body && glass);
      for (const MeshData* m : {&*body, &*glass}) {
        EXPECT_EQ(m->indices.size() % 3, 0u);
        EXPECT_EQ(wronglyWound(*m), 0);
        for (const auto& v : m->vertices) ASSERT_NEAR(v.normal.length(), 1, 1e-3f);
      }
      const Extent b = extentOf(*body), g = extentOf(*glass);
      // A car's size: 3.6-5 m long, under 1.9 m wide, its sill off the ground, 1.2-1.9 m tall.
      EXPECT_GT(b.hi.z - b.lo.z, 3.6f);
      EXPECT_LT(b.hi.z - b.lo.z, 5.0f);
      EXPECT_LT(b.hi.x - b.lo.x, 1.9f);
      EXPECT_GT(b.lo.y, 0.2f);
      EXPECT_GT(b.hi.y, 1.2f);
      EXPECT_LT(b.hi.y, 1.9f);
      // The roof panel covers the glass; the glass stays inside the body's plan.
      EXPECT_LE(g.hi.y, b.hi.y);
      EXPECT_LT(g.hi.x, b.hi.x);
      // No part of the body's sides reaches into a wheel (radius 0.31 m at 1.28 and -1.25 m).
      for (const auto& v : body->vertices) {
        if (std::fabs(v.position.x) < 0.6f) continue;
        for (float wz : {1.28f, -1.25f}) {
          const float dz = v.position.z - wz, dy = v.position.y - 0.31f;
          ASSERT_GE(std::sqrt(dz * dz + dy * dy), 0.32f)
              << "at z " << v.position.z << " y " << v.position.y;
        }
      }
    }
}

TEST(CarBodies, SceneFilesMayNameExactlyTheMeshesTheWindowMakes) {
  for (const char* name : kMadeMeshes) {
    EXPECT_TRUE(carMesh(name) || shapeFor(name) != name) << name << " is listed but not made";
  }
  for (std::string_view shape : carBodyShapes())
    for (const char* part : {"body_", "glass_"})
      EXPECT_TRUE(meshNameIsKnown(part + std::string(shape))) << part << shape;
  EXPECT_FALSE(meshNameIsKnown("body_van"));
}

TEST(CarBodies, WheelPartsFitInsideTheTyreAtEveryLevel) {
  const auto ring = carMesh("ring");
  ASSERT_TRUE(ring);
  EXPECT_EQ(wronglyWound(*ring), 0);
  EXPECT_FALSE(carMesh("ring", 1));
  for (int level = 0; level <= 2; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    auto tyre = carMesh("tyre", level), rim = carMesh("rim", level);
    ASSERT_TRUE(tyre && rim);
    EXPECT_EQ(wronglyWound(*tyre), 0);
    EXPECT_EQ(wronglyWound(*rim), 0);
    const auto radius = [](const MeshData& m) {
      float r = 0;
      for (const auto& v : m.vertices) r = std::max(r, std::hypot(v.position.y, v.position.z));
      return r;
    };
    EXPECT_NEAR(radius(*tyre), 0.5f, 1e-3f);
    EXPECT_LT(radius(*rim), 0.36f);
    const Extent t = extentOf(*tyre), r = extentOf(*rim);
    EXPECT_NEAR(t.hi.x - t.lo.x, 1.0f, 1e-3f);
    EXPECT_GE(r.lo.x, t.lo.x);
    EXPECT_LE(r.hi.x, t.hi.x);
  }
  EXPECT_FALSE(carMesh("body_van"));
  EXPECT_FALSE(carMesh("box"));
  EXPECT_FALSE(carMesh("tyre", 3));
}

// A car seen small draws with fewer triangles, each level at most half as many as the one before,
// and its outline stays where the finest one's is: within 4 cm at level 1 (under a pixel below 28
// pixels of a 2.4 m radius) and 12 cm at level 2 (under 8 pixels).
TEST(CarBodies, CoarserLevelsKeepTheOutlineWithFewerTriangles) {
  std::vector<std::string> names{"tyre", "rim"};
  for (std::string_view shape : carBodyShapes())
    for (const char* part : {"body_", "glass_"}) names.push_back(part + std::string(shape));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const auto fine = carMesh(name);
    ASSERT_TRUE(fine);
    const Extent f = extentOf(*fine);
    std::size_t finer = fine->indices.size();
    for (int level = 1; level <= 2; ++level) {
      const auto coarse = carMesh(name, level);
      ASSERT_TRUE(coarse) << "level " << level;
      EXPECT_LE(coarse->indices.size() * 2, finer) << "level " << level;
      finer = coarse->indices.size();
      const Extent c = extentOf(*coarse);
      const float allowed = level == 1 ? 0.04f : 0.12f;
      for (auto [a, b] : {std::pair{f.lo, c.lo}, std::pair{f.hi, c.hi}}) {
        EXPECT_NEAR(a.x, b.x, allowed) << "level " << level;
        EXPECT_NEAR(a.y, b.y, allowed) << "level " << level;
        EXPECT_NEAR(a.z, b.z, allowed) << "level " << level;
      }
    }
  }
}

TEST(CarBodies, MeshNamesPickTheirMaterialAndShape) {
  struct Case {
    const char* name;
    Material material;
    const char* shape;
  } cases[] = {{"asphalt", Material::Asphalt, "box"},
               {"terrain", Material::Terrain, "box"},
               {"lamp", Material::Lamp, "box"},
               {"glass_coupe", Material::Glass, "glass_coupe"},
               {"rim", Material::Metal, "rim"},
               {"tyre", Material::Rubber, "tyre"},
               {"body_saloon", Material::Paint, "body_saloon"},
               {"box", Material::Paint, "box"},
               {"meshes/cone.obj", Material::Paint, "meshes/cone.obj"}};
  for (const auto& c : cases) {
    EXPECT_EQ(materialFor(c.name), c.material) << c.name;
    EXPECT_EQ(shapeFor(c.name), c.shape) << c.name;
  }
}

TEST(Wheels, RollForwardAndSteerRightOnBothSides) {
  for (bool left : {true, false}) {
    SCOPED_TRACE(left ? "left" : "right");
    // A point on top of the tyre moves forward (+z) as the wheel rolls forward.
    const Vec3 top = wheelRotation(left, 0, 0.2f).rotate({0, 0.5f, 0});
    EXPECT_GT(top.z, 0.05f);
    // The rim's face (+x of the wheel) looks outwards.
    const Vec3 face = wheelRotation(left, 0, 0).rotate({1, 0, 0});
    EXPECT_NEAR(face.x, left ? -1.0f : 1.0f, 1e-5f);
    // Steering to the right turns the wheel's rolling direction to +x (a left wheel's own
    // forward is its -z, as it is turned half round).
    const Vec3 forward = wheelRotation(left, 0.3f, 0).rotate(left ? Vec3{0, 0, -1} : Vec3{0, 0, 1});
    EXPECT_NEAR(forward.x, std::sin(0.3f), 1e-4f);
    EXPECT_NEAR(forward.z, std::cos(0.3f), 1e-4f);
  }
}

TEST(GroundNoise, TilesWithoutASeamAndHasGrain) {
  constexpr int n = 64;
  const auto tex = groundNoise(n);
  ASSERT_EQ(tex.size(), static_cast<std::size_t>(n * n * 3));
  EXPECT_EQ(tex, groundNoise(n));
  EXPECT_NE(tex, groundNoise(n, 8));
  for (int channel : {0, 2}) {
    SCOPED_TRACE(channel);
    const auto at = [&](int x, int y) {
      return static_cast<float>(tex[(static_cast<std::size_t>(y) * n + x) * 3 + channel]);
    };
    // Across the wrap (last column to the first) the texels step no more than between
    // neighbours inside the tile.
    float across = 0, inside = 0, mean = 0, var = 0;
    for (int y = 0; y < n; ++y) {
      across += std::fabs(at(n - 1, y) - at(0, y));
      inside += std::fabs(at(n / 2, y) - at(n / 2 + 1, y));
      across += std::fabs(at(y, n - 1) - at(y, 0));
      inside += std::fabs(at(y, n / 2) - at(y, n / 2 + 1));
    }
    EXPECT_LT(across, 2.0f * inside + 1);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) mean += at(x, y) / (n * n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) var += (at(x, y) - mean) * (at(x, y) - mean) / (n * n);
    EXPECT_GT(std::sqrt(var), 8.0f);  // of 255: not flat
  }
}

TEST(GroundNoise, MipLevelsHalveDownToOneTexelAveragingEachSquare) {
  // 4 x 4 texels: red counts up, green is the column, blue a constant.
  std::vector<std::uint8_t> tex;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      tex.insert(tex.end(), {static_cast<std::uint8_t>(16 * (y * 4 + x)),
                             static_cast<std::uint8_t>(x * 80), 200});
  const auto levels = mipLevels(tex, 4);
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_EQ(levels[0], tex);
  ASSERT_EQ(levels[1].size(), 2u * 2 * 3);
  ASSERT_EQ(levels[2].size(), 3u);
  // The top-left square holds red 0, 16, 64, 80 and green 0, 80, 0, 80.
  EXPECT_EQ(levels[1][0], 40);
  EXPECT_EQ(levels[1][1], 40);
  EXPECT_EQ(levels[1][2], 200);
  // The last texel is the mean of the whole: red 120, green 120 (rounded), blue 200.
  EXPECT_EQ(levels[2][0], 120);
  EXPECT_EQ(levels[2][1], 120);
  EXPECT_EQ(levels[2][2], 200);
}

Color hexColor(const std::string& s) {
  const auto byte = [&](std::size_t i) {
    return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f;
  };
  return {byte(1), byte(3), byte(5), s.size() >= 9 ? byte(7) : 1.0f};
}

TEST(HudText, EveryDriftHudLabelReadsOverAnySky) {
  std::ifstream in(std::string(QB_SOURCE_SCENES_DIR) + "/prefabs/ui/DriftHud.json");
  ASSERT_TRUE(in);
  const auto hud = nlohmann::json::parse(in);
  std::vector<Color> colours;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
    for (const auto& c : o.value("components", nlohmann::json::array()))
      if (c.value("type", "") == "Label") colours.push_back(hexColor(c.value("color", "#ffffff")));
    for (const auto& child : o.value("children", nlohmann::json::array())) walk(child);
  };
  walk(hud);
  ASSERT_GT(colours.size(), 5u);
  // Sky and ground colours the text may stand on: white haze, pale and deep blue, sand, black.
  const Color backgrounds[] = {{1, 1, 1, 1},
                               {0.88f, 0.98f, 0.99f, 1},
                               {0.34f, 0.55f, 0.9f, 1},
                               {0.85f, 0.8f, 0.72f, 1},
                               {0.3f, 0.3f, 0.32f, 1},
                               {0, 0, 0, 1}};
  for (const Color& text : colours) {
    for (const Color& bg : backgrounds) {
      const Color edge = over(outlineFor(text), bg);
      const float ratio = contrastRatio(over(text, edge), edge);
      EXPECT_GE(ratio, 4.5f) << "text " << text.r << "," << text.g << "," << text.b << "," << text.a
                             << " over " << bg.r << "," << bg.g << "," << bg.b;
    }
  }
}

TEST(HudText, ContrastRatioMatchesTheKnownFigures) {
  EXPECT_NEAR(contrastRatio({1, 1, 1, 1}, {0, 0, 0, 1}), 21.0f, 0.01f);
  EXPECT_NEAR(contrastRatio({0, 0, 0, 1}, {1, 1, 1, 1}), 21.0f, 0.01f);
  EXPECT_NEAR(contrastRatio({0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}), 1.0f, 1e-4f);
  // #767676 on white is the classic 4.54:1.
  const float g = 118.0f / 255.0f;
  EXPECT_NEAR(contrastRatio({g, g, g, 1}, {1, 1, 1, 1}), 4.54f, 0.02f);
}

SDL_Event keyDown(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  return e;
}
SDL_Event mouseMove(int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}
SDL_Event typed(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}
SDL_Event stick(Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.value = value;
  return e;
}

TEST(DrivingControls, HideForKeysAndGamepadsAndReturnForThePointer) {
  struct Step {
    const char* what;
    SDL_Event event;
    bool shownAfter;
  } steps[] = {
      {"at start", typed(SDL_FIRSTEVENT), true},
      {"the mouse resting (a pixel of jitter)", mouseMove(1, 0), true},
      {"an arrow key drives", keyDown(SDLK_UP), false},
      {"a pixel of jitter does not bring them back", mouseMove(0, 1), false},
      {"Escape (pause) is not driving, changes nothing", keyDown(SDLK_ESCAPE), false},
      {"the mouse moves", mouseMove(12, 3), true},
      {"WASD drives", keyDown(SDLK_a), false},
      {"a click", typed(SDL_MOUSEBUTTONDOWN), true},
      {"a stick resting near its centre", stick(3000), true},
      {"a stick pushed", stick(-30000), false},
      {"a touch", typed(SDL_FINGERDOWN), true},
      {"a gamepad button", typed(SDL_CONTROLLERBUTTONDOWN), false},
      {"the space bar (handbrake) keeps them hidden", keyDown(SDLK_SPACE), false},
  };
  DrivingControlsPresence presence;
  for (const auto& s : steps) {
    presence.handle(s.event);
    EXPECT_EQ(presence.shown(), s.shownAfter) << s.what;
  }
}

}  // namespace
}  // namespace qb
