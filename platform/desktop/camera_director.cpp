/*
 * Picks the view for each frame. update() fills the result from the scene's camera, then a live
 * player car may replace it with the orbit or chase view, which still take the clear colour and
 * far plane from the scene's camera if there is one. Whenever the chase view is not used its
 * camera is reset, so it next starts in place instead of swinging over from an old position.
 */
#include "platform/desktop/camera_director.hpp"

#include <cmath>

#include "platform/engine/render_components.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/physics_scene.hpp"
#include "platform/vehicle/control/player_cars.hpp"
#include "platform/vehicle/physics/physics_world.hpp"

namespace qb {

DirectedView CameraDirector::update(Runtime& runtime, float dt, float dragDegrees) {
  DirectedView out;
  Camera* sceneCamera = nullptr;
  // The oldest live camera.
  for (Camera* cam : runtime.live<Camera>())
    if (!sceneCamera || cam->serial() < sceneCamera->serial()) sceneCamera = cam;
  if (sceneCamera) {
    out.clearColor = sceneCamera->clearColor;
    out.view =
        viewFromPlacement(sceneCamera->object().position(), sceneCamera->object().rotation());
    out.view.fieldOfView = sceneCamera->fieldOfView;
    out.view.nearPlane = sceneCamera->nearPlane;
    out.view.farPlane = sceneCamera->farPlane;
    out.kind = DirectedView::Kind::Scene;
  }

  CarController* car = playerCarController(runtime);
  GameObject* player = car ? &car->object() : nullptr;
  if (car && car->live()) {
    const float farPlane = sceneCamera ? sceneCamera->farPlane : out.view.farPlane;
    if (car->customisationMode()) {
      out.view = orbit_.update(player->position(), dt, dragDegrees);
      out.view.farPlane = farPlane;
      out.kind = DirectedView::Kind::Orbit;
      chase_.reset();
      return out;
    }
    // A car on show (held in the garage) keeps the scene's camera; a driven one is chased.
    const bool driven = car->physics() && !car->physics()->held();
    // With no scene camera even a held car, or one without physics, is chased.
    if (driven || !sceneCamera) {
      ChaseSubject subject{player->position(), player->forward(), 0, 0};
      CameraRay ray;
      if (const CarPhysics* body = car->physics()) {
        subject.slipAngle = body->bodySlipAngle();
        subject.speed = std::hypot(body->forwardSpeed(), body->lateralSpeed());
      }
      // The scenery of the car's own world keeps the eye out of walls.
      if (auto* scene = runtime.services().find<PhysicsScene>()) {
        PhysicsWorld& world = scene->world();
        // Holds the world by reference, which is enough as the ray is only used during this
        // update. Without a PhysicsScene it stays empty and nothing blocks the eye.
        ray = [&world](Vec3 from, Vec3 to) -> std::optional<float> {
          const std::optional<RayHit> hit = world.raycast(from, to);
          return hit ? std::optional<float>(hit->distance) : std::nullopt;
        };
      }
      out.view = chase_.update(subject, dt, ray);
      out.view.farPlane = farPlane;
      out.kind = DirectedView::Kind::Chase;
      return out;
    }
  }
  // Reached without a live player car or with one on show; if there is no scene camera either, the
  // default view goes out as Fallback.
  chase_.reset();
  return out;
}

}  // namespace qb
