#pragma once

#include "platform/engine/component.hpp"
#include "platform/engine/render_components.hpp"

namespace qb {

// Scene wiring of the garage panels: a button shows or hides the object this sits on (the mode
// panel hands over to the map panel this way).
class PanelSwitch : public Component {
 public:
  void Show();
  void Hide();
};

// A car part painted with another part: each frame it takes the colour of `source`, so a body
// made of several meshes (or every car's spoiler wing) changes colour with the one the paint
// buttons set.
class PaintLink : public Component {
 public:
  ComponentRef<MeshRenderer> source;

  void onStart() override { follow(); }
  void onUpdate() override { follow(); }

 private:
  void follow();
};

class CarSelectSystem;

// The carousel's nameplate: the current car's name on the child "Name" and its place in the
// line-up ("3 / 13") on the child "Index".
class CarNameplate : public Component {
 public:
  ComponentRef<CarSelectSystem> carousel;

  void onUpdate() override;
};

class ComponentRegistry;
void registerShowroomComponents(ComponentRegistry& r);

}  // namespace qb
