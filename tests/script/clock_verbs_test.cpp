// Script lines that set and move the local date and time a run's components see.

#include "platform/script/clock_verbs.hpp"

#include <gtest/gtest.h>

#include "platform/core/wall_clock.hpp"
#include "platform/engine/component_registry.hpp"
#include "platform/engine/display.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/headless/headless_runner.hpp"
#include "platform/script/script.hpp"
#include "platform/store/store.hpp"

namespace qb {
namespace {

// Notes the date and time it sees in each frame.
class Calendar : public Component {
 public:
  // Holds a time only when it differs from the one before, so a clock that stands still adds one
  // entry however many frames pass.
  std::vector<std::string> seen;
  void onUpdate() override {
    const std::string now = wallClock().now().iso();
    if (seen.empty() || seen.back() != now) seen.push_back(now);
  }
};

// Builds a runtime with one Calendar in it and plays script text against it. The store and the
// display are declared before the runtime because it is constructed from them and must be
// destroyed first.
struct ScriptHost {
  std::unique_ptr<Store> store = Store::inMemory();
  RecordingDisplay display;
  Runtime runtime{RuntimeConfig{"", "en"}, *store, display};
  ScriptVerbs verbs;
  Calendar* calendar = nullptr;
  ScriptHost() {
    addBasicVerbs(verbs);
    addClockVerbs(verbs);
    runtime.registry().add<Calendar>("Calendar");
    calendar = &runtime.addComponent<Calendar>(runtime.createObject("Calendar"));
  }
  // Returns nothing on success, otherwise the message from parsing or from the run. A script that
  // doesn't parse is never started.
  std::optional<std::string> play(const std::string& text) {
    std::string error;
    auto script = parseScript(text, verbs, error);
    if (!script) return error;
    HeadlessRunner runner(runtime, 30);
    return runner.run(&*script, std::nullopt, verbs);
  }
};

TEST(ClockLines, SetTheClockAndMoveItWhileItStandsStillBetween) {
  ScriptHost h;
  // The three shifts after the second wait have no wait between them, so no frame sees a time in
  // between: 09:00:00 - 3h + 90m + 30s is first seen as 07:30:30. The last shift crosses midnight
  // in a leap year and lands on 29 February.
  ASSERT_EQ(h.play("clock 2027-01-05T09:00:00\n"
                   "wait 1\n"
                   "clock +1d\n"
                   "wait 0.5\n"
                   "clock -3h\n"
                   "clock +90m\n"
                   "clock +30s\n"
                   "wait 0.5\n"
                   "clock 2024-02-28T23:00:00\n"
                   "clock +2h\n"
                   "wait 0.1\n"),
            std::nullopt);
  EXPECT_EQ(h.calendar->seen,
            (std::vector<std::string>{"2027-01-05T09:00:00", "2027-01-06T09:00:00",
                                      "2027-01-06T07:30:30", "2024-02-29T01:00:00"}));
}

TEST(ClockLines, AShiftFromTheDevicesClockStopsItThere) {
  ScriptHost h;
  // Time may pass between this reading and the shift, so the result is checked against a range of
  // 60 seconds instead of one value.
  const LocalDateTime before = h.runtime.clock().now();
  ASSERT_EQ(h.play("clock +2d\nwait 0.1\n"), std::nullopt);
  // The shift replaced the device's running clock with a fixed one.
  ASSERT_NE(dynamic_cast<FixedClock*>(&h.runtime.clock()), nullptr);
  const LocalDateTime shifted = h.runtime.clock().now();
  EXPECT_GE(shifted, before.plusDays(2));
  EXPECT_LE(shifted, before.plusDays(2).plusSeconds(60));
}

TEST(ClockLines, MalformedLinesAreRefusedWithTheirLineNumber) {
  // Among these are a date that doesn't exist, a shift without its sign and an amount that is too
  // large.
  for (const char* bad : {"clock", "clock tomorrow", "clock +1w", "clock 1d", "clock +d",
                          "clock 2027-02-30T00:00:00", "clock +1d extra", "clock +1234567890d"}) {
    ScriptHost h;
    // A valid line goes first, so the message must give the position of the bad line and not just
    // 1.
    auto e = h.play(std::string("wait 0.1\n") + bad + "\n");
    ASSERT_TRUE(e.has_value()) << bad;
    EXPECT_NE(e->find("line 2"), std::string::npos) << *e;
  }
}

TEST(ClockLines, ShiftsReadAsSeconds) {
  struct Case {
    const char* text;
    // Empty when the text is no shift, which keeps a refused text apart from "+0s", a valid shift
    // of zero. A sign, whole digits and a unit are all required: "+90m" gives 90 * 60 = 5400.
    std::optional<std::int64_t> seconds;
  } cases[] = {{"+1d", 86400}, {"-3h", -10800}, {"+90m", 5400}, {"+30s", 30},  {"+0s", 0},
               {"1d", {}},     {"+1", {}},      {"+-1d", {}},   {"+1.5h", {}}, {"", {}}};
  for (const auto& c : cases) EXPECT_EQ(parseClockShift(c.text), c.seconds) << c.text;
}

}  // namespace
}  // namespace qb
