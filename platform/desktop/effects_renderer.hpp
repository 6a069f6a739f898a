#pragma once

// Draws the transparent effects of the 3D view: skid marks on the ground, then smoke puffs and
// exhaust flames.

#include <vector>

#include "platform/desktop/gl.hpp"
#include "platform/desktop/mat4.hpp"
#include "platform/desktop/shaders.hpp"

namespace qb {

class Log;
class SmokeParticles;
class SkidMarks;

class EffectsRenderer {
 public:
  explicit EffectsRenderer(Log& log);
  ~EffectsRenderer();
  EffectsRenderer(const EffectsRenderer&) = delete;
  EffectsRenderer& operator=(const EffectsRenderer&) = delete;

  // `pointScale`: viewport height in pixels times the projection's y scale, halved.
  // `flames` (exhaust flames of a preview), when given, are drawn glowing over the smoke.
  void draw(const Mat4& viewProj, float pointScale, const SkidMarks& skids,
            const SmokeParticles& smoke, const SmokeParticles* flames, Vec3 eye);

 private:
  void drawPuffs(const SmokeParticles& smoke, const Mat4& viewProj, float pointScale, Vec3 eye);

  ShaderProgram particles_, colors_;
  GLuint skidVao_ = 0, skidVbo_ = 0, smokeVao_ = 0, smokeVbo_ = 0;
  std::vector<float> scratch_;
};

}  // namespace qb
