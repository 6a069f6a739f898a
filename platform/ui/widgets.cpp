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
  if (isOn == on) return;
  isOn = on;
  auto bindings = onValueChanged;
  for (auto& b : bindings) b.invoke(OpArg::of(on ? 1 : 0));
}

void Slider::setValue(float v) {
  v = std::clamp(v, minValue, maxValue);
  if (wholeNumbers) v = std::round(v);
  if (v == value) return;
  value = v;
  auto bindings = onValueChanged;
  for (auto& b : bindings) b.invoke(OpArg::of(static_cast<int>(std::lround(v))));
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
  r.add<Slider>("Slider")
      .field("value", &Slider::value)
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("onValueChanged", &Slider::onValueChanged);
}

}  // namespace qb
