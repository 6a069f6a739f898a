#include "garage/showroom.hpp"

#include <string>

#include "garage/car_select_system.hpp"
#include "platform/engine/component_registry.hpp"
#include "platform/engine/game_object.hpp"
#include "platform/ui/widgets.hpp"

namespace qb {

void PanelSwitch::Show() { object().setActive(true); }
void PanelSwitch::Hide() { object().setActive(false); }

void PaintLink::follow() {
  const MeshRenderer* from = source.get();
  if (!from) return;
  if (auto* own = object().getComponent<MeshRenderer>()) own->color = from->color;
}

void CarNameplate::onUpdate() {
  const CarSelectSystem* c = carousel.get();
  if (!c || c->currentCar < 0 || static_cast<std::size_t>(c->currentCar) >= c->cars.size()) return;
  const GameObject* car = c->cars[static_cast<std::size_t>(c->currentCar)].get();
  if (!car) return;
  GameObject* name = object().findDescendant("Name");
  GameObject* index = object().findDescendant("Index");
  if (auto* l = name ? name->getComponent<Label>() : nullptr) l->text = car->name();
  if (auto* l = index ? index->getComponent<Label>() : nullptr)
    l->text = std::to_string(c->currentCar + 1) + " / " + std::to_string(c->cars.size());
}

void registerShowroomComponents(ComponentRegistry& r) {
  r.add<PanelSwitch>("PanelSwitch").op("Show", &PanelSwitch::Show).op("Hide", &PanelSwitch::Hide);
  r.add<PaintLink>("PaintLink").field("source", &PaintLink::source);
  r.add<CarNameplate>("CarNameplate").field("carousel", &CarNameplate::carousel);
}

}  // namespace qb
