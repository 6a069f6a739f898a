/*
 * Moves colours between the objects that wear them, within a scene and across scene loads, and
 * serves two small garage panels. Inside a scene PaintLink copies one renderer's colour to others.
 * Across loads PaintKeeper works as a loop: its update reads colours from the garage, its load
 * step writes them to the new scene's cars, and a scene without a carousel leaves the notes
 * untouched. Scenes are told apart by what can be found in them, not by a scene name.
 */
#include "garage/showroom.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "garage/car_select_system.hpp"
#include "garage/color_change_system.hpp"
#include "platform/engine/component_registry.hpp"
#include "platform/engine/game_object.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/ui/widgets.hpp"

namespace qb {

void PanelSwitch::Show() { object().setActive(true); }
void PanelSwitch::Hide() { object().setActive(false); }

void PaintLink::follow() {
  const MeshRenderer* from = source.get();
  if (!from) return;
  for (const ComponentRef<MeshRenderer>& target : targets)
    if (MeshRenderer* to = target.get()) to->color = from->color;
}

namespace {
struct PaintKeeperRegistration {
  ComponentRef<PaintKeeper> keeper;  // the surviving instance
};

// The garage's carousel, when the loaded scene is the garage.
const CarSelectSystem* garageCarousel(Runtime& runtime) {
  // Null means either no object tagged "Scripts" or one without a CarSelectSystem; the callers
  // take both as not being in the garage.
  GameObject* scripts = runtime.findWithTag("Scripts");
  return scripts ? scripts->getComponent<CarSelectSystem>() : nullptr;
}

MeshRenderer* bodyOf(GameObject& car) {
  GameObject* body = car.findDescendant("Body");
  return body ? body->getComponent<MeshRenderer>() : nullptr;
}

// The garage's spoiler materials, when the loaded scene is the garage.
const ColorChangeSystem* garagePainter(Runtime& runtime) {
  GameObject* scripts = runtime.findWithTag("Scripts");
  return scripts ? scripts->getComponent<ColorChangeSystem>() : nullptr;
}

// Paints the wings (paint 0) and stands (paint 1) of every spoiler variant of `car`.
void paintSpoilers(GameObject& car, const std::array<std::optional<Color>, 2>& paint) {
  GameObject* group = car.findDescendant("Spoilers");
  if (!group) return;
  for (GameObject* variant : group->children())
    for (GameObject* part : variant->children()) {
      const bool wing = part->name() == "Wing";
      // A prefix test: "Stand" and "StandLeft" match, "LeftStand" does not, while a wing must be
      // named exactly "Wing".
      const bool stand = part->name().rfind("Stand", 0) == 0;
      const std::optional<Color>& c = paint[wing ? 0 : 1];
      if (auto* m = part->getComponent<MeshRenderer>(); m && (wing || stand) && c) m->color = *c;
    }
}

// Paints every part of `o` that wears `from` with `to`.
void repaint(GameObject& o, Color from, Color to) {
  // The colour to replace must be passed as a copy: the walk repaints the body itself, and a
  // reference to its colour would change midway and stop matching the remaining parts.
  if (auto* m = o.getComponent<MeshRenderer>(); m && m->color == from) m->color = to;
  for (GameObject* child : o.children()) repaint(*child, from, to);
}
}  // namespace

void PaintKeeper::onCreate() {
  auto* reg = runtime().services().find<PaintKeeperRegistration>();
  if (!reg) reg = &runtime().services().provide(std::make_unique<PaintKeeperRegistration>());
  if (!reg->keeper) {
    reg->keeper = ComponentRef<PaintKeeper>(this);
    runtime().keepAcrossLoads(object());
  } else if (reg->keeper.get() != this) {
    runtime().destroy(object());
  }
}

void PaintKeeper::onUpdate() {
  const CarSelectSystem* carousel = garageCarousel(runtime());
  if (!carousel) return;
  for (const ObjectRef& ref : carousel->cars) {
    GameObject* car = ref.get();
    const MeshRenderer* body = car ? bodyOf(*car) : nullptr;
    if (!body) continue;
    // Cars are matched by name, so two cars of one name share a note and the later one in the
    // carousel sets it.
    auto it = std::find_if(noted_.begin(), noted_.end(),
                           [&](const auto& n) { return n.first == car->name(); });
    if (it == noted_.end())
      noted_.emplace_back(car->name(), body->color);
    else
      it->second = body->color;
  }
  if (const ColorChangeSystem* painter = garagePainter(runtime()))
    for (std::size_t i = 0; i < spoilerPaint_.size() && i < painter->spoilerMaterials.size(); ++i)
      if (const MeshRenderer* m = painter->spoilerMaterials[i].get()) spoilerPaint_[i] = m->color;
}

// Has to run in a newly loaded garage before the next onUpdate, which would otherwise note the
// scene's own colours over the kept ones.
void PaintKeeper::onSceneLoaded() {
  auto paint = [&](GameObject& car) {
    // A car without a note or without a body stays as loaded. The body's present colour tells
    // which other parts belong to the paint.
    MeshRenderer* body = bodyOf(car);
    if (const Color* c = paintOf(car.name()); c && body) repaint(car, body->color, *c);
  };
  if (const CarSelectSystem* carousel = garageCarousel(runtime())) {
    for (const ObjectRef& ref : carousel->cars)
      if (GameObject* car = ref.get()) paint(*car);
    // An empty slot means that no colour was noted for that material yet, so it keeps the one the
    // scene gave it.
    if (const ColorChangeSystem* painter = garagePainter(runtime()))
      for (std::size_t i = 0; i < spoilerPaint_.size() && i < painter->spoilerMaterials.size(); ++i)
        if (MeshRenderer* m = painter->spoilerMaterials[i].get(); m && spoilerPaint_[i])
          m->color = *spoilerPaint_[i];
  } else if (GameObject* player = runtime().findWithTag("Player")) {
    paint(*player);
    paintSpoilers(*player, spoilerPaint_);
  }
}

// The pointer leads into noted_ and may dangle once onUpdate adds another car, so use it at once
// and do not keep it. Null means the name has no note.
const Color* PaintKeeper::paintOf(const std::string& car) const {
  for (const auto& [name, colour] : noted_)
    if (name == car) return &colour;
  return nullptr;
}

void CarNameplate::onUpdate() {
  const CarSelectSystem* c = carousel.get();
  if (!c || c->currentCar < 0 || static_cast<std::size_t>(c->currentCar) >= c->cars.size()) return;
  const GameObject* car = c->cars[static_cast<std::size_t>(c->currentCar)].get();
  if (!car) return;
  GameObject* name = object().findDescendant("Name");
  GameObject* index = object().findDescendant("Index");
  if (auto* l = name ? name->getComponent<Label>() : nullptr) l->text = car->name();
  // Counted from one for display: index 0 of 5 cars reads "1 / 5".
  if (auto* l = index ? index->getComponent<Label>() : nullptr)
    l->text = std::to_string(c->currentCar + 1) + " / " + std::to_string(c->cars.size());
}

void registerShowroomComponents(ComponentRegistry& r) {
  r.add<PanelSwitch>("PanelSwitch").op("Show", &PanelSwitch::Show).op("Hide", &PanelSwitch::Hide);
  r.add<PaintLink>("PaintLink")
      .field("source", &PaintLink::source)
      .field("targets", &PaintLink::targets);
  r.add<PaintKeeper>("PaintKeeper");
  r.add<CarNameplate>("CarNameplate").field("carousel", &CarNameplate::carousel);
}

}  // namespace qb
