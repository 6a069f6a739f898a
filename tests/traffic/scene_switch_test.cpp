#include <gtest/gtest.h>

#include "app/game_components.hpp"
#include "platform/engine/component_registry.hpp"
#include "tests/engine/probe.hpp"

namespace qb::test {
namespace {

// The driving scenes' set-up switches the spawner the car prefab carries: traffic in "City With
// Traffic", none in "City", as the prefab has it in any other scene (here shown). Loading one
// after the other leaves none of the earlier scene's traffic behind.
TEST(TrafficInScenes, TheModeControllerSwitchesTheCarsSpawner) {
  Host host(fixtures("traffic"));
  registerGameComponents(host.runtime.registry());
  provideGameServices(host.runtime, GameOptions{});
  const struct {
    const char* scene;
    std::size_t traffic;
  } cases[] = {{"City With Traffic", 8}, {"City", 0}, {"City2", 8}, {"City", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    host.runtime.loadScene(c.scene);
    host.frames(90);
    ASSERT_EQ(host.runtime.sceneName(), c.scene);
    ASSERT_TRUE(host.runtime.findWithTag("Player"));
    EXPECT_EQ(host.runtime.findAllWithTag("Traffic").size(), c.traffic);
  }
}

}  // namespace
}  // namespace qb::test
