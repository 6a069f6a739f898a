#include "platform/engine/render_components.hpp"

#include "platform/engine/component_registry.hpp"

namespace qb {

void registerRenderComponents(ComponentRegistry& r) {
  r.add<MeshRenderer>("MeshRenderer")
      .field("mesh", &MeshRenderer::mesh)
      .field("color", &MeshRenderer::color)
      .field("materials", &MeshRenderer::materials)
      .field("castShadows", &MeshRenderer::castShadows)
      .field("visible", &MeshRenderer::visible)
      .op("useMaterial", &MeshRenderer::useMaterial);
  r.add<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearPlane", &Camera::nearPlane)
      .field("farPlane", &Camera::farPlane)
      .field("clearColor", &Camera::clearColor);
  r.add<Light>("Light")
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("ambient", &Light::ambient);
}

}  // namespace qb
