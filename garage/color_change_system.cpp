/*
 * Routes a colour from a named button or the picker to a mesh renderer or to the car's wheel
 * smoke. The menu's customizeOn and smokeOn flags choose the target on both paths, so a change to
 * that choice has to be made in changeColor and pickerColor alike. The colours are set on the live
 * objects; nothing is written to the store here.
 */
#include "garage/color_change_system.hpp"

#include <array>
#include <optional>
#include <string_view>

#include "garage/car_select_system.hpp"
#include "garage/menu_script.hpp"
#include "garage/shown.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/ui/widgets.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "state/catalogue.hpp"

namespace qb {

namespace {
// A colour button's name, its paint index and its fixed wheel-smoke colour (0-1 scale). Orange
// smoke is (1, 0.5, 0): given as 255 and 127 on the 0-1 scale it would clamp to yellow.
struct NamedColor {
  std::string_view name;
  // Index into `colors`, so a scene's own list must keep the order of this table.
  std::size_t paint;
  Color smoke;
};
constexpr std::array<NamedColor, 6> kNamedColors{{
    {"Black", 0, {0, 0, 0, 1}},
    {"White", 1, {1, 1, 1, 1}},
    {"Red", 2, {1, 0, 0, 1}},
    {"Blue", 3, {0, 0, 1, 1}},
    {"Orange", 4, {1, 127.0f / 255, 0, 1}},
    {"Green", 5, {0, 1, 0, 1}},
}};
}  // namespace

void ColorChangeSystem::onCreate() {
  // A list given by the scene is kept even if short: with 3 entries, "Blue" (3) finds no paint and
  // does nothing.
  if (colors.empty()) colors = catalogue(runtime()).paints;
}

void ColorChangeSystem::paintBody(Color c) {
  const CarSelectSystem* carousel = script.get();
  // Without a carousel the first car's body is painted.
  whichCar = carousel ? carousel->currentCar : 0;
  if (whichCar >= 0 && static_cast<std::size_t>(whichCar) < materials.size())
    if (MeshRenderer* body = materials[static_cast<std::size_t>(whichCar)].get()) body->color = c;
}

void ColorChangeSystem::paintSpoiler(Color c) {
  for (std::size_t i = 0; i < 2 && i < spoilerMaterials.size(); ++i)
    if (MeshRenderer* m = spoilerMaterials[i].get()) m->color = c;
}

void ColorChangeSystem::setSmoke(Color c) {
  const CarSelectSystem* carousel = script.get();
  if (CarController* car = carousel ? carousel->currentController() : nullptr)
    car->wheelSmokeColor = c;
}

void ColorChangeSystem::changeColor(const std::string& color) {
  const MenuScript* menu = menuScript.get();
  for (const NamedColor& named : kNamedColors) {
    if (named.name != color) continue;
    // With no menu, or outside customisation, the choice goes to the body.
    if (!menu || !menu->customizeOn) {
      if (named.paint < colors.size()) paintBody(colors[named.paint]);
    } else if (menu->smokeOn) {
      // Smoke takes the table's fixed colour, so it works whatever `colors` holds.
      setSmoke(named.smoke);
    } else if (named.paint < colors.size()) {
      paintSpoiler(colors[named.paint]);
    }
  }
  if (color == "Palette") setShown(palette, !visible(palette));
}

void ColorChangeSystem::PickerCallback(const std::string& c) {
  // Text that does not parse leaves the colours unchanged.
  if (auto colour = parseHexColorText(c)) pickerColor(*colour);
}

void ColorChangeSystem::pickerColor(Color c) {
  const MenuScript* menu = menuScript.get();
  if (menu && menu->customizeOn && menu->smokeOn)
    setSmoke(c);
  else if (menu && menu->customizeOn)
    paintSpoiler(c);
  else
    paintBody(c);
}

}  // namespace qb
