// The platform pieces the garage uses: the colour picker and its script line.

#include <gtest/gtest.h>

#include "garage/color_change_system.hpp"
#include "platform/engine/render_components.hpp"
#include "platform/script/picker_verbs.hpp"
#include "platform/script/script.hpp"
#include "tests/garage/garage_host.hpp"

namespace qb::test {
namespace {

// Tests the colour conversions on their own, then the picker inside the garage scene, then the
// script line that works the picker. The last two read the result from the body of Cars/Alpha, so
// they cover the whole way from a pick to the repainted car. A pick gets there only while
// Canvas/Palette is active, which is why the tests activate it first.
TEST(ColorPicker, HueSaturationValueAndHexText) {
  struct Case {
    float h, s, v;
    const char* hex;
  } cases[] = {
      {0, 1, 1, "#ff0000"},          {1.0f / 3, 1, 1, "#00ff00"}, {2.0f / 3, 1, 1, "#0000ff"},
      {0, 0, 1, "#ffffff"},          {0.5f, 0, 0, "#000000"},     {30.0f / 360, 1, 1, "#ff8000"},
      {0.5f, 0.5f, 0.5f, "#408080"}, {2, -1, 3, "#ffffff"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    // Inputs outside 0 to 1 are limited: saturation -1 counts as 0 and value 3 as 1, which gives
    // white. Channels are rounded: 0.5 * 255 = 127.5 becomes 80 in hex.
    const Color colour = hsvToColor(c.h, c.s, c.v);
    EXPECT_EQ(hexColorText(colour), c.hex);
    float h = 0, s = 0, v = 0;
    colorToHsv(colour, h, s, v);
    // The text is compared and not h, s and v, because greys have no hue of their own: black made
    // with hue 0.5 need not give 0.5 back.
    EXPECT_EQ(hexColorText(hsvToColor(h, s, v)), c.hex) << "back and forth";
    auto parsed = parseHexColorText(c.hex);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(hexColorText(*parsed), c.hex);
  }
  for (const char* bad : {"ff0000", "#ff00", "#gg0000", "#ff0000f", "", "#ff0000ff00"})
    EXPECT_FALSE(parseHexColorText(bad)) << bad;
}

TEST(ColorPicker, EveryPickIsReportedOnlyWhileThePickerIsShown) {
  GarageHost g;
  g.start();
  ColorPicker& picker = g.at<ColorPicker>("Canvas/Palette/Picker");
  MeshRenderer& body = g.at<MeshRenderer>("Cars/Alpha/Body");
  const Color before = body.color;
  picker.pick({1, 0, 0, 1});
  EXPECT_EQ(body.color, before) << "the palette is hidden";
  g.object("Canvas/Palette")->setActive(true);
  picker.pick({1, 0, 0, 1});
  EXPECT_EQ(body.color, (Color{1, 0, 0, 1}));
  // Undoes the paint behind the picker's back; only a second report of the same red can bring it
  // back.
  body.color = before;
  picker.pick({1, 0, 0, 1});
  EXPECT_EQ(body.color, (Color{1, 0, 0, 1})) << "the same colour again is reported again";
}

// A '#' starts a comment in a script, so "#00ff80" disappears and the line fails for a missing
// argument, not for a bad colour.
TEST(PickScriptLine, PicksOnAVisiblePickerAndNamesWhatIsWrong) {
  ScriptVerbs verbs;
  addBasicVerbs(verbs);
  addPickerVerbs(verbs);
  struct Case {
    const char* line;
    const char* parseError;  // "" when the line reads
    const char* runError;    // "" when it runs
  } cases[] = {
      {"pick Canvas/Palette/Picker 00ff80", "", ""},
      {"pick Canvas/Palette/Picker 00ff80  # a comment", "", ""},
      {"pick Canvas/Palette/Picker #00ff80", "usage: pick PATH RRGGBB", ""},
      {"pick Canvas/Palette/Picker 0f8", "pick takes a colour of six hex digits", ""},
      {"pick Canvas/Palette/Picker 00ff80ff", "pick takes a colour of six hex digits", ""},
      {"pick 00ff80", "usage: pick PATH RRGGBB", ""},
      {"pick Canvas/Nothing 00ff80", "", "no visible object 'Canvas/Nothing'"},
      {"pick Canvas/Header 00ff80", "", "is not a live colour picker"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string error;
    auto script = parseScript(c.line, verbs, error);
    if (*c.parseError) {
      EXPECT_FALSE(script);
      EXPECT_NE(error.find(c.parseError), std::string::npos) << error;
      // A line that does not parse leaves no script to run.
      continue;
    }
    ASSERT_TRUE(script) << error;
    GarageHost g;
    g.start();
    g.object("Canvas/Palette")->setActive(true);
    const ScriptLine& line = script->front();
    // Runs the verb directly; an empty result means success, otherwise it holds the error text.
    auto result = verbs.find(line.verb)->run(g.runtime(), line.args);
    if (*c.runError) {
      ASSERT_TRUE(result);
      EXPECT_NE(result->find(c.runError), std::string::npos) << *result;
    } else {
      EXPECT_FALSE(result) << *result;
      EXPECT_EQ(hexColorText(g.at<MeshRenderer>("Cars/Alpha/Body").color), "#00ff80");
    }
  }
}

}  // namespace
}  // namespace qb::test
