#pragma once

// GPU programs of the 3D view. Sources stay within GLSL ES 3.0 features so a phone build can
// swap the version line and reuse them.

#include <string>

#include "platform/desktop/gl.hpp"

namespace qb {

class Log;

// A linked program; 0 when compiling failed (the log has the compiler's message).
class ShaderProgram {
 public:
  ShaderProgram() = default;
  ShaderProgram(Log& log, const char* name, const char* vertexSource, const char* fragmentSource);
  ~ShaderProgram();
  ShaderProgram(ShaderProgram&& o) noexcept : id_(o.id_) { o.id_ = 0; }
  ShaderProgram& operator=(ShaderProgram&& o) noexcept;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  GLuint id() const { return id_; }
  bool valid() const { return id_ != 0; }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  void use() const { glUseProgram(id_); }

 private:
  GLuint id_ = 0;
};

// Attribute slots shared by every program.
enum AttribSlot : GLuint {
  kAttribPosition = 0,
  kAttribNormal = 1,
  kAttribColor = 2,
  kAttribSize = 3,
  // Per instance of a batched mesh: its model matrix (4 slots), normal matrix (3 slots) and
  // colour.
  kAttribModel = 4,
  kAttribNormalMatrix = 8,
  kAttribInstanceColor = 11
};

namespace shaders {
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kFxaaVertex;
extern const char* const kFxaaFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kColorVertex;
extern const char* const kColorFragment;
inline constexpr int kMaxCascades = 4;
}  // namespace shaders

}  // namespace qb
