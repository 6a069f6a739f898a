/*
 * Turns a widget's nested layout rectangles into window pixels. windowRectOf walks up to the
 * nearest canvas, gets the scale from mapCanvas, applies placeRect from the canvas down and scales
 * once at the end with toWindow.
 */
#include "platform/desktop/widget_layout.hpp"

#include <algorithm>
#include <vector>

#include "platform/engine/game_object.hpp"
#include "platform/ui/widgets.hpp"

namespace qb {

CanvasMapping mapCanvas(float refW, float refH, float winW, float winH) {
  CanvasMapping m;
  if (refW <= 0 || refH <= 0 || winW <= 0 || winH <= 0) return m;
  // Reference 1920x1080 in a 1280x1080 window gives ratios 2/3 and 1, so the scale is 2/3 and the
  // canvas 1920x1620.
  m.scale = std::min(winW / refW, winH / refH);
  m.canvas = {0, 0, winW / m.scale, winH / m.scale};
  return m;
}

PixelRect placeRect(const PixelRect& parent, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  return {parent.x + anchor.x * parent.w + position.x - pivot.x * size.x,
          parent.y + anchor.y * parent.h + position.y - pivot.y * size.y, size.x, size.y};
}

PixelRect placeRect(const PixelRect& parent, const LayoutRect& r) {
  return placeRect(parent, r.anchor, r.pivot, r.position, r.size);
}

PixelRect toWindow(const PixelRect& r, float scale) {
  return {r.x * scale, r.y * scale, r.w * scale, r.h * scale};
}

std::optional<PixelRect> windowRectOf(const GameObject& widget, float winW, float winH) {
  std::vector<const GameObject*> chain;
  const Canvas* canvas = nullptr;
  for (const GameObject* o = &widget; o; o = o->parent()) {
    chain.push_back(o);
    if ((canvas = o->getComponent<Canvas>())) break;
  }
  if (!canvas) return std::nullopt;
  const CanvasMapping m = mapCanvas(canvas->referenceWidth, canvas->referenceHeight, winW, winH);
  PixelRect r = m.canvas;
  // The chain runs widget first, so it is read backwards: each rectangle needs its parent's.
  // Objects without a LayoutRect pass their parent's on.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (const auto* layout = (*it)->getComponent<LayoutRect>()) r = placeRect(r, *layout);
  return toWindow(r, m.scale);
}

}  // namespace qb
