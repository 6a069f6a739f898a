/*
 * Owns the offscreen framebuffer of the 3D view and brings its picture to the window. A frame
 * calls bind(), draws, then calls either present() or, with smoothing, resolvedTexture(). The
 * buffers are kept between frames and made again only when bind() sees another size, sample count
 * or smoothing setting; a view that needs none of this goes straight into framebuffer 0.
 */
#include "platform/desktop/view_target.hpp"

#include <algorithm>

namespace qb {

// The floor of 1 keeps a window of no size, or one a single pixel wide, from asking for empty
// buffers. Halving rounds down: 1919 becomes 959.
ViewSize viewSizeFor(int w, int h, int quality) {
  if (quality <= 0) return {std::max(1, w / 2), std::max(1, h / 2)};
  return {std::max(1, w), std::max(1, h)};
}

// Calls GL, so the context that made the buffers must still be current.
ViewTarget::~ViewTarget() { release(); }

void ViewTarget::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (resolveColor_) glDeleteRenderbuffers(1, &resolveColor_);
  if (texture_) glDeleteTextures(1, &texture_);
  // Zeroed names make a second release() harmless and tell bind() that the buffers must be made
  // again.
  fbo_ = resolveFbo_ = color_ = depth_ = resolveColor_ = texture_ = 0;
}

namespace {

GLuint makeTexture(int w, int h) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return t;
}

}  // namespace

void ViewTarget::bind(ViewSize size, int samples, ViewSize window, bool smoothEdges) {
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Cut to what the driver offers. A request for 1 sample becomes 0, so "samples > 0" means
  // multisampled from here on.
  samples = samples > 1 ? std::min(samples, static_cast<int>(maxSamples)) : 0;
  direct_ =
      samples == 0 && !smoothEdges && size.width == window.width && size.height == window.height;
  if (direct_) {
    release();
    size_ = size;
    samples_ = -1;  // buffers are made again when the view leaves the window
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size_.width, size_.height);
    return;
  }
  if (!fbo_ || size.width != size_.width || size.height != size_.height || samples != samples_ ||
      smoothEdges != smooth_) {
    release();
    size_ = size;
    samples_ = samples;
    smooth_ = smoothEdges;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // Without multisampling the smoothing pass can read what was drawn, so the colour goes
    // directly into a texture and no resolve buffer is needed.
    if (smoothEdges && samples == 0) {
      texture_ = makeTexture(size.width, size.height);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    } else {
      glGenRenderbuffers(1, &color_);
      glBindRenderbuffer(GL_RENDERBUFFER, color_);
      // A sample count of 0 gives ordinary single-sampled storage, so one call serves both cases.
      // Colour and depth must use the same count or the framebuffer is incomplete.
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.width, size.height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    }
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.width,
                                     size.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // A multisampled buffer can be neither stretched by a blit nor read as an ordinary texture, so
    // a single-sampled copy of the same size stands between it and its use.
    if (samples > 0) {
      glGenFramebuffers(1, &resolveFbo_);
      glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
      if (smoothEdges) {
        texture_ = makeTexture(size.width, size.height);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
      } else {
        glGenRenderbuffers(1, &resolveColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.width, size.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  resolveColor_);
      }
    }
  }
  // Needed after a rebuild too, which may have left resolveFbo_ bound.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_.width, size_.height);
}

// Returns 0 when the view was bound without smoothing, as no texture exists then. Leaves the
// window's framebuffer bound, ready for the pass that draws the texture.
GLuint ViewTarget::resolvedTexture() {
  if (samples_ > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, size_.width, size_.height, 0, 0, size_.width, size_.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return texture_;
}

void ViewTarget::present(int windowWidth, int windowHeight) {
  // The picture is already in the window.
  if (direct_) return;
  GLuint source = fbo_;
  if (samples_ > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, size_.width, size_.height, 0, 0, size_.width, size_.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    source = resolveFbo_;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // At equal sizes nearest filtering copies pixel for pixel; otherwise linear filtering softens
  // the stretch.
  const bool same = size_.width == windowWidth && size_.height == windowHeight;
  glBlitFramebuffer(0, 0, size_.width, size_.height, 0, 0, windowWidth, windowHeight,
                    GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace qb
