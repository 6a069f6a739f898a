/*
 * Draws skid marks, smoke and optional flames as blended geometry rebuilt on the CPU for each
 * draw. Each pass fills the shared scratch vector, uploads it to its own buffer and draws before
 * the next pass reuses the vector. The draw entry point sets up blending and depth writes for the
 * puff helper, which relies on that state and changes neither. Construction and destruction make
 * GL calls, so both need a current context.
 */
#include "platform/desktop/effects_renderer.hpp"

#include <algorithm>
#include <numeric>

#include "platform/desktop/particles.hpp"
#include "platform/desktop/skid_marks.hpp"

namespace qb {

namespace {
// Vertices are interleaved floats: position at 0, colour at 3 and, for puffs, size at 7, giving
// strides of 7 or 8 floats. The buffer must be bound before the attribute pointers are set,
// because the vertex array records the buffer bound at that moment. Later uploads refill the same
// buffer object, so this runs once per array.
void vertexLayout(GLuint vao, GLuint vbo, bool withSize) {
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  const GLsizei stride = static_cast<GLsizei>((withSize ? 8 : 7) * sizeof(float));
  glEnableVertexAttribArray(kAttribPosition);
  glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(kAttribColor);
  glVertexAttribPointer(kAttribColor, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(3 * sizeof(float)));
  if (withSize) {
    glEnableVertexAttribArray(kAttribSize);
    glVertexAttribPointer(kAttribSize, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(7 * sizeof(float)));
  }
  glBindVertexArray(0);
}

void push(std::vector<float>& v, Vec3 p, Color c) {
  v.insert(v.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
}
}  // namespace

EffectsRenderer::EffectsRenderer(Log& log)
    : particles_(log, "smoke", shaders::kParticleVertex, shaders::kParticleFragment),
      colors_(log, "skid marks", shaders::kColorVertex, shaders::kColorFragment) {
  glGenVertexArrays(1, &skidVao_);
  glGenBuffers(1, &skidVbo_);
  glGenVertexArrays(1, &smokeVao_);
  glGenBuffers(1, &smokeVbo_);
  vertexLayout(skidVao_, skidVbo_, false);
  vertexLayout(smokeVao_, smokeVbo_, true);
}

EffectsRenderer::~EffectsRenderer() {
  glDeleteBuffers(1, &skidVbo_);
  glDeleteBuffers(1, &smokeVbo_);
  glDeleteVertexArrays(1, &skidVao_);
  glDeleteVertexArrays(1, &smokeVao_);
}

void EffectsRenderer::drawPuffs(const SmokeParticles& smoke, const Mat4& viewProj, float pointScale,
                                Vec3 eye) {
  const auto& puffs = smoke.puffs();
  if (!particles_.valid() || puffs.empty()) return;
  {
    // Far puffs first so the near ones blend over them.
    std::vector<std::size_t> order(puffs.size());
    // Sorting indices leaves the caller's puffs untouched and avoids moving whole particles.
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return distance(puffs[a].position, eye) > distance(puffs[b].position, eye);
    });
    scratch_.clear();
    for (std::size_t i : order) {
      const auto& p = puffs[i];
      Color c = p.color;
      c.a = p.alpha;
      push(scratch_, p.position, c);
      // The size follows the seven floats from push, completing the 8-float vertex of the smoke
      // layout.
      scratch_.push_back(p.size);
    }
    particles_.use();
    glUniformMatrix4fv(particles_.uniform("u_viewProj"), 1, GL_FALSE, viewProj.data());
    glUniform1f(particles_.uniform("u_pointScale"), pointScale);
    glUniform3f(particles_.uniform("u_eye"), eye.x, eye.y, eye.z);
    glBindBuffer(GL_ARRAY_BUFFER, smokeVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)),
                 scratch_.data(), GL_STREAM_DRAW);
    glBindVertexArray(smokeVao_);
    // Without this, GL ignores a point size written by the vertex shader and uses one fixed size.
    glEnable(GL_PROGRAM_POINT_SIZE);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(puffs.size()));
    glDisable(GL_PROGRAM_POINT_SIZE);
  }
}

void EffectsRenderer::draw(const Mat4& viewProj, float pointScale, const SkidMarks& skids,
                           const SmokeParticles& smoke, const SmokeParticles* flames, Vec3 eye) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Depth writes are off so that one transparent surface does not hide another drawn after it.
  glDepthMask(GL_FALSE);

  if (colors_.valid() && !skids.segments().empty()) {
    scratch_.clear();
    for (const auto& s : skids.segments()) {
      const Color c{0.05f, 0.05f, 0.05f, s.alpha};
      // Two triangles share the diagonal a0 to b1, so one segment gives 6 vertices, or 42 floats.
      for (Vec3 p : {s.a0, s.a1, s.b1, s.a0, s.b1, s.b0}) push(scratch_, p, c);
    }
    colors_.use();
    glUniformMatrix4fv(colors_.uniform("u_viewProj"), 1, GL_FALSE, viewProj.data());
    glBindBuffer(GL_ARRAY_BUFFER, skidVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)),
                 scratch_.data(), GL_STREAM_DRAW);
    glBindVertexArray(skidVao_);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative offsets pull the marks slightly towards the viewer in depth, so they do not flicker
    // against the ground they lie on.
    glPolygonOffset(-1, -1);
    // Seven floats make one vertex: two segments give 84 floats, hence 12 vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch_.size() / 7));
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  drawPuffs(smoke, viewProj, pointScale, eye);
  if (flames) {
    // Flames add light rather than cover what is behind them.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    drawPuffs(*flames, viewProj, pointScale, eye);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }

  glBindVertexArray(0);
  // Depth writes must come back on, since the mask also governs clearing the depth buffer.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace qb
