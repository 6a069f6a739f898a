/*
 * Translates key names and tracks key state as held flags plus edges, which are set only when the
 * held flag changes and are wiped by endFrame.
 */
#include "platform/engine/input.hpp"

#include <string>

namespace qb {

namespace {
constexpr const char* kNames[] = {"escape", "enter", "space", "up", "down", "left", "right",
                                  "w",      "a",     "s",     "d",  "j",    "r",    "f12"};
// The table is indexed by the Key value, so its order must follow the enum; this checks only the
// count.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<std::size_t>(Key::Count));
}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
  std::string lower(name);
  for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // "ESC" becomes "esc", then "escape", and matches index 0.
  if (lower == "esc" || lower == "back") lower = "escape";
  for (std::size_t i = 0; i < static_cast<std::size_t>(Key::Count); ++i)
    if (lower == kNames[i]) return static_cast<Key>(i);
  return std::nullopt;
}

const char* keyName(Key key) { return kNames[static_cast<std::size_t>(key)]; }

void InputState::press(Key k) {
  if (!held_[index(k)]) down_[index(k)] = true;
  held_[index(k)] = true;
}

void InputState::release(Key k) {
  if (held_[index(k)]) up_[index(k)] = true;
  held_[index(k)] = false;
}

void InputState::endFrame() {
  down_.fill(false);
  up_.fill(false);
  // Pending releases run after the clearing, so the up edge of a tap survives to be read in the
  // next frame.
  for (std::size_t i = 0; i < kKeys; ++i)
    if (releaseAfter_[i]) {
      releaseAfter_[i] = false;
      release(static_cast<Key>(i));
    }
}

}  // namespace qb
