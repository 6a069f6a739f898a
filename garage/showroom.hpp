#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// Parts painted together: each frame every part in `targets` takes the colour of `source`, so a
// body made of several meshes (or every car's spoiler wing) changes colour with the one the paint
// buttons set.
class PaintLink : public Component {
 public:
  ComponentRef<MeshRenderer> source;
  std::vector<ComponentRef<MeshRenderer>> targets;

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

// Carries paint between scenes, as a painted material would: in the garage it notes each car's
// body colour by car name every frame; after every scene load it paints the cars again, the
// garage's twins and a driving scene's player car (tag "Player", named like its twin), on every
// part that wears the body's colour. The spoiler paint (the garage's two spoiler materials) goes
// the same way, onto the wings and stands of the player car's spoiler variants. The first keeper
// survives every load; a later copy destroys itself. Nothing about paint is stored.
class PaintKeeper : public Component {
 public:
  void onCreate() override;
  void onUpdate() override;
  void onSceneLoaded() override;

  // The colour noted for a car name, if it was painted in this run.
  const Color* paintOf(const std::string& car) const;

 private:
  std::vector<std::pair<std::string, Color>> noted_;
  std::array<std::optional<Color>, 2> spoilerPaint_;  // wing, stands
};

class ComponentRegistry;
void registerShowroomComponents(ComponentRegistry& r);

}  // namespace qb
