#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/op_binding.hpp"

namespace qb {

class ComponentRegistry;

// The root of a widget tree. Layout is in reference pixels, scaled to the real window.
class Canvas : public Component {
 public:
  float referenceWidth = 1280, referenceHeight = 720;
  int sortOrder = 0;
};

// Where a widget sits inside its parent's rectangle (the canvas for a top-level widget).
// Coordinates grow right and down. `anchor` is a point of the parent (0..1 on each axis),
// `pivot` the point of this rectangle placed there, shifted by `position`.
class LayoutRect : public Component {
 public:
  Vec2 anchor{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{100, 40};
};

class Label : public Component {
 public:
  std::string text;
  Color color = Color::white();
  float fontSize = 28;
  std::string align = "center";  // "left", "center" or "right"
};

// A sprite or flat colour, tinted.
class Image : public Component {
 public:
  std::string sprite;
  Color color = Color::white();
};

// A texture shown at a size (a downloaded picture, a preview).
class RawImage : public Component {
 public:
  std::string texture;
  Vec2 size{0, 0};
  Color color = Color::white();
};

class Button : public Component {
 public:
  bool interactable = true;
  std::string image;  // sprite name; empty draws a plain panel
  Color color{0.15f, 0.17f, 0.22f, 0.92f};
  std::vector<OperationBinding> onClick;
  bool animationPlaying = false;  // a pulse while an offer waits

  // What a press does: every bound operation, in order. Ignored while not interactable.
  void click();
  void playAnimation() { animationPlaying = true; }
  void stopAnimation() { animationPlaying = false; }
};

class Toggle : public Component {
 public:
  bool isOn = false;
  std::vector<OperationBinding> onValueChanged;

  // A change (made by the player or by code) notifies the handlers with 1 or 0.
  void setIsOn(bool on);
  void click() { setIsOn(!isOn); }
};

class Slider : public Component {
 public:
  float value = 0, minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  std::vector<OperationBinding> onValueChanged;

  // Clamped (and rounded for whole numbers); a change notifies the handlers.
  void setValue(float v);
};

// A colour picker: hue, saturation and value, each 0 to 1. Every pick reports the colour to the
// handlers as "#rrggbb" (where a binding has no argument of its own), also when it is the same.
class ColorPicker : public Component {
 public:
  float hue = 0, saturation = 0, value = 1;
  std::vector<OperationBinding> onColorChanged;

  // Picks by hue, saturation and value (clamped to 0..1).
  void pickHsv(float h, float s, float v);
  // Picks a colour given on the 0-1 scale (clamped); hue and saturation follow it.
  void pick(Color c);
  Color color() const;
};

// Hue, saturation and value (0..1 each) as a colour, and back.
// Puts one widget where another one sits: its world place and its layout slot.
void placeWidgetLike(GameObject& what, const GameObject& where);

Color hsvToColor(float h, float s, float v);
void colorToHsv(Color c, float& h, float& s, float& v);
// "#rrggbb", each channel rounded to 0..255.
std::string hexColorText(Color c);
// "#rrggbb" or "#rrggbbaa" on the 0-1 scale; nothing for any other text.
std::optional<Color> parseHexColorText(std::string_view text);

void registerWidgets(ComponentRegistry& registry);

}  // namespace qb
