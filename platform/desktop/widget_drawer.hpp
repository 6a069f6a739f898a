#pragma once

// Draws every visible canvas's widgets with Dear ImGui at their layout rectangles and turns the
// mouse into presses: buttons, toggles, sliders and the on-screen driving controls (pedals,
// steering buttons, steering wheel, gear lever). Presses are queued and reach the game at the
// start of the next frame, before it steps, so no widget tree changes while it is being drawn.

#include <functional>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/desktop/downloaded_textures.hpp"
#include "platform/desktop/widget_layout.hpp"
#include "platform/engine/handle.hpp"

struct ImFont;
struct ImDrawList;

namespace qb {

class Component;
class GameObject;
class Runtime;
class TextureCache;

// The font at two baked sizes; text is drawn from the nearer one, scaled.
struct WidgetFonts {
  ImFont* small = nullptr;
  float smallSize = 30;
  ImFont* large = nullptr;
  float largeSize = 72;
};

struct PointerState {
  Vec2 position;      // window pixels
  bool down = false;  // the left button (or a touch)
};

class WidgetDrawer {
 public:
  WidgetDrawer(TextureCache& textures, WidgetFonts fonts) : textures_(textures), fonts_(fonts) {}

  // Call between ImGui::NewFrame and ImGui::Render. `time` (s) drives button pulses.
  void draw(Runtime& runtime, float windowWidth, float windowHeight, PointerState pointer,
            double time);
  // Runs the presses queued by the last draw.
  void runPendingActions();
  // Hides or shows the on-screen driving controls (pedals, steering, gear lever) with their
  // children; hidden ones take no presses.
  void setDrivingControlsShown(bool shown) { drivingControlsShown_ = shown; }
  // True while the pointer holds a widget or is over one.
  bool pointerOnWidget() const { return hoverOnWidget_ || static_cast<bool>(active_); }

 private:
  struct Hit {
    PixelRect rect;
    Component* widget;
  };
  void visit(GameObject& obj, const PixelRect& parent, float scale, double time);
  void drawLabel(const class Label& label, const PixelRect& r, float scale);
  void handlePointer(PointerState pointer);
  void pressed(Component& widget, const PixelRect& r, Vec2 at);
  void dragged(Component& widget, const PixelRect& r, Vec2 at);
  void released(Component& widget, bool inside);
  bool hot(const Component& c) const;

  TextureCache& textures_;
  DownloadedTextures downloads_;
  const DownloadedImages* downloadedImages_ = nullptr;  // this frame's, if the game has any
  WidgetFonts fonts_;
  ImDrawList* list_ = nullptr;
  std::vector<Hit> hits_;
  std::vector<std::function<void()>> actions_;
  Handle<Component> active_, hovered_;
  PixelRect activeRect_;
  bool wasDown_ = false;
  bool hoverOnWidget_ = false;
  bool drivingControlsShown_ = true;
};

}  // namespace qb
