#pragma once

namespace qb {

// The display set-up the game asks of the device. The headless target records every request;
// the desktop target applies them to its window.
class Display {
 public:
  virtual ~Display() = default;

  virtual void setTargetFrameRate(int fps) = 0;
  // The frame rate last asked for (frames per second); 0 or less when none was. The game logic
  // steps at this rate (see logicRateFor).
  virtual int targetFrameRate() const = 0;
  virtual void setVSyncCount(int count) = 0;
  virtual void setAntiAliasing(int samples) = 0;
  virtual void setShadowCascades(int cascades) = 0;
  virtual void setShadowDistance(float distance) = 0;
  virtual void setNeverSleep(bool neverSleep) = 0;
  virtual int qualityLevel() const = 0;
  virtual void setQualityLevel(int level) = 0;
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;
  virtual void requestResolution(int width, int height, bool fullScreen) = 0;
};

// Records the requests; the screen size it reports is the one it was given (or last granted).
class RecordingDisplay : public Display {
 public:
  RecordingDisplay(int width = 1280, int height = 720) : width_(width), height_(height) {}

  void setTargetFrameRate(int fps) override { frameRate = fps; }
  int targetFrameRate() const override { return frameRate; }
  void setVSyncCount(int count) override { vSyncCount = count; }
  void setAntiAliasing(int samples) override { antiAliasing = samples; }
  void setShadowCascades(int cascades) override { shadowCascades = cascades; }
  void setShadowDistance(float distance) override { shadowDistance = distance; }
  void setNeverSleep(bool never) override { neverSleep = never; }
  int qualityLevel() const override { return quality; }
  void setQualityLevel(int level) override { quality = level; }
  int screenWidth() const override { return width_; }
  int screenHeight() const override { return height_; }
  void requestResolution(int width, int height, bool fullScreen) override {
    requestedWidth = width;
    requestedHeight = height;
    requestedFullScreen = fullScreen;
    ++resolutionRequests;
  }

  int frameRate = -1, vSyncCount = -1, antiAliasing = -1, shadowCascades = -1;
  float shadowDistance = -1;
  bool neverSleep = false;
  int quality = 0;
  int requestedWidth = 0, requestedHeight = 0, resolutionRequests = 0;
  bool requestedFullScreen = false;

 private:
  int width_, height_;
};

}  // namespace qb
