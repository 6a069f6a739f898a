#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <vector>

namespace qb {

class Runtime;

// Why the game stands still or is silent. Each reason is on or off; a reason's effects hold while
// it is on, whoever else asks.
enum class PauseReason : std::uint8_t {
  Menu,      // the pause screen: game time stands still, the music plays on
  Advert,    // a rewarded video plays: game time stands still and every sound is silenced
  Dialog,    // a dialog waits for the player: game time stands still
  SoundOff,  // the player's sound switch: every sound is silenced, time runs
  Count
};

// The one owner of the pause: the only writer of the runtime's time scale (0 while any reason
// that stops time is on, else 1) and, through its listeners, of the global audio pause. Owned by
// the runtime's services (see pauseService).
class PauseService {
 public:
  explicit PauseService(Runtime& runtime) : runtime_(runtime) {}

  void set(PauseReason reason, bool on);
  bool active(PauseReason reason) const { return reasons_.test(index(reason)); }
  // Game time stands still.
  bool paused() const;
  // Every sound is silenced.
  bool audioPaused() const;

  // Called once when added and after every change of the reasons. A listener stays for the
  // runtime's life (the audio layer's mixer follows audioPaused()).
  using Listener = std::function<void(const PauseService&)>;
  void addListener(Listener listener);

 private:
  static std::size_t index(PauseReason r) { return static_cast<std::size_t>(r); }

  Runtime& runtime_;
  std::bitset<static_cast<std::size_t>(PauseReason::Count)> reasons_;
  std::vector<Listener> listeners_;
};

// The runtime's pause service, created on first use.
PauseService& pauseService(Runtime& runtime);

}  // namespace qb
