#pragma once

#include "platform/engine/component.hpp"

namespace qb {

// Keeps the first music object alive for the whole run: the first one registers and survives
// every scene load; a later copy (a scene that holds one loaded again) destroys itself at once.
// The registration lives in the runtime, not in a process-wide variable.
class SingletonMusic : public Component {
 public:
  void onCreate() override;
};

// The registered music keeper of a runtime, or none.
SingletonMusic* registeredMusic(Runtime& runtime);

}  // namespace qb
