/*
 * Covers the window's framebuffer with one triangle that samples the given texture. The GL context
 * must be current for the constructor, draw() and the destructor.
 */
#include "platform/desktop/fxaa_pass.hpp"

namespace qb {

FxaaPass::FxaaPass(Log& log) : program_(log, "fxaa", shaders::kFxaaVertex, shaders::kFxaaFragment) {
  // Core profile refuses to draw without a bound vertex array, even one with no attributes.
  glGenVertexArrays(1, &vao_);
}

FxaaPass::~FxaaPass() { glDeleteVertexArrays(1, &vao_); }

void FxaaPass::draw(GLuint texture, int width, int height, int windowWidth, int windowHeight) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, windowWidth, windowHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // The window is already bound with its viewport set, so later drawing lands there even when this
  // pass is skipped.
  if (!program_.valid() || !texture) return;
  program_.use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glUniform1i(program_.uniform("u_image"), 0);
  glUniform2f(program_.uniform("u_texel"), 1.0f / static_cast<float>(width > 0 ? width : 1),
              1.0f / static_cast<float>(height > 0 ? height : 1));
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace qb
