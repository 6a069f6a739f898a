/*
 * Draws the game's canvases through ImGui's background draw list and turns the pointer into widget
 * calls. draw() walks each canvas with visit(), which paints an object before its children and
 * records a hit rectangle per widget; handlePointer() then uses those rectangles to find what is
 * hovered, pressed, dragged or released. The resulting calls are only queued in actions_, and
 * runPendingActions() carries them out later, so widgets do not change through input while they
 * are being drawn. Highlights use the hover and press state left by the previous draw.
 */
#include "platform/desktop/widget_drawer.hpp"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "platform/desktop/text_contrast.hpp"
#include "platform/desktop/textures.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/http/downloaded_images.hpp"
#include "platform/ui/widgets.hpp"
#include "platform/vehicle/control/driving_controls.hpp"

namespace qb {

namespace {

ImU32 rgba(Color c, float alphaScale = 1) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f),
                                               std::clamp(c.b, 0.f, 1.f),
                                               std::clamp(c.a * alphaScale, 0.f, 1.f)));
}

// Moves each channel the fraction `by` of its way to 1: 0.5 brightened by 0.2 gives 0.6. Alpha
// stays.
Color brighten(Color c, float by) {
  return {c.r + (1 - c.r) * by, c.g + (1 - c.g) * by, c.b + (1 - c.b) * by, c.a};
}
Color darken(Color c, float by) { return {c.r * (1 - by), c.g * (1 - by), c.b * (1 - by), c.a}; }

ImVec2 lo(const PixelRect& r) { return {r.x, r.y}; }
ImVec2 hi(const PixelRect& r) { return {r.x + r.w, r.y + r.h}; }

constexpr Color kPlaceholder{1, 0, 1, 1};

// The object's T, or null when it has none or the component is not live.
template <class T>
T* live(const GameObject& obj) {
  T* c = obj.getComponent<T>();
  return c && c->live() ? c : nullptr;
}

// The colour picker's parts: the saturation-value square on the left, the hue bar on the right.
constexpr float kHueBarShare = 0.14f;
// Drawing and dragging both take their geometry from these two functions, so a pick lands on the
// colour shown. In a picker 200 px wide the bar takes 28, the square 168, and 4 lie between them.
PixelRect pickerSquare(const PixelRect& r) { return {r.x, r.y, r.w * (1 - kHueBarShare) - 4, r.h}; }
PixelRect pickerHueBar(const PixelRect& r) {
  return {r.x + r.w * (1 - kHueBarShare), r.y, r.w * kHueBarShare, r.h};
}

void drawColorPicker(ImDrawList* list, const ColorPicker& picker, const PixelRect& r) {
  const PixelRect sq = pickerSquare(r), bar = pickerHueBar(r);
  const ImU32 white = rgba({1, 1, 1, 1}), pure = rgba(hsvToColor(picker.hue, 1, 1));
  // Corner colours go clockwise from the top left. White to pure hue runs across for saturation;
  // the second fill, clear to black, runs down for value.
  list->AddRectFilledMultiColor(lo(sq), hi(sq), white, pure, pure, white);
  list->AddRectFilledMultiColor(lo(sq), hi(sq), rgba({0, 0, 0, 0}), rgba({0, 0, 0, 0}),
                                rgba({0, 0, 0, 1}), rgba({0, 0, 0, 1}));
  // Between multiples of one sixth the RGB channels change linearly with hue, so six blended bands
  // show the hue circle exactly.
  for (int i = 0; i < 6; ++i) {
    const float y0 = bar.y + bar.h * static_cast<float>(i) / 6;
    const float y1 = bar.y + bar.h * static_cast<float>(i + 1) / 6;
    const ImU32 top = rgba(hsvToColor(static_cast<float>(i) / 6, 1, 1));
    // The tiny step back keeps the last band from ending at a hue of exactly 1.
    const ImU32 bottom = rgba(hsvToColor(static_cast<float>(i + 1) / 6 - 1e-4f, 1, 1));
    list->AddRectFilledMultiColor({bar.x, y0}, {bar.x + bar.w, y1}, top, top, bottom, bottom);
  }
  const float hy = bar.y + bar.h * picker.hue;
  list->AddRect({bar.x - 2, hy - 3}, {bar.x + bar.w + 2, hy + 3}, white, 0, 0, 2);
  const ImVec2 at{sq.x + sq.w * picker.saturation, sq.y + sq.h * (1 - picker.value)};
  // A wider black ring under the white one keeps the marker visible on light and dark colours.
  list->AddCircle(at, 7, rgba({0, 0, 0, 1}), 16, 3);
  list->AddCircle(at, 7, white, 16, 1.5f);
}

}  // namespace

bool WidgetDrawer::hot(const Component& c) const { return hovered_.get() == &c; }

void WidgetDrawer::draw(Runtime& runtime, float w, float h, PointerState pointer, double time) {
  list_ = ImGui::GetBackgroundDrawList();
  downloadedImages_ = runtime.services().find<DownloadedImages>();
  hits_.clear();
  std::vector<Canvas*> canvases;
  for (Canvas* canvas : runtime.live<Canvas>()) canvases.push_back(canvas);
  // By sort order, then the oldest first.
  std::sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
    // std::sort is not stable, so the serial is what keeps canvases of equal order from changing
    // places between frames.
    return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->serial() < b->serial();
  });
  for (Canvas* canvas : canvases) {
    const CanvasMapping m = mapCanvas(canvas->referenceWidth, canvas->referenceHeight, w, h);
    visit(canvas->object(), m.canvas, m.scale, time);
  }
  // Must follow the visits, which fill hits_ for this frame.
  handlePointer(pointer);
}

// Paints one object and then its subtree. `parent` is in canvas units; `scale` turns those into
// window pixels. An object that is inactive or destroyed takes its children out of the drawing and
// the hits with it.
void WidgetDrawer::visit(GameObject& obj, const PixelRect& parent, float scale, double time) {
  if (!obj.activeSelf() || obj.destroyed()) return;
  // Hidden driving controls leave no hit rectangle either, so they cannot be pressed.
  if (!drivingControlsShown_ && (live<PedalControl>(obj) || live<SteerButton>(obj) ||
                                 live<SteeringWheelControl>(obj) || live<GearLever>(obj)))
    return;
  const auto* layout = obj.getComponent<LayoutRect>();
  // An object without a LayoutRect fills its parent's rectangle.
  const PixelRect rect = layout ? placeRect(parent, *layout) : parent;
  const PixelRect px = toWindow(rect, scale);
  const float round = std::min(px.h, px.w) * 0.12f;

  // The checks from here on do not exclude each other: an object with several components paints
  // each in this order, and the last one to record a hit gets the pointer.
  if (auto* image = live<Image>(obj)) {
    if (image->sprite.empty()) {
      list_->AddRectFilled(lo(px), hi(px), rgba(image->color));
    } else if (const Texture& t = textures_.sprite(image->sprite, obj); t.id) {
      list_->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(t.id)), lo(px),
                      hi(px), {0, 0}, {1, 1}, rgba(image->color));
    } else {
      list_->AddRectFilled(lo(px), hi(px), rgba(kPlaceholder));
    }
  }
  if (auto* raw = live<RawImage>(obj); raw && !raw->texture.empty()) {
    PixelRect r = px;
    // A picture with a size of its own is centred: 100 units at scale 2 in a rectangle 400 px wide
    // is 200 px wide and starts 100 px in.
    if (raw->size.x > 0 && raw->size.y > 0) {
      r = {px.x + 0.5f * (px.w - raw->size.x * scale), px.y + 0.5f * (px.h - raw->size.y * scale),
           raw->size.x * scale, raw->size.y * scale};
    }
    const Texture& t = DownloadedTextures::isDownload(raw->texture)
                           ? downloads_.texture(raw->texture, downloadedImages_)
                           : textures_.sprite(raw->texture, obj);
    if (t.id)
      list_->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(t.id)), lo(r), hi(r),
                      {0, 0}, {1, 1}, rgba(raw->color));
    else
      list_->AddRectFilled(lo(r), hi(r), rgba(kPlaceholder));
  }
  if (auto* button = live<Button>(obj)) {
    PixelRect r = px;
    Color c = button->color;
    if (button->animationPlaying) {
      // A pulse of about 1.4 Hz: the button swells a little and brightens.
      const float s = 0.5f + 0.5f * std::sin(static_cast<float>(time) * 9.0f);
      // Grows by up to 6 percent, half of it on each side, so the button stays centred.
      const float grow = 0.06f * s;
      r = {px.x - px.w * grow * 0.5f, px.y - px.h * grow * 0.5f, px.w * (1 + grow),
           px.h * (1 + grow)};
      c = brighten(c, 0.25f * s);
    }
    // The order sets the priority: not interactable beats pressed, and pressed beats hovered.
    if (!button->interactable) {
      c = {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a * 0.5f};
    } else if (active_.get() == button) {
      c = darken(c, 0.2f);
    } else if (hot(*button)) {
      c = brighten(c, 0.12f);
    }
    if (!button->image.empty()) {
      if (const Texture& t = textures_.sprite(button->image, obj); t.id)
        list_->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(t.id)), lo(r),
                        hi(r), {0, 0}, {1, 1}, rgba(c));
      else
        list_->AddRectFilled(lo(r), hi(r), rgba(kPlaceholder));
    } else {
      list_->AddRectFilled(lo(r), hi(r), rgba(c), round);
    }
    // Uses the resting rectangle, not the swollen one, so the clickable area does not pulse. A
    // button that is not interactable is recorded as well and still covers what lies beneath it.
    hits_.push_back({px, button});
  }
  if (auto* toggle = live<Toggle>(obj)) {
    const float side = std::min(px.h, px.w) * 0.8f;
    // The box sits at the left with the same inset on both axes: a toggle 200 by 40 px gets a box
    // of 32 px, 4 px in from the left and the top.
    const PixelRect box{px.x + (px.h - side) * 0.5f, px.y + (px.h - side) * 0.5f, side, side};
    const Color back = hot(*toggle) ? Color{0.95f, 0.95f, 0.95f, 1} : Color{0.85f, 0.85f, 0.85f, 1};
    list_->AddRectFilled(lo(box), hi(box), rgba(back), side * 0.15f);
    if (toggle->isOn) {
      const ImVec2 a{box.x + side * 0.2f, box.y + side * 0.52f};
      const ImVec2 b{box.x + side * 0.42f, box.y + side * 0.75f};
      const ImVec2 c{box.x + side * 0.8f, box.y + side * 0.25f};
      list_->AddLine(a, b, rgba({0.1f, 0.55f, 0.2f, 1}), side * 0.14f);
      list_->AddLine(b, c, rgba({0.1f, 0.55f, 0.2f, 1}), side * 0.14f);
    }
    hits_.push_back({px, toggle});
  }
  if (auto* slider = live<Slider>(obj)) {
    const float range = slider->maxValue - slider->minValue;
    // An empty or reversed range would divide by zero or run backwards, so the knob then rests at
    // the left end.
    const float t =
        range > 0 ? std::clamp((slider->value - slider->minValue) / range, 0.f, 1.f) : 0;
    const float trackH = std::max(4.f, px.h * 0.25f);
    const float cy = px.y + px.h * 0.5f;
    list_->AddRectFilled({px.x, cy - trackH * 0.5f}, {px.x + px.w, cy + trackH * 0.5f},
                         rgba({0.25f, 0.27f, 0.32f, 0.95f}), trackH * 0.5f);
    list_->AddRectFilled({px.x, cy - trackH * 0.5f}, {px.x + px.w * t, cy + trackH * 0.5f},
                         rgba({0.95f, 0.72f, 0.2f, 1}), trackH * 0.5f);
    list_->AddCircleFilled(
        {px.x + px.w * t, cy}, std::max(6.f, px.h * 0.45f),
        rgba(hot(*slider) || active_.get() == slider ? Color{1, 1, 1, 1}
                                                     : Color{0.9f, 0.9f, 0.9f, 1}));
    hits_.push_back({px, slider});
  }
  if (auto* wheel = live<SteeringWheelControl>(obj)) {
    if (!live<Image>(obj)) {
      // A plain wheel when the scene gives it no picture: a rim and a spoke showing the angle.
      const ImVec2 c{px.x + px.w * 0.5f, px.y + px.h * 0.5f};
      const float r = std::min(px.w, px.h) * 0.45f;
      list_->AddCircle(c, r, rgba({0.9f, 0.9f, 0.9f, 0.85f}), 48, r * 0.16f);
      // An angle of 1 is a quarter turn: the spoke points up at 0, right at 1 and left at -1.
      const float a = wheel->angle * std::numbers::pi_v<float> * 0.5f;
      list_->AddLine(c, {c.x + std::sin(a) * r, c.y - std::cos(a) * r},
                     rgba({0.9f, 0.9f, 0.9f, 0.85f}), r * 0.16f);
    }
    hits_.push_back({px, wheel});
  }
  if (auto* pedal = live<PedalControl>(obj)) {
    if (pedal->isPressed) list_->AddRectFilled(lo(px), hi(px), rgba({1, 1, 1, 0.18f}), round);
    hits_.push_back({px, pedal});
  }
  if (auto* steer = live<SteerButton>(obj)) {
    if (steer->isPressed) list_->AddRectFilled(lo(px), hi(px), rgba({1, 1, 1, 0.18f}), round);
    hits_.push_back({px, steer});
  }
  if (auto* lever = live<GearLever>(obj)) {
    if (!live<Image>(obj) && !live<Button>(obj)) {
      list_->AddRectFilled(lo(px), hi(px), rgba({0.15f, 0.17f, 0.22f, 0.9f}), round);
      Label mark;
      mark.text.assign(1, lever->direction >= 0 ? 'D' : 'R');
      // drawLabel() multiplies by the scale again, so dividing here makes the letter 0.6 of the
      // lever's height in pixels.
      mark.fontSize = px.h / scale * 0.6f;
      drawLabel(mark, px, scale);
    }
    hits_.push_back({px, lever});
  }
  if (auto* picker = live<ColorPicker>(obj)) {
    drawColorPicker(list_, *picker, px);
    hits_.push_back({px, picker});
  }
  // Comes after the other widgets so that the text lies on top of a button on the same object.
  if (auto* label = live<Label>(obj)) drawLabel(*label, px, scale);

  // Children get the rectangle in canvas units, not `px`, or the scale would be applied twice.
  for (GameObject* child : obj.children()) visit(*child, rect, scale, time);
}

// Wraps the text into lines first, because the vertical centring needs their count, then draws
// each line's outline and its text over it.
void WidgetDrawer::drawLabel(const Label& label, const PixelRect& r, float scale) {
  if (label.text.empty()) return;
  const float size = std::max(1.f, label.fontSize * scale);
  // The smaller baked size unless the text is clearly larger: scaling down stays crisp.
  ImFont* font = fonts_.small;
  // With a small font of 20 px, text up to 23 px uses it and larger text takes the large one. When
  // neither is loaded, ImGui's current font serves.
  if (!font || (fonts_.large && size > fonts_.smallSize * 1.15f)) font = fonts_.large;
  if (!font) font = ImGui::GetFont();
  if (!font) return;

  // Break into lines at newlines and where words pass the rectangle's width.
  struct Line {
    const char* begin;
    const char* end;
    float width;
  };
  std::vector<Line> lines;
  const char* p = label.text.data();
  const char* end = p + label.text.size();
  const float wrap = std::max(r.w, 1.f);
  while (p < end) {
    const char* nl = std::find(p, end, '\n');
    // The wrap function wants a scale relative to the font's baked size, not a size in pixels.
    const char* stop = font->CalcWordWrapPositionA(size / font->FontSize, p, nl, wrap);
    // This also keeps blank lines: at the second newline of "a\n\nb", p equals nl, so that newline
    // becomes a line of its own and the text takes three.
    if (stop == p) stop = p + 1;  // a single glyph wider than the box still advances
    lines.push_back({p, stop, font->CalcTextSizeA(size, FLT_MAX, 0, p, stop).x});
    p = stop;
    while (p < nl && *p == ' ') ++p;
    // Steps over the newline that ended this line, so it does not count as a blank one.
    if (p == nl && nl < end) ++p;
  }
  const float lineH = size;
  // A block taller than the rectangle sticks out equally above and below: three lines of 20 px in
  // 40 px start 10 px above it.
  float y = r.y + 0.5f * (r.h - lineH * static_cast<float>(lines.size()));
  const ImU32 col = rgba(label.color);
  // An outline all round (eight offsets) keeps the text readable over any sky or picture.
  const ImU32 outline = rgba(outlineFor(label.color));
  // Five percent of the text size, from 1 to 3 px: 40 px text gets a 2 px outline.
  const float off = std::clamp(size * 0.05f, 1.f, 3.f);
  constexpr float kRound[8][2] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                                  {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
  for (const Line& l : lines) {
    // Any alignment other than "center" or "right" is drawn from the left.
    float x = r.x;
    if (label.align == "center") x = r.x + 0.5f * (r.w - l.width);
    if (label.align == "right") x = r.x + r.w - l.width;
    for (const auto& d : kRound)
      list_->AddText(font, size, {x + d[0] * off, y + d[1] * off}, outline, l.begin, l.end);
    list_->AddText(font, size, {x, y}, col, l.begin, l.end);
    y += lineH;
  }
}

// Runs once per draw and compares the button with wasDown_ to find the moment of press and
// release. The widget a press begins on stays in active_ and receives the drags until the release,
// even when the pointer leaves it.
void WidgetDrawer::handlePointer(PointerState pointer) {
  Hit* top = nullptr;
  // Later hits were painted later, so the last match is the one on top.
  for (auto& h : hits_)
    if (h.rect.contains(pointer.position.x, pointer.position.y)) top = &h;
  hovered_ = top ? top->widget->handle() : Handle<Component>();
  hoverOnWidget_ = top != nullptr;

  const bool press = pointer.down && !wasDown_;
  const bool release = !pointer.down && wasDown_;
  wasDown_ = pointer.down;

  Component* active = active_.get();
  // A widget that stops being live while held is let go as if outside, so a pedal gets its release
  // but a button no click.
  if (active && !active->live()) {
    released(*active, false);
    active_ = {};
    active = nullptr;
  }
  // A press on empty space captures nothing, and sliding onto a widget afterwards does not press
  // it.
  if (press && top) {
    active_ = top->widget->handle();
    activeRect_ = top->rect;
    pressed(*top->widget, top->rect, pointer.position);
  } else if (pointer.down && active) {
    // Follows a widget that moves while held; one that was not drawn this frame keeps its last
    // rectangle.
    for (auto& h : hits_)
      if (h.widget == active) activeRect_ = h.rect;
    dragged(*active, activeRect_, pointer.position);
  } else if (release && active) {
    released(*active, top && top->widget == active);
    active_ = {};
  }
}

namespace {

// Queues `fn` on `w` for the start of the next frame when `w` is a T; false otherwise. The
// widget may be gone by then, so the call goes through a weak reference.
template <class T, class... Args>
bool queueOn(std::vector<std::function<void()>>& actions, Component& w, void (T::*fn)(Args...),
             std::decay_t<Args>... args) {
  // The false for a wrong type lets callers chain attempts with ||, where the first matching type
  // ends the search.
  auto* target = dynamic_cast<T*>(&w);
  if (!target) return false;
  // The arguments are copied into the closure, since the call runs after this function has
  // returned.
  actions.push_back([ref = ComponentRef<T>(target), fn, args...] {
    if (ref) (ref.get()->*fn)(args...);
  });
  return true;
}

}  // namespace

// Pedals and steer buttons act on the press itself. The rest goes on as a drag, so a slider or
// wheel jumps to the pointer at once; a plain button ignores it and waits for the release.
void WidgetDrawer::pressed(Component& w, const PixelRect& r, Vec2 at) {
  if (queueOn(actions_, w, &PedalControl::press) || queueOn(actions_, w, &SteerButton::press)) {
    return;
  }
  dragged(w, r, at);
}

// Called in each draw while the widget is held, moved or not. Positions beyond the rectangle are
// clamped, and the divisors are at least 1 px so that an empty rectangle cannot divide by zero.
void WidgetDrawer::dragged(Component& w, const PixelRect& r, Vec2 at) {
  if (dynamic_cast<SteeringWheelControl*>(&w)) {
    // Only the sideways position counts: in a wheel 200 px wide, 50 px right of the centre gives
    // 0.5.
    const float angle =
        std::clamp((at.x - (r.x + r.w * 0.5f)) / std::max(r.w * 0.5f, 1.f), -1.f, 1.f);
    queueOn(actions_, w, &SteeringWheelControl::hold, angle);
  } else if (auto* slider = dynamic_cast<Slider*>(&w)) {
    // A range of 10 to 20 with the pointer a quarter of the way along gives 12.5.
    const float t = std::clamp((at.x - r.x) / std::max(r.w, 1.f), 0.f, 1.f);
    queueOn(actions_, w, &Slider::setValue,
            slider->minValue + t * (slider->maxValue - slider->minValue));
  } else if (auto* picker = dynamic_cast<ColorPicker*>(&w)) {
    // A pick on the hue bar keeps saturation and value; one on the square keeps the hue.
    const PixelRect sq = pickerSquare(r), bar = pickerHueBar(r);
    // The gap before the bar counts as the square's right edge, full saturation. The side is
    // chosen anew on each call, so a drag may cross from one part to the other.
    if (at.x >= bar.x) {
      const float hue = std::clamp((at.y - bar.y) / std::max(bar.h, 1.f), 0.f, 1.f);
      queueOn(actions_, w, &ColorPicker::pickHsv, hue, picker->saturation, picker->value);
    } else {
      const float s = std::clamp((at.x - sq.x) / std::max(sq.w, 1.f), 0.f, 1.f);
      const float v = 1 - std::clamp((at.y - sq.y) / std::max(sq.h, 1.f), 0.f, 1.f);
      queueOn(actions_, w, &ColorPicker::pickHsv, picker->hue, s, v);
    }
  }
}

// Held controls are let go wherever the pointer is, or a pedal would stay down after the pointer
// slid off it.
void WidgetDrawer::released(Component& w, bool inside) {
  if (queueOn(actions_, w, &PedalControl::release) || queueOn(actions_, w, &SteerButton::release) ||
      queueOn(actions_, w, &SteeringWheelControl::letGo)) {
    return;
  }
  if (!inside) return;  // a click counts only when released over the widget it began on
  queueOn(actions_, w, &Button::click) || queueOn(actions_, w, &Toggle::click) ||
      queueOn(actions_, w, &GearLever::toggle);
}

void WidgetDrawer::runPendingActions() {
  // Taken out before running, so an action that queues another does not disturb the loop; the new
  // one waits for the next call.
  auto actions = std::move(actions_);
  actions_.clear();
  for (auto& a : actions) a();
}

}  // namespace qb
