/*
 * Compiles and links the GL programs of the 3D view and holds their GLSL text. A program is built
 * in one go by its constructor: each source gets the shared version line in front, both stages
 * compile, the attribute names are tied to the slots in shaders.hpp, and the result is linked. A
 * failure is logged and leaves id 0, so callers can test valid() before drawing. The sky and FXAA
 * vertex stages read no attributes and build their triangle from gl_VertexID, while the other
 * programs share one attribute layout.
 */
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

// Returns a shader the caller must delete, or 0 after logging the driver's message; a shader that
// failed is already deleted here.
GLuint compile(Log& log, const char* name, GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  // GLSL wants #version ahead of everything else, so it goes in as a string of its own. A #define
  // GROUND or GLASS at the head of a source then still lands behind it.
  const char* parts[2] = {kVersion, source};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The reported length can be 0 when there is no message. One zeroed char then still gives the
    // log line a terminated, empty string.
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
  // Both stages are compiled before either result is tested, so a single run logs the errors of
  // both. On failure the stage that did compile is released and id_ stays 0.
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, v);
  glAttachShader(id_, f);
  // Slots take effect only at the next link, so they are bound before glLinkProgram. Names a
  // program does not use are ignored, which lets one list serve them all. The matrices spread over
  // several slots: a_model takes 4 to 7, a_normalMatrix 8 to 10, and a_instanceColor follows at
  // 11.
  glBindAttribLocation(id_, kAttribPosition, "a_position");
  glBindAttribLocation(id_, kAttribNormal, "a_normal");
  glBindAttribLocation(id_, kAttribColor, "a_color");
  glBindAttribLocation(id_, kAttribSize, "a_size");
  glBindAttribLocation(id_, kAttribModel, "a_model");
  glBindAttribLocation(id_, kAttribNormalMatrix, "a_normalMatrix");
  glBindAttribLocation(id_, kAttribInstanceColor, "a_instanceColor");
  glLinkProgram(id_);
  // The shaders are still attached, so this only marks them; GL frees them when the program itself
  // is deleted.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    // A longer message is cut to fit, and the zeroed buffer reads as an empty string if the driver
    // writes nothing.
    char text[1024] = {};
    glGetProgramInfoLog(id_, sizeof text, nullptr, text);
    log.write(std::string("desktop: shader ") + name + " does not link: " + text);
    glDeleteProgram(id_);
    // Back to 0, so valid() is false and the destructor does not delete the same program twice.
    id_ = 0;
  }
}

ShaderProgram::~ShaderProgram() {
  // A moved-from or failed program holds 0 and owns nothing. A current GL context is needed here
  // otherwise.
  if (id_) glDeleteProgram(id_);
}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& o) noexcept {
  // Without this test a self-move would delete the program and then lose its id.
  if (this != &o) {
    if (id_) glDeleteProgram(id_);
    id_ = o.id_;
    o.id_ = 0;
  }
  return *this;
}

namespace shaders {

// Places one instance's vertex in the world and hands the lighting its inputs. Normals go through
// the inverse transpose because a stretched model would tilt them: a scale of 2 along x must halve
// a normal's x part to keep it square to the surface. The camera looks down -z in view space, so
// the sign is turned: a point 10 m ahead has z = -10 and v_depth = 10. The fragment stage compares
// that depth with the cascade ends and multiplies it by the fog density; at 100 m and a density of
// 0.01 the fog covers about 63%.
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

// Sun (Lambert and Blinn-Phong) with a hemisphere ambient from the sky and ground colours,
// cascaded shadows from one atlas (five-tap PCF when soft, else 2x2), exponential fog towards
// the sky's horizon colour. Built three ways: plain (paint, metal, rubber, lamps by their
// uniforms), GROUND (asphalt and terrain textured in world space) and GLASS (sky reflections).
const char* const kLitFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in float v_depth;
uniform vec3 u_lightDir;     // towards the sun
uniform vec3 u_lightColor;
uniform float u_ambient;
uniform vec3 u_skyColor;     // the zenith's
uniform vec3 u_groundColor;  // bounce from below
uniform vec3 u_fogColor;     // the horizon's
uniform float u_fogDensity;  // per metre
uniform vec3 u_eye;
uniform float u_specular;    // per material
uniform float u_shininess;
uniform float u_emissive;    // 1: glows in its own colour (lamps)
#ifdef GROUND
uniform sampler2D u_noise;   // tiling grey noise: r fine, g aggregate, b coarse
uniform vec2 u_groundScale;  // texture repeats per metre: grain, wear
uniform vec4 u_grain;        // grain base, fine amount, speckle amount, wear amount
#endif
uniform int u_cascadeCount;
uniform int u_softShadows;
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
  if (u_softShadows != 0) {
    // Five filtered taps a texel and a half apart: a soft edge about three texels wide.
    s += 2.0 * texture(u_shadowMap, vec3(uv, z));
    s += texture(u_shadowMap, vec3(uv + vec2(-1.5, -0.5) * u_texel, z));
    s += texture(u_shadowMap, vec3(uv + vec2(1.5, 0.5) * u_texel, z));
    s += texture(u_shadowMap, vec3(uv + vec2(-0.5, 1.5) * u_texel, z));
    s += texture(u_shadowMap, vec3(uv + vec2(0.5, -1.5) * u_texel, z));
    return s / 6.0;
  }
  s += texture(u_shadowMap, vec3(uv + vec2(-0.5, -0.5) * u_texel, z));
  s += texture(u_shadowMap, vec3(uv + vec2(0.5, -0.5) * u_texel, z));
  s += texture(u_shadowMap, vec3(uv + vec2(-0.5, 0.5) * u_texel, z));
  s += texture(u_shadowMap, vec3(uv + vec2(0.5, 0.5) * u_texel, z));
  return s * 0.25;
}

// World-space texture coordinates on the face the normal points from.
vec2 planar(vec3 n, float scale) {
  vec3 a = abs(n);
  if (a.y > 0.6) return v_world.xz * scale;
  return (a.x > a.z ? v_world.zy : v_world.xy) * scale;
}

void main() {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 albedo = v_color.rgb;
#ifdef GROUND
  // Asphalt and terrain: fine grain with aggregate speckles, and slow wear patches.
  vec3 fine = texture(u_noise, planar(n, u_groundScale.x)).rgb;
  float wide = texture(u_noise, planar(n, u_groundScale.y)).b;
  albedo *= (u_grain.x + u_grain.y * fine.r + u_grain.z * (fine.g - 0.5)) *
            (1.0 - 0.5 * u_grain.w + u_grain.w * wide);
  float specular = u_specular * (0.5 + fine.g);
#else
  float specular = u_specular;
#endif
  vec3 toEye = normalize(u_eye - v_world);
  float sun = max(dot(n, u_lightDir), 0.0) * shadowFactor(n);
  vec3 ambient = u_ambient * mix(u_groundColor, u_skyColor, 0.5 + 0.5 * n.y);
  vec3 h = normalize(u_lightDir + toEye);
  float highlight = specular * pow(max(dot(n, h), 0.0), u_shininess) * sun;
  vec3 lit = albedo * (ambient + u_lightColor * sun) + u_lightColor * highlight;
#ifdef GLASS
  // Glass mirrors the sky above and the ground below, more at a glancing look.
  float fresnel = 0.08 + 0.6 * pow(1.0 - max(dot(n, toEye), 0.0), 4.0);
  vec3 r = reflect(-toEye, n);
  lit = mix(lit, mix(u_groundColor * 0.6, u_skyColor, clamp(r.y * 2.0 + 0.5, 0.0, 1.0)), fresnel);
#endif
  lit = mix(lit, albedo * 1.15, u_emissive);
  float d = v_depth * u_fogDensity;
  float fog = 1.0 - exp(-d * d);
  fragColor = vec4(mix(lit, u_fogColor, fog), v_color.a);
}
)";

// The sky behind everything: a gradient from the horizon to the zenith, a sun disc with its
// glow, and below the horizon the haze of the ground. One triangle covers the screen.
const char* const kSkyVertex = R"(
out vec2 v_ndc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_ndc = p;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_inverseViewProj;
uniform vec3 u_eye;
uniform vec3 u_horizon;
uniform vec3 u_zenith;
uniform vec3 u_groundHaze;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
out vec4 fragColor;
void main() {
  vec4 far = u_inverseViewProj * vec4(v_ndc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - u_eye);
  float up = dir.y;
  vec3 sky = mix(u_horizon, u_zenith, pow(clamp(up, 0.0, 1.0), 0.55));
  sky = mix(sky, u_groundHaze, smoothstep(0.0, -0.08, up));
  float toSun = max(dot(dir, u_sunDir), 0.0);
  sky += u_sunColor * (0.35 * pow(toSun, 12.0) + 0.25 * pow(toSun, 90.0));
  sky = mix(sky, vec3(1.0, 0.98, 0.9), smoothstep(0.9993, 0.9996, toSun));
  fragColor = vec4(sky, 1.0);
}
)";

// Smooths the edges of the drawn view (a compact FXAA: luma edges, blended along them).
const char* const kFxaaVertex = R"(
out vec2 v_uv;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_uv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kFxaaFragment = R"(
in vec2 v_uv;
uniform sampler2D u_image;
uniform vec2 u_texel;  // 1 / the image's size
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  vec3 rgbM = texture(u_image, v_uv).rgb;
  float lNW = luma(texture(u_image, v_uv + vec2(-1.0, -1.0) * u_texel).rgb);
  float lNE = luma(texture(u_image, v_uv + vec2(1.0, -1.0) * u_texel).rgb);
  float lSW = luma(texture(u_image, v_uv + vec2(-1.0, 1.0) * u_texel).rgb);
  float lSE = luma(texture(u_image, v_uv + vec2(1.0, 1.0) * u_texel).rgb);
  float lM = luma(rgbM);
  float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
  float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
  if (lMax - lMin < max(0.0312, lMax * 0.125)) {
    fragColor = vec4(rgbM, 1.0);
    return;
  }
  vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
  float reduce = max((lNW + lNE + lSW + lSE) * 0.03125, 1.0 / 128.0);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * u_texel;
  vec3 a = 0.5 * (texture(u_image, v_uv + dir * (1.0 / 3.0 - 0.5)).rgb +
                  texture(u_image, v_uv + dir * (2.0 / 3.0 - 0.5)).rgb);
  vec3 b = a * 0.5 + 0.25 * (texture(u_image, v_uv - dir * 0.5).rgb +
                             texture(u_image, v_uv + dir * 0.5).rgb);
  float lB = luma(b);
  fragColor = vec4((lB < lMin || lB > lMax) ? a : b, 1.0);
}
)";

// Fills one shadow cascade, with that cascade's matrix as the uniform. The model matrix comes from
// the same instance slot as in the lit program, so a shadow falls where its mesh is drawn; normals
// and colours are not needed.
const char* const kDepthVertex = R"(
in vec3 a_position;
in mat4 a_model;  // per instance
uniform mat4 u_lightViewProj;
void main() { gl_Position = u_lightViewProj * a_model * vec4(a_position, 1.0); }
)";

// The shadow map's framebuffer has no colour buffer, so this colour goes nowhere there; the depth
// written by the rasteriser is the result.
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

// Cuts a round puff out of the square sprite. The coordinates run from -1 to 1 across it and r is
// the squared distance from the middle, so no root is needed. Opacity falls as (1 - r) squared:
// halfway out r is 0.25 and 56% is left, and at the rim it reaches 0, so the discard leaves no
// visible edge.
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

// Takes positions already in world space, as there is no model matrix, with a colour and opacity
// for each vertex that are blended across the triangle.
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

// Neither light nor fog is applied. The alpha has an effect only if the caller has blending
// switched on.
const char* const kColorFragment = R"(
in vec4 v_color;
out vec4 fragColor;
void main() { fragColor = v_color; }
)";

}  // namespace shaders
}  // namespace qb
