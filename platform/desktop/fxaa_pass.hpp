#pragma once

// The edge smoothing pass: draws the view's texture onto the bound framebuffer through FXAA,
// stretched to the viewport. It replaces multisampling, which the display set-up keeps at 0.

#include "platform/desktop/gl.hpp"
#include "platform/desktop/shaders.hpp"

namespace qb {

class Log;

class FxaaPass {
 public:
  explicit FxaaPass(Log& log);
  ~FxaaPass();
  FxaaPass(const FxaaPass&) = delete;
  FxaaPass& operator=(const FxaaPass&) = delete;

  // `texture` of `width` x `height` texels onto the window's `windowWidth` x `windowHeight`.
  void draw(GLuint texture, int width, int height, int windowWidth, int windowHeight);

 private:
  ShaderProgram program_;
  GLuint vao_ = 0;
};

}  // namespace qb
