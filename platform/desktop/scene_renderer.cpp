#include "platform/desktop/scene_renderer.hpp"

#include <algorithm>
#include <string>

#include "platform/engine/render_components.hpp"
#include "platform/engine/runtime.hpp"

namespace qb {

namespace {
constexpr Color kMagenta{1, 0, 1, 1};
}

SceneRenderer::SceneRenderer(Log& log, std::filesystem::path assetsDir)
    : log_(log),
      meshes_(log, std::move(assetsDir)),
      lit_(log, "lit", shaders::kLitVertex, shaders::kLitFragment),
      depth_(log, "shadow", shaders::kDepthVertex, shaders::kDepthFragment),
      effects_(log) {}

void SceneRenderer::collect(GameObject& obj, const Mat4& parent) {
  if (!obj.activeSelf() || obj.destroyed()) return;
  const Transform& t = obj.local();
  const Mat4 world = parent * Mat4::trs(t.position, t.rotation, t.scale);
  for (const auto& c : obj.components()) {
    auto* mr = dynamic_cast<MeshRenderer*>(c.get());
    if (!mr || !mr->live() || !mr->visible) continue;
    const GpuMesh& mesh = meshes_.get(mr->mesh, obj);
    items_.push_back({world, mesh.placeholder ? kMagenta : mr->color, &mesh, mr->castShadows});
  }
  for (GameObject* child : obj.children()) collect(*child, world);
}

void SceneRenderer::render(Runtime& runtime, const DirectedView& dv, int width, int height,
                           const ShadowSettings& shadowSettings, const SkidMarks& skids,
                           const SmokeParticles& smoke, const SmokeParticles* flames) {
  items_.clear();
  for (GameObject* root : runtime.roots()) collect(*root, Mat4::identity());

  // The sun: the first live Light, shining along its forward axis.
  Vec3 towardsSun = Vec3{0.35f, 0.8f, -0.45f}.normalized();
  Color sunColor{1, 0.97f, 0.9f, 1};
  float ambient = 0.4f;
  bool haveLight = false;
  runtime.forEachComponent([&](Component& c) {
    if (haveLight || !c.live()) return;
    if (auto* light = dynamic_cast<Light*>(&c)) {
      towardsSun = -light->object().forward();
      sunColor = {light->color.r * light->intensity, light->color.g * light->intensity,
                  light->color.b * light->intensity, 1};
      ambient = light->ambient;
      haveLight = true;
    }
  });

  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
  const Mat4 view = dv.view.view();
  const Mat4 proj = dv.view.projection(aspect);
  const Mat4 viewProj = proj * view;

  // Shadows only matter where the sun is above the horizon.
  const int cascadeCount = towardsSun.y > 0.05f ? std::clamp(shadowSettings.cascades, 1, 4) : 0;
  const Cascades cascades =
      fitCascades(dv.view, aspect, towardsSun, shadowSettings.distance > 0 ? cascadeCount : 0,
                  shadowSettings.distance, shadowMap_.tileSize(cascadeCount));

  GLint target = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);

  if (cascades.count > 0 && depth_.valid()) {
    shadowMap_.begin();
    depth_.use();
    const GLint uModel = depth_.uniform("u_model");
    const GLint uLvp = depth_.uniform("u_lightViewProj");
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    for (int i = 0; i < cascades.count; ++i) {
      shadowMap_.viewportFor(i, cascades.count);
      glUniformMatrix4fv(uLvp, 1, GL_FALSE,
                         cascades.lightViewProj[static_cast<std::size_t>(i)].data());
      for (const Item& it : items_) {
        if (!it.castShadows) continue;
        glUniformMatrix4fv(uModel, 1, GL_FALSE, it.model.data());
        meshes_.draw(*it.mesh);
      }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(0, 0, width, height);
  glClearColor(dv.clearColor.r, dv.clearColor.g, dv.clearColor.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!lit_.valid()) return;

  lit_.use();
  glUniformMatrix4fv(lit_.uniform("u_viewProj"), 1, GL_FALSE, viewProj.data());
  glUniformMatrix4fv(lit_.uniform("u_view"), 1, GL_FALSE, view.data());
  glUniform3f(lit_.uniform("u_lightDir"), towardsSun.x, towardsSun.y, towardsSun.z);
  glUniform3f(lit_.uniform("u_lightColor"), sunColor.r, sunColor.g, sunColor.b);
  glUniform1f(lit_.uniform("u_ambient"), ambient);
  glUniform3f(lit_.uniform("u_fogColor"), dv.clearColor.r, dv.clearColor.g, dv.clearColor.b);
  glUniform1f(lit_.uniform("u_fogDistance"), dv.view.farPlane);
  glUniform1i(lit_.uniform("u_cascadeCount"), cascades.count);
  glUniform1fv(lit_.uniform("u_cascadeEnd"), 4, cascades.end.data());
  glUniformMatrix4fv(lit_.uniform("u_lightViewProj"), 4, GL_FALSE,
                     cascades.lightViewProj[0].data());
  glUniform4fv(lit_.uniform("u_cascadeRect"), 4, cascades.atlasRect[0].data());
  glUniform1f(lit_.uniform("u_texel"), 1.0f / static_cast<float>(shadowMap_.atlasSize()));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
  glUniform1i(lit_.uniform("u_shadowMap"), 0);

  const GLint uModel = lit_.uniform("u_model");
  const GLint uNormal = lit_.uniform("u_normalMatrix");
  const GLint uColor = lit_.uniform("u_color");
  for (const Item& it : items_) {
    // Normals go through the inverse transpose so scaled boxes keep square-on normals.
    Mat4 inv = it.model.inverseAffine();
    Mat4 normal;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) normal.at(r, c) = inv.at(c, r);
    glUniformMatrix4fv(uModel, 1, GL_FALSE, it.model.data());
    glUniformMatrix4fv(uNormal, 1, GL_FALSE, normal.data());
    glUniform4f(uColor, it.color.r, it.color.g, it.color.b, it.color.a);
    // Translucent materials blend over what is behind them.
    if (it.color.a < 0.999f) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    meshes_.draw(*it.mesh);
    if (it.color.a < 0.999f) glDisable(GL_BLEND);
  }
  glBindVertexArray(0);

  const float pointScale = 0.5f * static_cast<float>(height) * proj.at(1, 1);
  effects_.draw(viewProj, pointScale, skids, smoke, flames, dv.view.eye);
}

}  // namespace qb
