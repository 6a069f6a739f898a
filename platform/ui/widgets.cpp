/*
 * Gives the interactive widgets their behaviour, converts colours between channels, hue form and
 * hex text, and registers the widgets' fields and operations. The value setters store first and
 * notify second, so a handler that reads the widget sees the new value. Handlers run from a local
 * copy of the list, which stays valid if one of them changes or destroys the widget. The picker
 * keeps only hue, saturation and value and works out its colour on demand.
 */
#include "platform/ui/widgets.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/component_registry.hpp"

namespace qb {

void Button::click() {
  if (!interactable || !live()) return;
  // A handler may load a scene or destroy this button; copy the list first.
  auto bindings = onClick;
  for (auto& b : bindings) b.invoke();
}

void Toggle::setIsOn(bool on) {
  // Stops here when nothing changes, so a handler that sets the same state again does not start
  // another round.
  if (isOn == on) return;
  isOn = on;
  auto bindings = onValueChanged;
  for (auto& b : bindings) b.invoke(OpArg::of(on ? 1 : 0));
}

void Slider::setValue(float v) {
  // Needs minValue <= maxValue, as std::clamp requires.
  v = std::clamp(v, minValue, maxValue);
  if (wholeNumbers) v = std::round(v);
  // Compared after rounding: with whole numbers and a value of 2, a drag to 2.4 notifies nobody.
  if (v == value) return;
  value = v;
  auto bindings = onValueChanged;
  // Handlers get the nearest integer, so 0.4 arrives as 0 and 0.6 as 1; the fraction is only in
  // value.
  for (auto& b : bindings) b.invoke(OpArg::of(static_cast<int>(std::lround(v))));
}

Color hsvToColor(float h, float s, float v) {
  h = std::clamp(h, 0.f, 1.f);
  s = std::clamp(s, 0.f, 1.f);
  v = std::clamp(v, 0.f, 1.f);
  // Hue 1 is the same red as hue 0; without the wrap it would land in the default case as sector 6
  // and come out magenta.
  const float sector = (h >= 1 ? 0 : h) * 6;
  const int i = static_cast<int>(sector);
  const float f = sector - static_cast<float>(i);
  // p is the lowest channel, q falls and t rises across a sector. For h 0.5 with s and v at 1, the
  // sector is 3 and f is 0, so p is 0 and q is 1: cyan.
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      return {v, t, p, 1};
    case 1:
      return {q, v, p, 1};
    case 2:
      return {p, v, t, 1};
    case 3:
      return {p, q, v, 1};
    case 4:
      return {t, p, v, 1};
    default:
      return {v, p, q, 1};
  }
}

void colorToHsv(Color c, float& h, float& s, float& v) {
  const float r = std::clamp(c.r, 0.f, 1.f), g = std::clamp(c.g, 0.f, 1.f),
              b = std::clamp(c.b, 0.f, 1.f);
  const float hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
  v = hi;
  s = hi > 0 ? d / hi : 0;
  // Greys have no hue. Returning 0 also avoids dividing by zero below.
  if (d <= 0) {
    h = 0;
    return;
  }
  float sixths = hi == r ? (g - b) / d : hi == g ? 2 + (b - r) / d : 4 + (r - g) / d;
  // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5, which becomes 5.5 and a hue of
  // about 0.917.
  if (sixths < 0) sixths += 6;
  h = sixths / 6;
}

std::string hexColorText(Color c) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out = "#";
  for (float channel : {c.r, c.g, c.b}) {
    // Clamping keeps n within 0 to 255, so both digit lookups stay in the table. 0.5 gives 127.5,
    // rounded to 128, or "80".
    const int n = static_cast<int>(std::lround(std::clamp(channel, 0.f, 1.f) * 255));
    out += kDigits[n / 16];
    out += kDigits[n % 16];
  }
  return out;
}

std::optional<Color> parseHexColorText(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  unsigned long v = 0;
  for (const char c : text.substr(1)) {
    const int d = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
    if (d < 0) return std::nullopt;
    v = v * 16 + static_cast<unsigned long>(d);
  }
  // Adds a full alpha so both lengths share one layout: "#ff8000" becomes 0xff8000ff.
  if (text.size() == 7) v = (v << 8) | 0xff;
  return Color{((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
               (v & 0xff) / 255.0f};
}

void ColorPicker::pickHsv(float h, float s, float v) {
  hue = std::clamp(h, 0.f, 1.f);
  saturation = std::clamp(s, 0.f, 1.f);
  value = std::clamp(v, 0.f, 1.f);
  // A picker that is not live still takes the colour, but tells nobody.
  if (!live()) return;
  const std::string text = hexColorText(color());
  auto bindings = onColorChanged;
  for (auto& b : bindings) b.invoke(OpArg::of(text));
}

void ColorPicker::pick(Color c) {
  float h = 0, s = 0, v = 0;
  // Alpha is lost here, and picking a grey resets the hue to 0.
  colorToHsv(c, h, s, v);
  pickHsv(h, s, v);
}

Color ColorPicker::color() const { return hsvToColor(hue, saturation, value); }

void placeWidgetLike(GameObject& what, const GameObject& where) {
  what.setPosition(where.position());
  auto* to = what.getComponent<LayoutRect>();
  const auto* from = where.getComponent<LayoutRect>();
  // The size is left out on purpose of the slot: the moved widget keeps its own.
  if (to && from) {
    to->anchor = from->anchor;
    to->pivot = from->pivot;
    to->position = from->position;
  }
}

void registerWidgets(ComponentRegistry& r) {
  r.add<Canvas>("Canvas")
      .field("referenceWidth", &Canvas::referenceWidth)
      .field("referenceHeight", &Canvas::referenceHeight)
      .field("sortOrder", &Canvas::sortOrder);
  r.add<LayoutRect>("LayoutRect")
      .field("anchor", &LayoutRect::anchor)
      .field("pivot", &LayoutRect::pivot)
      .field("position", &LayoutRect::position)
      .field("size", &LayoutRect::size);
  r.add<Label>("Label")
      .field("text", &Label::text)
      .field("color", &Label::color)
      .field("fontSize", &Label::fontSize)
      .field("align", &Label::align);
  r.add<Image>("Image").field("sprite", &Image::sprite).field("color", &Image::color);
  r.add<RawImage>("RawImage")
      .field("texture", &RawImage::texture)
      .field("size", &RawImage::size)
      .field("color", &RawImage::color);
  r.add<Button>("Button")
      .field("interactable", &Button::interactable)
      .field("image", &Button::image)
      .field("color", &Button::color)
      .field("onClick", &Button::onClick)
      .field("animationPlaying", &Button::animationPlaying)
      .op("click", &Button::click)
      .op("playAnimation", &Button::playAnimation)
      .op("stopAnimation", &Button::stopAnimation);
  r.add<Toggle>("Toggle")
      .field("isOn", &Toggle::isOn)
      .field("onValueChanged", &Toggle::onValueChanged)
      .op("click", &Toggle::click);
  // Fields are bound as plain members, so writing one this way bypasses the clamping and notifying
  // in setValue.
  r.add<Slider>("Slider")
      .field("value", &Slider::value)
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("onValueChanged", &Slider::onValueChanged);
  r.add<ColorPicker>("ColorPicker")
      .field("hue", &ColorPicker::hue)
      .field("saturation", &ColorPicker::saturation)
      .field("value", &ColorPicker::value)
      .field("onColorChanged", &ColorPicker::onColorChanged);
}

}  // namespace qb
