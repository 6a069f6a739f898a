/*
 * Feeds InputState along two paths: SDL events become key presses and releases as they arrive,
 * while sticks and triggers are polled once a frame and written as axes. One controller is held at
 * a time, opened by its connection event and closed by its removal or the destructor. The axis
 * values of the previous frame are kept so that an idle controller leaves the shared driving axes
 * alone.
 */
#include "platform/desktop/input_mapper.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.hpp"

namespace qb {

namespace {
constexpr float kStickDeadZone = 0.12f;
constexpr float kTriggerDeadZone = 0.05f;
float axisValue(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  // SDL reports -32768..32767, so a full negative push comes out slightly beyond -1;
  // applyDeadZone() caps it.
  return static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
}
}  // namespace

std::optional<Key> gameKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_w:
      return Key::W;
    case SDLK_a:
      return Key::A;
    case SDLK_s:
      return Key::S;
    case SDLK_d:
      return Key::D;
    case SDLK_j:
      return Key::J;
    case SDLK_r:
      return Key::R;
    case SDLK_F12:
      return Key::F12;
    default:
      return std::nullopt;
  }
}

float applyDeadZone(float v, float dz) {
  const float a = std::fabs(v);
  if (a <= dz) return 0;
  // Subtracting the dead zone first makes the value grow from 0 instead of jumping at the edge.
  // With a zone of 0.12, 0.56 gives 0.44 / 0.88 = 0.5, and -0.56 gives -0.5. The zone must be
  // below 1.
  return std::copysign(std::min((a - dz) / (1 - dz), 1.0f), v);
}

InputMapper::~InputMapper() {
  if (pad_) SDL_GameControllerClose(pad_);
}

void InputMapper::open(int index) {
  // While one controller is open, further ones are ignored.
  if (pad_ || !SDL_IsGameController(index)) return;
  pad_ = SDL_GameControllerOpen(index);
  if (pad_) log_.write(std::string("desktop: gamepad ") + SDL_GameControllerName(pad_));
}

void InputMapper::handle(const SDL_Event& e, InputState& input) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // The system repeats key-down events while a key is held; dropping them makes a long hold
      // count as one press.
      if (e.key.repeat) return;
      auto k = gameKey(e.key.keysym.sym);
      if (!k) return;
      if (e.type == SDL_KEYDOWN)
        input.press(*k);
      else
        input.release(*k);
      return;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // SDL gives a device index when a controller is added but an instance id when it is removed,
      // which is why the removal below compares ids.
      open(e.cdevice.which);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
        SDL_GameControllerClose(pad_);
        // Clearing the pointer stops the polling in writeAxes() and lets the next connected
        // controller be opened.
        pad_ = nullptr;
      }
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      std::optional<Key> k;
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_BACK:
        case SDL_CONTROLLER_BUTTON_B:
          k = Key::Escape;
          break;
        case SDL_CONTROLLER_BUTTON_START:
          k = Key::Enter;
          break;
        case SDL_CONTROLLER_BUTTON_Y:
          k = Key::R;
          break;
        case SDL_CONTROLLER_BUTTON_X:
          k = Key::J;
          break;
        case SDL_CONTROLLER_BUTTON_A:
          k = Key::Space;
          break;  // handbrake
        default:
          break;
      }
      if (k) {
        if (down)
          input.press(*k);
        else
          input.release(*k);
      }
      return;
    }
    default:
      return;
  }
}

void InputMapper::writeAxes(InputState& input, float mouseX01) {
  // Maps 0..1 across the window to -1..1, so 0.75 gives 0.5. It comes first because an open
  // controller replaces it further down.
  input.setAxis(Axis::Tilt, std::clamp(mouseX01, 0.0f, 1.0f) * 2 - 1);
  if (!pad_) return;
  std::array<float, kPadAxes> v{};
  v[0] = applyDeadZone(axisValue(pad_, SDL_CONTROLLER_AXIS_LEFTX), kStickDeadZone);
  v[1] = applyDeadZone(axisValue(pad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT), kTriggerDeadZone);
  v[2] = applyDeadZone(axisValue(pad_, SDL_CONTROLLER_AXIS_TRIGGERLEFT), kTriggerDeadZone);
  // The right stick pushed forward accelerates, pulled back brakes (pads without triggers).
  const float ry = applyDeadZone(axisValue(pad_, SDL_CONTROLLER_AXIS_RIGHTY), kStickDeadZone);
  // SDL's vertical axis is negative when pushed forward, hence the minus sign. The stronger of
  // trigger and stick wins: a stick at -0.8 gives a throttle of at least 0.8 and leaves the brake
  // to its trigger.
  v[1] = std::max(v[1], -ry);
  v[2] = std::max(v[2], ry);
  v[3] = SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) ? 1.0f : 0.0f;
  // Unlike the driving axes, tilt is written on every frame with a controller open, so a centred
  // stick overrides the mouse.
  input.setAxis(Axis::Tilt, v[0]);
  // The on-screen controls write the same axes: the pad only writes while it is moved (and
  // once more when let go), so it does not overwrite a pedal held with the mouse.
  const Axis axes[kPadAxes] = {Axis::Steer, Axis::Throttle, Axis::Brake, Axis::Handbrake};
  for (std::size_t i = 0; i < kPadAxes; ++i) {
    // A trigger read as 0.4, 0, 0 over three frames writes 0.4, then 0, then nothing.
    if (v[i] != 0 || lastPad_[i] != 0) input.setAxis(axes[i], v[i]);
    lastPad_[i] = v[i];
  }
}

}  // namespace qb
