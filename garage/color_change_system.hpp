#pragma once

#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/render_components.hpp"

namespace qb {

class CarSelectSystem;
class MenuScript;

// Turns a colour choice into paint or smoke by the view: the body of the current car in the
// garage view, the spoiler in the customisation view, the wheel smoke in wheel-smoke editing.
class ColorChangeSystem : public Component {
 public:
  ComponentRef<MenuScript> menuScript;
  ComponentRef<CarSelectSystem> script;
  std::vector<ComponentRef<MeshRenderer>> materials;  // each car's body, by car index
  std::vector<Color> colors;  // black, white, red, blue, orange, green; the catalogue's if none
  std::vector<ComponentRef<MeshRenderer>> spoilerMaterials;  // 0 and 1 painted together
  ObjectRef palette;

  void onCreate() override;

  // A colour button's name ("Black" ... "Green"), or "Palette" to show or hide the palette.
  void changeColor(const std::string& color);
  // The colour picker's choice, as "#rrggbb" or "#rrggbbaa".
  void PickerCallback(const std::string& c);
  void pickerColor(Color c);

 private:
  void paintBody(Color c);
  void paintSpoiler(Color c);
  void setSmoke(Color c);
  int whichCar = 0;  // the car whose body was painted last
};

}  // namespace qb
