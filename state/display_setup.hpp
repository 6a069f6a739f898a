#pragma once

namespace qb {

class Display;
class Log;
class Store;

// What the settings applier asks of the display at every start.
struct DisplaySettings {
  int targetFrameRate = 30;
  int vSyncCount = 0;
  int antiAliasing = 0;
  int shadowCascades = 2;
  float shadowDistance = 80;
  bool neverSleep = true;
};

// Applies the display settings, records the native screen size on a first start, and requests
// the stored size (halved at quality level 0) in full screen. With no recorded size there is no
// valid size to ask for, so the current resolution is kept.
void applyDisplaySetup(const DisplaySettings& settings, Store& store, Display& display, Log& log);

}  // namespace qb
