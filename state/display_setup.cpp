/*
 * Pushes the fixed display settings first, then works out a resolution from the size kept in the
 * store and the quality level, and logs the resulting screen size.
 */
#include "state/display_setup.hpp"

#include <string>

#include "platform/core/log.hpp"
#include "platform/engine/display.hpp"
#include "platform/store/store.hpp"

namespace qb {

void applyDisplaySetup(const DisplaySettings& settings, Store& store, Display& display, Log& log) {
  display.setTargetFrameRate(settings.targetFrameRate);
  display.setVSyncCount(settings.vSyncCount);
  display.setAntiAliasing(settings.antiAliasing);
  display.setShadowCascades(settings.shadowCascades);
  display.setShadowDistance(settings.shadowDistance);
  display.setNeverSleep(settings.neverSleep);

  // The size is recorded before any request below can change it, and again on each start until
  // FirstPlay is 1.
  if (store.getInt("FirstPlay") != 1) {
    store.setInt("ScreenWidth", display.screenWidth());
    store.setInt("ScreenHeight", display.screenHeight());
  }
  const int quality = display.qualityLevel();
  const int width = store.getInt("ScreenWidth");
  const int height = store.getInt("ScreenHeight");
  int reqW = width, reqH = height;
  if (quality == 0) {
    log.write(std::to_string(width));
    log.write(std::to_string(height));
    // Halves the stored size, not the current one, so 1920x1080 gives 960x540 on every start
    // instead of shrinking further.
    reqW = width / 2;
    reqH = height / 2;
  }
  if (reqW > 0 && reqH > 0) display.requestResolution(reqW, reqH, true);
  log.write("width" + std::to_string(display.screenWidth()));
  log.write("height" + std::to_string(display.screenHeight()));
}

}  // namespace qb
