#include "platform/desktop/widget_layout.hpp"

#include <algorithm>

#include "platform/ui/widgets.hpp"

namespace qb {

CanvasMapping mapCanvas(float refW, float refH, float winW, float winH) {
  CanvasMapping m;
  if (refW <= 0 || refH <= 0 || winW <= 0 || winH <= 0) return m;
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

}  // namespace qb
