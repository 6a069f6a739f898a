/*
 * Describes the drawable components to the registry, pairing each field's name with its member
 * and, where a value can be out of range, with a rule.
 */
#include "platform/engine/render_components.hpp"

#include "platform/engine/component_registry.hpp"

namespace qb {

namespace {

// The primitives every target draws, or a mesh file below the assets folder.
bool meshNameIsKnown(const std::string& name) {
  for (const char* p : {"box", "cube", "sphere", "cylinder", "wheel", "plane"})
    if (name == p) return true;
  // The size test keeps the subtraction from wrapping and refuses a bare ".obj"; "a.obj", five
  // characters, passes.
  const bool objFile = name.size() > 4 && name.compare(name.size() - 4, 4, ".obj") == 0;
  // Refuses absolute paths and backslashes, and ".." anywhere in the name, so "a..b.obj" fails as
  // well as "../b.obj".
  return objFile && name.front() != '/' && name.find("..") == std::string::npos &&
         name.find('\\') == std::string::npos;
}

}  // namespace

void registerRenderComponents(ComponentRegistry& r) {
  r.add<MeshRenderer>("MeshRenderer")
      .field("mesh", &MeshRenderer::mesh,
             {"naming box, cube, sphere, cylinder, wheel, plane or a .obj file below the assets "
              "folder",
              meshNameIsKnown})
      .field("color", &MeshRenderer::color)
      .field("materials", &MeshRenderer::materials)
      .field("castShadows", &MeshRenderer::castShadows)
      .field("visible", &MeshRenderer::visible)
      .op("useMaterial", &MeshRenderer::useMaterial);
  // Both ends of the angle are excluded, since a perspective projection divides by the tangent of
  // half of it: 0 at 0 degrees, unbounded at 180.
  r.add<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView, rules::strictlyBetween(0, 180))
      .field("nearPlane", &Camera::nearPlane, rules::above(0))
      .field("farPlane", &Camera::farPlane, rules::above(0))
      .field("clearColor", &Camera::clearColor);
  r.add<Light>("Light")
      .field("color", &Light::color)
      .field("intensity", &Light::intensity, rules::atLeast(0))
      .field("ambient", &Light::ambient, rules::atLeast(0));
}

}  // namespace qb
