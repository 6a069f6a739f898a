#pragma once

// The game in a real window for a test: skipped without a display, a fresh folder per test for the
// save, the assets (empty: every file is missing) and the screenshot, the log kept; the screenshot
// read back as RGB and left-button clicks pushed into the window.

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/desktop_game.hpp"
#include "app/game_session.hpp"
#include "platform/desktop/widget_layout.hpp"

namespace qb::test {

// A picture as 8-bit RGB rows, top row first.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* at(int x, int y) const {
    return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(x)) *
                3];
  }
  // Colours in a region, coarsely binned (4 bits a channel).
  std::size_t colours(const PixelRect& r) const {
    std::set<int> seen;
    for (int y = std::max(0, static_cast<int>(r.y));
         y < std::min(height, static_cast<int>(r.y + r.h)); ++y)
      for (int x = std::max(0, static_cast<int>(r.x));
           x < std::min(width, static_cast<int>(r.x + r.w)); ++x) {
        const unsigned char* p = at(x, y);
        seen.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
      }
    return seen.size();
  }
  // Pixels in a region that `match` accepts.
  std::size_t count(const PixelRect& r, auto&& match) const {
    std::size_t n = 0;
    for (int y = std::max(0, static_cast<int>(r.y));
         y < std::min(height, static_cast<int>(r.y + r.h)); ++y)
      for (int x = std::max(0, static_cast<int>(r.x));
           x < std::min(width, static_cast<int>(r.x + r.w)); ++x)
        if (match(at(x, y))) ++n;
    return n;
  }
};

inline std::optional<Picture> readPng(const std::filesystem::path& file) {
  Picture p;
  int n = 0;
  unsigned char* data = stbi_load(file.string().c_str(), &p.width, &p.height, &n, 3);
  if (!data) return std::nullopt;
  p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 3);
  stbi_image_free(data);
  return p;
}

// A left-button press or release (SDL_MOUSEBUTTONDOWN / UP) where the pointer is in the window.
inline void pushLeftButton(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  SDL_PushEvent(&e);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::temp_directory_path() /
          ("qb_" + std::string(info->test_suite_name()) + "_" + std::to_string(::getpid()) + "_" +
           info->name());
    std::filesystem::create_directories(dir);
    config.logSink = [this](std::string_view line) { log.emplace_back(line); };
    options.dataDir = dir;
    options.assetsDir = dir / "assets";
    options.screenshot = dir / "shot.png";
  }
  void TearDown() override {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  bool logHas(const std::string& fragment) const {
    for (const auto& l : log)
      if (l.find(fragment) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path dir;
  SessionConfig config;
  DesktopOptions options;
  std::vector<std::string> log;
};

}  // namespace qb::test
