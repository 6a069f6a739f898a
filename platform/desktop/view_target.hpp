#pragma once

// The framebuffer the 3D view is drawn into: window size, or half of it at quality level 0,
// optionally multisampled; presented by a scaling blit onto the window. A view the window's own
// size without multisampling is drawn straight into the window (no copy).

#include "platform/desktop/gl.hpp"

namespace qb {

// The 3D view's size for a window size and quality level (level 0 draws at half resolution).
struct ViewSize {
  int width = 0, height = 0;
};
ViewSize viewSizeFor(int windowWidth, int windowHeight, int qualityLevel);

class ViewTarget {
 public:
  ViewTarget() = default;
  ~ViewTarget();
  ViewTarget(const ViewTarget&) = delete;
  ViewTarget& operator=(const ViewTarget&) = delete;

  // (Re)creates the buffers when the size or sample count changes, and binds them; binds the
  // window's framebuffer when `size` is `window` and there is no multisampling.
  void bind(ViewSize size, int samples, ViewSize window = {});
  // Resolves and stretches the view onto the window's framebuffer.
  void present(int windowWidth, int windowHeight);
  ViewSize size() const { return size_; }

 private:
  void release();
  ViewSize size_;
  int samples_ = -1;
  bool direct_ = false;                       // drawing straight into the window
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;    // what is drawn into (maybe multisampled)
  GLuint resolveFbo_ = 0, resolveColor_ = 0;  // single-sampled copy when multisampling
};

}  // namespace qb
