/*
 * Splits the camera's view into depth slices, fits a sunlit orthographic box around each, and owns
 * the depth texture they are drawn into. For a frame, begin clears the whole atlas, then
 * viewportFor selects each cascade's tile before its casters are drawn. The tile layout is written
 * down twice, in fitCascades and in viewportFor, and the two must agree.
 */
#include "platform/desktop/shadow_map.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb {

std::array<float, 4> cascadeSplits(int count, float nearPlane, float dist, float lambda) {
  std::array<float, 4> out{};
  count = std::clamp(count, 1, 4);
  // A near plane of 0 would break the division and the power below.
  const float n = std::max(nearPlane, 0.05f);
  for (int i = 0; i < count; ++i) {
    const float t = static_cast<float>(i + 1) / static_cast<float>(count);
    const float logSplit = n * std::pow(dist / n, t);
    const float uniSplit = n + (dist - n) * t;
    // Near 0.1, distance 60, two cascades: the first logarithmic split is 2.45, the uniform one
    // 30.05, and the blend at 0.7 is 10.7 m.
    out[static_cast<std::size_t>(i)] = lambda * logSplit + (1 - lambda) * uniSplit;
  }
  out[static_cast<std::size_t>(count - 1)] = dist;
  return out;
}

Cascades fitCascades(const CameraView& view, float aspect, Vec3 towardsSun, int count, float dist,
                     int tileSize) {
  Cascades c;
  if (count <= 0 || dist <= 0) return c;
  c.count = std::min(count, 4);
  c.end = cascadeSplits(c.count, view.nearPlane, dist);

  const Vec3 fwd = (view.target - view.eye).normalized();
  const float tanY = std::tan(view.fieldOfView * std::numbers::pi_v<float> / 360.0f);
  const float tanX = tanY * aspect;
  const Vec3 sun = towardsSun.normalized();
  // With the sun within about 8 degrees of overhead, the y axis would be almost parallel to the
  // view direction and lookAt would degenerate.
  const Vec3 up = std::fabs(sun.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};

  float start = view.nearPlane;
  for (int i = 0; i < c.count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const float end = c.end[k];
    // Bounding sphere of the slice [start, end]: centre on the view axis.
    const float diag2 = 1 + tanX * tanX + tanY * tanY;
    // This depth is equally far from the near and far corners. For a slice from 10 to 30 m with
    // both tangents 0.5 it is 30, and the radius 21.2.
    float centreDepth = 0.5f * (start + end) * diag2;
    centreDepth = std::min(centreDepth, end);
    const float rNear =
        std::sqrt(std::pow(start - centreDepth, 2.f) + start * start * (tanX * tanX + tanY * tanY));
    const float rFar =
        std::sqrt(std::pow(end - centreDepth, 2.f) + end * end * (tanX * tanX + tanY * tanY));
    float radius = std::max(rNear, rFar);
    radius = std::ceil(radius * 16.0f) / 16.0f;  // a steady size keeps the texel grid steady
    Vec3 centre = view.eye + fwd * centreDepth;

    // Snap the centre to whole texels in light space.
    Mat4 lightView = Mat4::lookAt({0, 0, 0}, -sun, up);
    // The light view above sits at the world's origin, so the texel grid stays put while the
    // camera moves.
    const float texel = 2 * radius / static_cast<float>(std::max(tileSize, 1));
    Vec3 ls = lightView.transformPoint(centre);
    ls.x = std::floor(ls.x / texel) * texel;
    ls.y = std::floor(ls.y / texel) * texel;
    const Mat4 back = lightView.inverseAffine();
    centre = back.transformPoint(ls);

    const float depthRange = radius + 80.0f;  // casters up to 80 m towards the sun
    const Vec3 eye = centre + sun * depthRange;
    lightView = Mat4::lookAt(eye, centre, up);
    // The far plane reaches just past the sphere's far side.
    const Mat4 proj =
        Mat4::orthographic(-radius, radius, -radius, radius, 0.1f, depthRange + radius);
    c.lightViewProj[k] = proj * lightView;
    if (c.count == 1)
      c.atlasRect[k] = {0, 0, 1, 1};
    else
      c.atlasRect[k] = {0.5f * static_cast<float>(i % 2), 0.5f * static_cast<float>(i / 2), 0.5f,
                        0.5f};
    start = end;
  }
  return c;
}

ShadowMap::ShadowMap(int atlasSize) : size_(atlasSize) {
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size_, size_, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Lookups return the comparison's result; with linear filtering GL typically blends four of
  // them.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  // There is no colour attachment, so colour drawing and reading are turned off for this
  // framebuffer.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
  glDeleteFramebuffers(1, &fbo_);
  glDeleteTextures(1, &depth_);
}

void ShadowMap::begin() {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
  // glClear obeys the depth mask; left off by an earlier pass, it would keep the old depths.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::viewportFor(int index, int count) const {
  // Index 3 in a 2048 atlas gives a 1024 tile at (1024, 1024), matching the atlasRect offset of
  // 0.5, 0.5.
  const int t = tileSize(count);
  glViewport(count > 1 ? (index % 2) * t : 0, count > 1 ? (index / 2) * t : 0, t, t);
}

}  // namespace qb
