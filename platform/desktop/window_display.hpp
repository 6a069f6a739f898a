#pragma once

// The Display the game's settings talk to on the desktop: it keeps the requests and the window
// applies them each frame (frame rate, vertical sync, anti-aliasing, shadows, screen sleep,
// quality level, resolution). The screen size it reports is the window's.
//
// A resolution request caps the 3D view's resolution (drawn smaller and stretched to the window,
// as a phone does); whether the window covers the monitor is the player's choice
// (--full-screen), so a request's full-screen flag is kept but does not take over the desktop.

#include "platform/engine/display.hpp"

namespace qb {

class WindowDisplay : public Display {
 public:
  // `initialFrameRate`: frames drawn per second until the game sets a target frame rate.
  WindowDisplay(int width, int height, int initialFrameRate)
      : width_(width), height_(height), initialFrameRate_(initialFrameRate) {}

  void setTargetFrameRate(int fps) override { targetFrameRate_ = fps; }
  void setVSyncCount(int count) override { vSyncCount_ = count; }
  void setAntiAliasing(int samples) override { antiAliasing_ = samples; }
  void setShadowCascades(int cascades) override { shadowCascades_ = cascades; }
  void setShadowDistance(float distance) override { shadowDistance_ = distance; }
  void setNeverSleep(bool neverSleep) override { neverSleep_ = neverSleep; }
  int qualityLevel() const override { return quality_; }
  void setQualityLevel(int level) override { quality_ = level; }
  int screenWidth() const override { return width_; }
  int screenHeight() const override { return height_; }
  void requestResolution(int width, int height, bool fullScreen) override {
    requestedWidth_ = width;
    requestedHeight_ = height;
    requestedFullScreen_ = fullScreen;
  }

  // --- read by the window ---
  int targetFrameRate() const override { return targetFrameRate_; }  // the game's; -1: none
  // The frames per second the window draws at: the game's target, else the initial rate.
  int drawnFrameRate() const { return targetFrameRate_ > 0 ? targetFrameRate_ : initialFrameRate_; }
  int vSyncCount() const { return vSyncCount_; }
  int antiAliasing() const { return antiAliasing_; }
  int shadowCascades() const { return shadowCascades_; }
  float shadowDistance() const { return shadowDistance_; }
  bool neverSleep() const { return neverSleep_; }
  int requestedWidth() const { return requestedWidth_; }  // 0: none
  int requestedHeight() const { return requestedHeight_; }
  bool requestedFullScreen() const { return requestedFullScreen_; }
  void setWindowSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

 private:
  int width_, height_;
  int initialFrameRate_;
  int targetFrameRate_ = -1;
  int vSyncCount_ = 0;
  int antiAliasing_ = 0;
  int shadowCascades_ = 2;
  float shadowDistance_ = 80;
  bool neverSleep_ = false;
  // The desktop starts at its good level; the game's settings may lower it (0 halves the view).
  int quality_ = 2;
  int requestedWidth_ = 0, requestedHeight_ = 0;
  bool requestedFullScreen_ = false;
};

}  // namespace qb
