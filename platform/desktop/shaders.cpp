#include "platform/desktop/shaders.hpp"

#include <string>
#include <vector>

#include "platform/core/log.hpp"

namespace qb {

namespace {

// Desktop GL 3.3 accepts the ES 3.0 subset used below; a GLES build replaces this line with
// "#version 300 es".
constexpr const char* kVersion =
    "#version 330 core\nprecision highp float;\nprecision highp sampler2DShadow;\n";

GLuint compile(Log& log, const char* name, GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  const char* parts[2] = {kVersion, source};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> text(static_cast<std::size_t>(len > 0 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, text.data());
    log.write(std::string("desktop: shader ") + name + " does not compile: " + text.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

ShaderProgram::ShaderProgram(Log& log, const char* name, const char* vs, const char* fs) {
  GLuint v = compile(log, name, GL_VERTEX_SHADER, vs);
  GLuint f = compile(log, name, GL_FRAGMENT_SHADER, fs);
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, v);
  glAttachShader(id_, f);
  glBindAttribLocation(id_, kAttribPosition, "a_position");
  glBindAttribLocation(id_, kAttribNormal, "a_normal");
  glBindAttribLocation(id_, kAttribColor, "a_color");
  glBindAttribLocation(id_, kAttribSize, "a_size");
  glBindAttribLocation(id_, kAttribModel, "a_model");
  glBindAttribLocation(id_, kAttribNormalMatrix, "a_normalMatrix");
  glBindAttribLocation(id_, kAttribInstanceColor, "a_instanceColor");
  glLinkProgram(id_);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char text[1024] = {};
    glGetProgramInfoLog(id_, sizeof text, nullptr, text);
    log.write(std::string("desktop: shader ") + name + " does not link: " + text);
    glDeleteProgram(id_);
    id_ = 0;
  }
}

ShaderProgram::~ShaderProgram() {
  if (id_) glDeleteProgram(id_);
}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& o) noexcept {
  if (this != &o) {
    if (id_) glDeleteProgram(id_);
    id_ = o.id_;
    o.id_ = 0;
  }
  return *this;
}

namespace shaders {

const char* const kLitVertex = R"(
in vec3 a_position;
in vec3 a_normal;
in mat4 a_model;         // per instance
in mat3 a_normalMatrix;  // per instance: the model's inverse transpose
in vec4 a_instanceColor;
uniform mat4 u_viewProj;
uniform mat4 u_view;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out float v_depth;
void main() {
  vec4 world = a_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = normalize(a_normalMatrix * a_normal);
  v_color = a_instanceColor;
  v_depth = -(u_view * world).z;
  gl_Position = u_viewProj * world;
}
)";

// Lambert sun with a sky/ground ambient, cascaded shadows from one atlas (4-tap PCF), and
// distance fog towards the clear colour.
const char* const kLitFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in float v_depth;
uniform vec3 u_lightDir;     // towards the sun
uniform vec3 u_lightColor;
uniform float u_ambient;
uniform vec3 u_fogColor;
uniform float u_fogDistance;
uniform int u_cascadeCount;
uniform float u_cascadeEnd[4];
uniform mat4 u_lightViewProj[4];
uniform vec4 u_cascadeRect[4];  // atlas offset xy, scale zw
uniform float u_texel;
uniform sampler2DShadow u_shadowMap;
out vec4 fragColor;

float shadowFactor(vec3 n) {
  if (u_cascadeCount == 0) return 1.0;
  int c = -1;
  for (int i = 0; i < 4; ++i) {
    if (i < u_cascadeCount && c < 0 && v_depth < u_cascadeEnd[i]) c = i;
  }
  if (c < 0) return 1.0;
  float slope = 1.0 - max(dot(n, u_lightDir), 0.0);
  vec3 p = v_world + n * (0.04 + 0.08 * slope) * float(c + 1);
  vec4 ls = u_lightViewProj[c] * vec4(p, 1.0);
  vec3 q = ls.xyz / ls.w * 0.5 + 0.5;
  if (q.x <= 0.0 || q.x >= 1.0 || q.y <= 0.0 || q.y >= 1.0 || q.z >= 1.0) return 1.0;
  vec2 uv = u_cascadeRect[c].xy + q.xy * u_cascadeRect[c].zw;
  float z = q.z - 0.0015;
  float s = 0.0;
  s += texture(u_shadowMap, vec3(uv + vec2(-0.5, -0.5) * u_texel, z));
  s += texture(u_shadowMap, vec3(uv + vec2(0.5, -0.5) * u_texel, z));
  s += texture(u_shadowMap, vec3(uv + vec2(-0.5, 0.5) * u_texel, z));
  s += texture(u_shadowMap, vec3(uv + vec2(0.5, 0.5) * u_texel, z));
  return s * 0.25;
}

void main() {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  float diffuse = max(dot(n, u_lightDir), 0.0) * shadowFactor(n);
  float sky = 0.5 + 0.5 * n.y;
  vec3 ambient = u_ambient * mix(vec3(0.55, 0.5, 0.45), vec3(1.0, 1.02, 1.08), sky);
  vec3 lit = v_color.rgb * (ambient + u_lightColor * diffuse);
  float fog = clamp((v_depth - 0.35 * u_fogDistance) / (0.65 * u_fogDistance), 0.0, 1.0);
  fragColor = vec4(mix(lit, u_fogColor, fog * fog), v_color.a);
}
)";

const char* const kDepthVertex = R"(
in vec3 a_position;
in mat4 a_model;  // per instance
uniform mat4 u_lightViewProj;
void main() { gl_Position = u_lightViewProj * a_model * vec4(a_position, 1.0); }
)";

const char* const kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Smoke puffs as round point sprites sized in metres. A sprite has one depth for all its pixels,
// so its depth is taken half its size nearer the eye: the ground then does not slice puffs that
// sit partly below it along a hard line.
const char* const kParticleVertex = R"(
in vec3 a_position;
in vec4 a_color;
in float a_size;
uniform mat4 u_viewProj;
uniform vec3 u_eye;
uniform float u_pointScale;  // pixels per metre at one metre away
out vec4 v_color;
void main() {
  vec4 centre = u_viewProj * vec4(a_position, 1.0);
  vec3 towardsEye = normalize(u_eye - a_position);
  float pull = min(0.5 * a_size, 0.9 * length(u_eye - a_position));
  vec4 nearer = u_viewProj * vec4(a_position + towardsEye * pull, 1.0);
  gl_Position = vec4(centre.xy / centre.w * nearer.w, nearer.z, nearer.w);
  gl_PointSize = clamp(a_size * u_pointScale / max(centre.w, 0.1), 1.0, 256.0);
  v_color = a_color;
}
)";

const char* const kParticleFragment = R"(
in vec4 v_color;
out vec4 fragColor;
void main() {
  vec2 d = gl_PointCoord * 2.0 - 1.0;
  float r = dot(d, d);
  if (r > 1.0) discard;
  fragColor = vec4(v_color.rgb, v_color.a * (1.0 - r) * (1.0 - r));
}
)";

const char* const kColorVertex = R"(
in vec3 a_position;
in vec4 a_color;
uniform mat4 u_viewProj;
out vec4 v_color;
void main() {
  gl_Position = u_viewProj * vec4(a_position, 1.0);
  v_color = a_color;
}
)";

const char* const kColorFragment = R"(
in vec4 v_color;
out vec4 fragColor;
void main() { fragColor = v_color; }
)";

}  // namespace shaders
}  // namespace qb
