#pragma once

// The sun's shadow map: up to four cascades in one depth atlas, each fitted around a slice of the
// camera's view out to the shadow distance the display set-up asks for.

#include <array>

#include "platform/desktop/cameras.hpp"
#include "platform/desktop/gl.hpp"
#include "platform/desktop/mat4.hpp"

namespace qb {

struct Cascades {
  int count = 0;               // 0: no shadows
  std::array<float, 4> end{};  // m of view depth where each cascade stops
  std::array<Mat4, 4> lightViewProj{};
  std::array<std::array<float, 4>, 4> atlasRect{};  // offset x, y and scale x, y in the atlas
};

// Split distances between a uniform and a logarithmic spread (lambda 0..1), the usual practical
// compromise: near cascades small and sharp, far ones wide.
std::array<float, 4> cascadeSplits(int count, float nearPlane, float shadowDistance,
                                   float lambda = 0.7f);

// Fits each cascade's orthographic light view around the bounding sphere of its view slice,
// snapped to whole shadow texels so the shadows do not shimmer as the camera moves.
// `towardsSun` points from the ground to the sun.
Cascades fitCascades(const CameraView& view, float aspect, Vec3 towardsSun, int count,
                     float shadowDistance, int tileSize);

class ShadowMap {
 public:
  explicit ShadowMap(int atlasSize = 2048);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  int atlasSize() const { return size_; }
  int tileSize(int cascadeCount) const { return cascadeCount > 1 ? size_ / 2 : size_; }
  GLuint texture() const { return depth_; }
  // Binds the atlas for drawing and clears it.
  void begin();
  // Restricts drawing to cascade `index`'s tile.
  void viewportFor(int index, int cascadeCount) const;

 private:
  int size_;
  GLuint fbo_ = 0, depth_ = 0;
};

}  // namespace qb
