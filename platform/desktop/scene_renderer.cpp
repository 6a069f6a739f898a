#include "platform/desktop/scene_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/desktop/ground_texture.hpp"
#include "platform/engine/render_components.hpp"
#include "platform/engine/runtime.hpp"

namespace qb {

namespace {
constexpr Color kMagenta{1, 0, 1, 1};

// How each material shades: which lit program, its highlight, glow, and for the ground the
// texture's repeats per metre (grain, wear) and weights (grain base, fine, speckles, wear).
struct MaterialLook {
  int program;
  float specular, shininess, emissive;
  float groundScale[2];
  float grain[4];
};
constexpr MaterialLook kLooks[] = {
    {0, 0.35f, 48, 0, {}, {}},                                       // paint
    {1, 0.06f, 24, 0, {0.45f, 0.021f}, {0.68f, 0.42f, 0.3f, 0.2f}},  // asphalt
    {1, 0.02f, 8, 0, {0.12f, 0.013f}, {0.7f, 0.5f, 0.12f, 0.4f}},    // terrain
    {2, 1.2f, 120, 0, {}, {}},                                       // glass
    {0, 0.9f, 70, 0, {}, {}},                                        // metal
    {0, 0.06f, 12, 0, {}, {}},                                       // rubber
    {0, 0, 8, 1, {}, {}},                                            // lamp
};
const MaterialLook& lookOf(Material m) { return kLooks[static_cast<int>(m)]; }

std::string withDefine(const char* define, const char* source) {
  return std::string(define) + source;
}
// Below these radii on screen (pixels) a round primitive or a car part draws with its coarser
// facets, each level straying under about a pixel from the finest (see coarsePrimitiveMesh).
constexpr float kCoarseBelowPixels[] = {28, 8};

// The level of `fine` for bounds of `pixels` radius on screen or in the shadow map.
const GpuMesh* levelFor(const GpuMesh* fine, float pixels) {
  const GpuMesh* mesh = fine;
  for (float below : kCoarseBelowPixels)
    if (pixels < below && mesh->coarse) mesh = mesh->coarse;
  return mesh;
}
}  // namespace

SceneRenderer::SceneRenderer(Log& log, std::filesystem::path assetsDir)
    : log_(log),
      meshes_(log, std::move(assetsDir)),
      lit_{ShaderProgram(log, "lit", shaders::kLitVertex, shaders::kLitFragment),
           ShaderProgram(log, "lit ground", shaders::kLitVertex,
                         withDefine("#define GROUND\n", shaders::kLitFragment).c_str()),
           ShaderProgram(log, "lit glass", shaders::kLitVertex,
                         withDefine("#define GLASS\n", shaders::kLitFragment).c_str())},
      depth_(log, "shadow", shaders::kDepthVertex, shaders::kDepthFragment),
      sky_(log, "sky", shaders::kSkyVertex, shaders::kSkyFragment),
      effects_(log) {
  glGenBuffers(1, &instanceBuffer_);
  glGenVertexArrays(1, &emptyVao_);
  constexpr int kNoiseSize = 256;
  const auto levels = mipLevels(groundNoise(kNoiseSize), kNoiseSize);
  glGenTextures(1, &noiseTexture_);
  glBindTexture(GL_TEXTURE_2D, noiseTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (std::size_t level = 0; level < levels.size(); ++level) {
    const int size = kNoiseSize >> level;
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGB8, size, size, 0, GL_RGB,
                 GL_UNSIGNED_BYTE, levels[level].data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, 0);
}

SceneRenderer::~SceneRenderer() {
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteTextures(1, &noiseTexture_);
}

SkyColors skyColorsFor(Color c) {
  const auto mix = [](Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
  };
  SkyColors s;
  s.horizon = mix(c, {1, 1, 1, 1}, 0.18f);
  s.zenith = {c.r * 0.55f, c.g * 0.72f, std::min(1.0f, c.b * 1.02f), 1};
  s.groundHaze = mix(s.horizon, {0.42f, 0.42f, 0.4f, 1}, 0.35f);
  // Sky light keeps the old ambient's strength: near white, a little of the sky's hue.
  const float peak = std::max({c.r, c.g, c.b, 0.05f});
  s.ambientSky = mix({1, 1.02f, 1.08f, 1}, {c.r / peak, c.g / peak, c.b / peak, 1}, 0.3f);
  s.ambientGround = {0.55f, 0.5f, 0.45f, 1};
  return s;
}

namespace {

float determinant3(const Mat4& m) {
  return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
         m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
         m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

Mat4 worldMatrix(const GameObject& obj) {
  const Transform& t = obj.local();
  const Mat4 local = Mat4::trs(t.position, t.rotation, t.scale);
  return obj.parent() ? worldMatrix(*obj.parent()) * local : local;
}

}  // namespace

const SceneRenderer::CachedMesh& SceneRenderer::placed(const MeshRenderer& mr) {
  auto& cached = meshCache_[&mr];
  const std::uint32_t changes = mr.object().placeChanges();
  const bool fresh = cached.mesh && cached.serial == mr.serial();
  if (fresh && cached.name == mr.mesh && cached.placeChanges == changes) return cached;
  if (!fresh || cached.name != mr.mesh) {
    cached.name = mr.mesh;
    cached.mesh = &meshes_.get(mr.mesh, mr.object());
  }
  cached.serial = mr.serial();
  cached.placeChanges = changes;
  const Mat4 model = worldMatrix(mr.object());
  std::copy(model.m.begin(), model.m.end(), cached.instance.model);
  // Normals go through the inverse transpose so scaled boxes keep square-on normals.
  const Mat4 inv = model.inverseAffine();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) cached.instance.normal[c * 3 + r] = inv.at(c, r);
  cached.cullBackFaces = cached.mesh->closed && determinant3(model) > 0;
  cached.bounds = placeSphere(model, cached.mesh->bounds);
  return cached;
}

void SceneRenderer::collect(Runtime& runtime, Vec3 eye, float pixelsPerMetre) {
  items_.clear();
  const auto renderers = runtime.live<MeshRenderer>();
  if (meshCache_.size() > 2 * renderers.size() + 64) meshCache_.clear();
  for (MeshRenderer* mr : renderers) {
    if (!mr->visible) continue;
    const CachedMesh& place = placed(*mr);
    const GpuMesh& mesh = *place.mesh;
    Item it{&place, mesh.placeholder ? kMagenta : mr->color, &mesh, 0, mr->castShadows};
    const BoundingSphere& bounds = place.bounds;
    const Vec3 d = bounds.centre - eye;
    it.distance2 = dot(d, d);
    if (mesh.coarse) {
      const float dist = std::sqrt(it.distance2);
      it.mesh =
          levelFor(&mesh, dist > bounds.radius ? bounds.radius * pixelsPerMetre / dist : 1e9f);
    }
    items_.push_back(it);
  }
}

void SceneRenderer::drawBatches(const std::vector<Drawn>& batch, Pass pass) {
  const bool main = pass != Pass::Shadow;
  // Translucent back faces show through their front ones.
  const bool mayCull = pass == Pass::Opaque;
  if (batch.empty()) return;
  instances_.resize(batch.size());
  for (std::size_t i = 0; i < batch.size(); ++i) {
    const Item& it = *batch[i].item;
    Instance& in = instances_[i] = it.place->instance;
    in.color[0] = it.color.r;
    in.color[1] = it.color.g;
    in.color[2] = it.color.b;
    in.color[3] = it.color.a;
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
               instances_.data(), GL_STREAM_DRAW);
  for (std::size_t first = 0; first < batch.size();) {
    const GpuMesh* mesh = batch[first].mesh;
    const bool cull = mayCull && batch[first].item->place->cullBackFaces;
    std::size_t last = first + 1;
    while (last < batch.size() && batch[last].mesh == mesh &&
           (mayCull && batch[last].item->place->cullBackFaces) == cull)
      ++last;
    if (cull)
      glEnable(GL_CULL_FACE);
    else
      glDisable(GL_CULL_FACE);
    if (main && (first == 0 || batch[first - 1].mesh->material != mesh->material)) {
      const MaterialLook& look = lookOf(mesh->material);
      const ShaderProgram& program = lit_[static_cast<std::size_t>(look.program)];
      if (boundLit_ != look.program) {
        program.use();
        boundLit_ = look.program;
      }
      glUniform1f(program.uniform("u_specular"), look.specular);
      glUniform1f(program.uniform("u_shininess"), look.shininess);
      glUniform1f(program.uniform("u_emissive"), look.emissive);
      if (look.program == 1) {
        glUniform2fv(program.uniform("u_groundScale"), 1, look.groundScale);
        glUniform4fv(program.uniform("u_grain"), 1, look.grain);
      }
    }
    glBindVertexArray(mesh->vao);
    const std::size_t base = first * sizeof(Instance);
    const auto attrib = [&](GLuint loc, GLint size, std::size_t offset) {
      glEnableVertexAttribArray(loc);
      glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(base + offset));
      glVertexAttribDivisor(loc, 1);
    };
    for (GLuint c = 0; c < 4; ++c)
      attrib(kAttribModel + c, 4, offsetof(Instance, model) + c * 4 * sizeof(float));
    for (GLuint c = 0; c < 3; ++c)
      attrib(kAttribNormalMatrix + c, 3, offsetof(Instance, normal) + c * 3 * sizeof(float));
    attrib(kAttribInstanceColor, 4, offsetof(Instance, color));
    meshes_.drawInstanced(*mesh, static_cast<int>(last - first));
    first = last;
  }
  glDisable(GL_CULL_FACE);
}

void SceneRenderer::render(Runtime& runtime, const DirectedView& dv, int width, int height,
                           const ShadowSettings& shadowSettings, const SkidMarks& skids,
                           const SmokeParticles& smoke, const SmokeParticles* flames) {
  // The sun: the oldest live Light, shining along its forward axis.
  Vec3 towardsSun = Vec3{0.35f, 0.8f, -0.45f}.normalized();
  Color sunColor{1, 0.97f, 0.9f, 1};
  float ambient = 0.4f;
  const Light* light = nullptr;
  for (const Light* l : runtime.live<Light>())
    if (!light || l->serial() < light->serial()) light = l;
  if (light) {
    towardsSun = -light->object().forward();
    sunColor = {light->color.r * light->intensity, light->color.g * light->intensity,
                light->color.b * light->intensity, 1};
    ambient = light->ambient;
  }

  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
  const Mat4 view = dv.view.view();
  const Mat4 proj = dv.view.projection(aspect);
  const Mat4 viewProj = proj * view;
  const float pixelsPerMetre = 0.5f * static_cast<float>(height) * proj.at(1, 1);
  collect(runtime, dv.view.eye, pixelsPerMetre);

  // Shadows only matter where the sun is above the horizon and something casts them (a view of
  // widgets alone then skips clearing the shadow atlas).
  const bool anyCaster =
      std::any_of(items_.begin(), items_.end(), [](const Item& it) { return it.castShadows; });
  const int cascadeCount =
      towardsSun.y > 0.05f && anyCaster ? std::clamp(shadowSettings.cascades, 1, 4) : 0;
  const Cascades cascades =
      fitCascades(dv.view, aspect, towardsSun, shadowSettings.distance > 0 ? cascadeCount : 0,
                  shadowSettings.distance, shadowMap_.tileSize(cascadeCount));

  GLint target = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // Every view of the left-handed world is a reflection (Mat4::lookAt): fronts wind clockwise.
  glFrontFace(GL_CW);

  if (cascades.count > 0 && depth_.valid()) {
    shadowMap_.begin();
    depth_.use();
    const GLint uLvp = depth_.uniform("u_lightViewProj");
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    for (int i = 0; i < cascades.count; ++i) {
      shadowMap_.viewportFor(i, cascades.count);
      glUniformMatrix4fv(uLvp, 1, GL_FALSE,
                         cascades.lightViewProj[static_cast<std::size_t>(i)].data());
      // Only casters inside the cascade's light-space box: the GPU clips to that same box.
      const Mat4& lightViewProj = cascades.lightViewProj[static_cast<std::size_t>(i)];
      const Frustum box = Frustum::fromViewProjection(lightViewProj);
      // Shadow-map texels per metre (the light's view is orthographic): a caster takes the level
      // of its mesh that its size in the map asks for. The filtered edge is about three texels
      // wide, so a form straying up to two texels from the finest counts as a pixel on screen.
      const float texelsPerMetre =
          0.5f * static_cast<float>(shadowMap_.tileSize(cascades.count)) *
          Vec3{lightViewProj.at(0, 0), lightViewProj.at(0, 1), lightViewProj.at(0, 2)}.length();
      batch_.clear();
      for (const Item& it : items_)
        if (it.castShadows && box.touches(it.place->bounds))
          batch_.push_back(
              {&it, levelFor(it.place->mesh, 0.5f * it.place->bounds.radius * texelsPerMetre)});
      std::stable_sort(batch_.begin(), batch_.end(),
                       [](const Drawn& a, const Drawn& b) { return a.mesh < b.mesh; });
      drawBatches(batch_, Pass::Shadow);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(0, 0, width, height);
  glClearColor(dv.clearColor.r, dv.clearColor.g, dv.clearColor.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const SkyColors sky = skyColorsFor(dv.clearColor);
  for (const ShaderProgram& lit : lit_)
    if (!lit.valid()) return;

  for (const ShaderProgram& lit : lit_) {
    lit.use();
    glUniformMatrix4fv(lit.uniform("u_viewProj"), 1, GL_FALSE, viewProj.data());
    glUniformMatrix4fv(lit.uniform("u_view"), 1, GL_FALSE, view.data());
    glUniform3f(lit.uniform("u_lightDir"), towardsSun.x, towardsSun.y, towardsSun.z);
    glUniform3f(lit.uniform("u_lightColor"), sunColor.r, sunColor.g, sunColor.b);
    glUniform1f(lit.uniform("u_ambient"), ambient);
    glUniform3f(lit.uniform("u_fogColor"), sky.horizon.r, sky.horizon.g, sky.horizon.b);
    glUniform3f(lit.uniform("u_skyColor"), sky.ambientSky.r, sky.ambientSky.g, sky.ambientSky.b);
    glUniform3f(lit.uniform("u_groundColor"), sky.ambientGround.r, sky.ambientGround.g,
                sky.ambientGround.b);
    // Fog: about a fifth at 35 % of the far plane, two thirds at 75 %.
    glUniform1f(lit.uniform("u_fogDensity"), 1.4f / std::max(dv.view.farPlane, 1.0f));
    glUniform3f(lit.uniform("u_eye"), dv.view.eye.x, dv.view.eye.y, dv.view.eye.z);
    glUniform1i(lit.uniform("u_softShadows"), shadowSettings.soft ? 1 : 0);
    glUniform1i(lit.uniform("u_cascadeCount"), cascades.count);
    glUniform1fv(lit.uniform("u_cascadeEnd"), 4, cascades.end.data());
    glUniformMatrix4fv(lit.uniform("u_lightViewProj"), 4, GL_FALSE,
                       cascades.lightViewProj[0].data());
    glUniform4fv(lit.uniform("u_cascadeRect"), 4, cascades.atlasRect[0].data());
    glUniform1f(lit.uniform("u_texel"), 1.0f / static_cast<float>(shadowMap_.atlasSize()));
    glUniform1i(lit.uniform("u_shadowMap"), 0);
    glUniform1i(lit.uniform("u_noise"), 1);
  }
  boundLit_ = -1;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, noiseTexture_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());

  // Opaque first, by mesh; then the translucent far to near, blended over what is behind.
  const Frustum frustum = Frustum::fromViewProjection(viewProj);
  batch_.clear();
  std::vector<Drawn> translucent;
  for (const Item& it : items_) {
    if (!frustum.touches(it.place->bounds)) continue;
    (it.color.a < 0.999f ? translucent : batch_).push_back({&it, it.mesh});
  }
  // Near to far within each mesh, so what hides behind nearer walls fails the depth test
  // before it is shaded.
  std::sort(batch_.begin(), batch_.end(), [](const Drawn& da, const Drawn& db) {
    const Item* a = da.item;
    const Item* b = db.item;
    // By program, then material in the order of the enum (asphalt before the terrain below and
    // around it, so what lies under the floor fails the depth test unshaded).
    const int pa = lookOf(a->mesh->material).program, pb = lookOf(b->mesh->material).program;
    if (pa != pb) return pa < pb;
    if (a->mesh->material != b->mesh->material) return a->mesh->material < b->mesh->material;
    if (a->mesh != b->mesh) return a->mesh < b->mesh;
    if (a->place->cullBackFaces != b->place->cullBackFaces) return a->place->cullBackFaces;
    return a->distance2 < b->distance2;
  });
  drawBatches(batch_, Pass::Opaque);
  // The sky where nothing opaque was drawn (it sits at the far end of the depth range).
  drawSky(dv, aspect, sky, towardsSun, sunColor);
  if (!translucent.empty()) {
    std::stable_sort(translucent.begin(), translucent.end(), [](const Drawn& a, const Drawn& b) {
      return a.item->distance2 > b.item->distance2;
    });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawBatches(translucent, Pass::Translucent);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);

  effects_.draw(viewProj, pixelsPerMetre, skids, smoke, flames, dv.view.eye);
  glFrontFace(GL_CCW);
}

void SceneRenderer::drawSky(const DirectedView& dv, float aspect, const SkyColors& sky,
                            Vec3 towardsSun, Color sunColor) {
  if (!sky_.valid()) return;
  // The inverse of the view-projection without the eye's position: rays from the camera.
  const Vec3 forward = (dv.view.target - dv.view.eye).normalized();
  const Vec3 right = cross(dv.view.up, forward).normalized();  // as Mat4::lookAt
  const Vec3 up = cross(forward, right);
  const float tanHalf = std::tan(dv.view.fieldOfView * 0.5f * 3.14159265f / 180.0f);
  Mat4 rays = Mat4::identity();
  for (int r = 0; r < 3; ++r) {
    const float rv[3] = {right.x, right.y, right.z}, uv[3] = {up.x, up.y, up.z},
                fv[3] = {forward.x, forward.y, forward.z};
    rays.at(r, 0) = rv[r] * tanHalf * aspect;
    rays.at(r, 1) = uv[r] * tanHalf;
    rays.at(r, 2) = 0;
    rays.at(r, 3) = fv[r];
  }
  rays.at(3, 0) = rays.at(3, 1) = rays.at(3, 2) = 0;
  rays.at(3, 3) = 1;
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  sky_.use();
  glUniformMatrix4fv(sky_.uniform("u_inverseViewProj"), 1, GL_FALSE, rays.data());
  glUniform3f(sky_.uniform("u_eye"), 0, 0, 0);
  glUniform3f(sky_.uniform("u_horizon"), sky.horizon.r, sky.horizon.g, sky.horizon.b);
  glUniform3f(sky_.uniform("u_zenith"), sky.zenith.r, sky.zenith.g, sky.zenith.b);
  glUniform3f(sky_.uniform("u_groundHaze"), sky.groundHaze.r, sky.groundHaze.g, sky.groundHaze.b);
  glUniform3f(sky_.uniform("u_sunDir"), towardsSun.x, towardsSun.y, towardsSun.z);
  glUniform3f(sky_.uniform("u_sunColor"), sunColor.r, sunColor.g, sunColor.b);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  boundLit_ = -1;
}

}  // namespace qb
