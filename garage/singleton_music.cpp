/*
 * Holds one music object per runtime, in a service that is made on first use by whoever asks
 * first.
 */
#include "garage/singleton_music.hpp"

#include <memory>

#include "platform/engine/runtime.hpp"

namespace qb {

namespace {
struct MusicKeeper {
  ComponentRef<SingletonMusic> obje;  // the surviving instance
};
MusicKeeper& keeper(Runtime& runtime) {
  if (auto* k = runtime.services().find<MusicKeeper>()) return *k;
  return runtime.services().provide(std::make_unique<MusicKeeper>());
}
}  // namespace

void SingletonMusic::onCreate() {
  MusicKeeper& k = keeper(runtime());
  if (!k.obje) {
    k.obje = ComponentRef<SingletonMusic>(this);
    runtime().keepAcrossLoads(object());
  } else if (k.obje.get() != this) {
    runtime().destroy(object());
  }
}

// Null until a SingletonMusic has registered; asking earlier just makes an empty holder.
SingletonMusic* registeredMusic(Runtime& runtime) { return keeper(runtime).obje.get(); }

}  // namespace qb
