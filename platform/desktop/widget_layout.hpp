#pragma once

// Where widgets land in the window: a canvas's reference size scaled to the window, and each
// layout rectangle placed inside its parent's. Pure maths, no ImGui.

#include <optional>

#include "platform/core/math.hpp"

namespace qb {

class GameObject;
class LayoutRect;

// x, y: top-left corner; coordinates grow right and down.
struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  bool operator==(const PixelRect&) const = default;
};

// A canvas keeps its proportions: one scale (the smaller of the two axis ratios) maps reference
// pixels to window pixels, and the canvas spans the whole window in reference pixels.
struct CanvasMapping {
  float scale = 1;   // window pixels per reference pixel
  PixelRect canvas;  // the canvas in reference pixels, origin top-left of the window
};
CanvasMapping mapCanvas(float referenceWidth, float referenceHeight, float windowWidth,
                        float windowHeight);

// The rectangle of a widget inside its parent's, in the parent's units.
PixelRect placeRect(const PixelRect& parent, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size);
PixelRect placeRect(const PixelRect& parent, const LayoutRect& rect);

// Reference pixels to window pixels.
PixelRect toWindow(const PixelRect& reference, float scale);

// Where a widget object lands in a window of that size: its rectangle through every parent up to
// its canvas. Nothing when no canvas is above it.
std::optional<PixelRect> windowRectOf(const GameObject& widget, float windowWidth,
                                      float windowHeight);

}  // namespace qb
