// Keys and sticks: which keyboard keys are the game's, and the gamepad's dead zones.

#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/desktop/input_mapper.hpp"

namespace qb {
namespace {

TEST(Keyboard, DrivingAndMenuKeysMapToTheGamesKeys) {
  struct Case {
    SDL_Keycode sdl;
    std::optional<Key> key;
  } cases[] = {
      {SDLK_UP, Key::Up},
      {SDLK_w, Key::W},
      {SDLK_a, Key::A},
      {SDLK_s, Key::S},
      {SDLK_d, Key::D},
      {SDLK_LEFT, Key::Left},
      {SDLK_RIGHT, Key::Right},
      {SDLK_DOWN, Key::Down},
      {SDLK_SPACE, Key::Space},
      {SDLK_ESCAPE, Key::Escape},
      {SDLK_AC_BACK, Key::Escape},
      {SDLK_j, Key::J},
      {SDLK_r, Key::R},
      {SDLK_F12, Key::F12},
      {SDLK_RETURN, Key::Enter},
      {SDLK_q, std::nullopt},
      {SDLK_F1, std::nullopt},
  };
  // A key the game does not use gives an empty optional, as SDLK_q and SDLK_F1 do, while Escape
  // and Android's back button both give Key::Escape.
  for (const auto& c : cases) EXPECT_EQ(gameKey(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}

TEST(Gamepad, DeadZoneIgnoresDriftAndStillReachesFullLock) {
  struct Case {
    float in, out;
  } cases[] = {{0, 0}, {0.1f, 0}, {-0.1f, 0}, {1, 1}, {-1, -1}, {0.56f, 0.5f}, {-0.56f, -0.5f}};
  // Travel past the dead zone is stretched back over the full range: 0.56 gives (0.56 - 0.12) / (1
  // - 0.12) = 0.44 / 0.88 = 0.5, and the sign is kept.
  for (const auto& c : cases) EXPECT_NEAR(applyDeadZone(c.in, 0.12f), c.out, 1e-5f) << c.in;
}

TEST(Keyboard, KeyEventsPressAndReleaseTheGameKeys) {
  InputState input;
  Log log;
  InputMapper mapper(log);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_SPACE;
  mapper.handle(e, input);
  EXPECT_TRUE(input.keyHeld(Key::Space));
  EXPECT_TRUE(input.keyDown(Key::Space));
  e.type = SDL_KEYUP;
  mapper.handle(e, input);
  EXPECT_FALSE(input.keyHeld(Key::Space));
  // Held keys repeat in SDL; the game sees one press.
  e.type = SDL_KEYDOWN;
  mapper.handle(e, input);
  // Ends the frame of the press, which clears keyDown but leaves keyHeld set. Without it the check
  // below would still see the first press and say nothing about the repeat.
  input.endFrame();
  e.key.repeat = 1;
  mapper.handle(e, input);
  EXPECT_FALSE(input.keyDown(Key::Space));
  EXPECT_TRUE(input.keyHeld(Key::Space));
}

}  // namespace
}  // namespace qb
