// Layout rectangles to window pixels: anchors, pivots and offsets inside the parent, and the
// canvas's reference size scaled to windows of other sizes and shapes.

#include <gtest/gtest.h>

#include "platform/desktop/view_target.hpp"
#include "platform/desktop/widget_layout.hpp"

namespace qb {
namespace {

TEST(WidgetLayout, PlacesARectangleByAnchorPivotAndPosition) {
  const PixelRect parent{0, 0, 1280, 720};
  struct Case {
    const char* what;
    Vec2 anchor, pivot, position, size;
    PixelRect expected;
  } cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {590, 340, 100, 40}},
      {"top left corner", {0, 0}, {0, 0}, {0, 0}, {200, 50}, {0, 0, 200, 50}},
      {"top centre, 20 down", {0.5f, 0}, {0.5f, 0}, {0, 20}, {600, 60}, {340, 20, 600, 60}},
      {"bottom right, inset", {1, 1}, {1, 1}, {-10, -10}, {100, 100}, {1170, 610, 100, 100}},
      {"pivot outside anchor", {0, 0.5f}, {1, 0.5f}, {0, 0}, {50, 20}, {-50, 350, 50, 20}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(placeRect(parent, c.anchor, c.pivot, c.position, c.size), c.expected) << c.what;
}

TEST(WidgetLayout, NestedRectanglesAreRelativeToTheirParent) {
  const PixelRect panel = placeRect({0, 0, 1280, 720}, {1, 0}, {1, 0}, {0, 0}, {400, 300});
  EXPECT_EQ(panel, (PixelRect{880, 0, 400, 300}));
  EXPECT_EQ(placeRect(panel, {0.5f, 1}, {0.5f, 1}, {0, -10}, {200, 40}),
            (PixelRect{980, 250, 200, 40}));
}

TEST(WidgetLayout, CanvasScalesToTheWindowKeepingItsProportions) {
  struct Case {
    float winW, winH;
    float scale;
    PixelRect canvas;  // in reference pixels
  } cases[] = {
      {1280, 720, 1, {0, 0, 1280, 720}},
      {640, 360, 0.5f, {0, 0, 1280, 720}},
      {2560, 1440, 2, {0, 0, 1280, 720}},
      {2560, 720, 1, {0, 0, 2560, 720}},    // wide: the height decides, more room at the sides
      {1280, 1440, 1, {0, 0, 1280, 1440}},  // tall: the width decides
  };
  for (const auto& c : cases) {
    const CanvasMapping m = mapCanvas(1280, 720, c.winW, c.winH);
    EXPECT_FLOAT_EQ(m.scale, c.scale) << c.winW << "x" << c.winH;
    EXPECT_EQ(m.canvas, c.canvas) << c.winW << "x" << c.winH;
  }
}

TEST(WidgetLayout, AnchoredWidgetsFollowTheWindowEdges) {
  // A button anchored to the bottom right stays 10 window pixels (at scale 1) from the corner of
  // a wide window, and is scaled with the window in a larger one.
  struct Case {
    float winW, winH;
    PixelRect expected;
  } cases[] = {
      {1280, 720, {1170, 610, 100, 100}},
      {2560, 720, {2450, 610, 100, 100}},
      {2560, 1440, {2340, 1220, 200, 200}},
  };
  for (const auto& c : cases) {
    const CanvasMapping m = mapCanvas(1280, 720, c.winW, c.winH);
    const PixelRect r = placeRect(m.canvas, {1, 1}, {1, 1}, {-10, -10}, {100, 100});
    EXPECT_EQ(toWindow(r, m.scale), c.expected) << c.winW << "x" << c.winH;
  }
}

TEST(ViewSize, QualityLevelZeroDrawsTheViewAtHalfResolution) {
  struct Case {
    int w, h, quality, viewW, viewH;
  } cases[] = {
      {1280, 720, 0, 640, 360},
      {1280, 720, 1, 1280, 720},
      {1280, 720, 3, 1280, 720},
      {1, 1, 0, 1, 1},  // never zero-sized
  };
  for (const auto& c : cases) {
    const ViewSize v = viewSizeFor(c.w, c.h, c.quality);
    EXPECT_EQ(v.width, c.viewW) << c.quality;
    EXPECT_EQ(v.height, c.viewH) << c.quality;
  }
}

}  // namespace
}  // namespace qb
