#pragma once

// The framebuffer the 3D view is drawn into: window size, or half of it at quality level 0,
// optionally multisampled; presented by a scaling blit onto the window, or handed to the edge
// smoothing pass as a texture. A view the window's own size without multisampling or smoothing
// is drawn straight into the window (no copy).

#include "platform/desktop/gl.hpp"

namespace qb {

// The 3D view's size for a window size and quality level (level 0 draws at half resolution).
struct ViewSize {
  int width = 0, height = 0;
};
ViewSize viewSizeFor(int windowWidth, int windowHeight, int qualityLevel);

// Whether the view's edges are smoothed by the post-process pass: from quality level 1 up.
inline bool smoothEdgesFor(int qualityLevel) { return qualityLevel >= 1; }

class ViewTarget {
 public:
  ViewTarget() = default;
  ~ViewTarget();
  ViewTarget(const ViewTarget&) = delete;
  ViewTarget& operator=(const ViewTarget&) = delete;

  // (Re)creates the buffers when the size, sample count or smoothing changes, and binds them;
  // binds the window's framebuffer when `size` is `window` with neither multisampling nor
  // smoothing.
  void bind(ViewSize size, int samples, ViewSize window = {}, bool smoothEdges = false);
  // Resolves and stretches the view onto the window's framebuffer.
  void present(int windowWidth, int windowHeight);
  // With smoothing: resolves multisamples and returns the texture holding the view.
  GLuint resolvedTexture();
  ViewSize size() const { return size_; }

 private:
  void release();
  ViewSize size_;
  int samples_ = -1;
  bool smooth_ = false;
  bool direct_ = false;                       // drawing straight into the window
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;    // what is drawn into (maybe multisampled)
  GLuint resolveFbo_ = 0, resolveColor_ = 0;  // single-sampled copy when multisampling
  GLuint texture_ = 0;                        // the colour as a texture when smoothing
};

}  // namespace qb
