// The garage's language component on a small garage whose labels are named after its fields:
// every label in each language, the panels that decide whether the header and the claim captions
// are rewritten, the names changeLanguage takes, the video offer label, and a fourth language
// that is one more table file.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "i18n/language_system.hpp"
#include "i18n/text_service.hpp"
#include "tests/i18n/expected_texts.hpp"
#include "tests/i18n/i18n_host.hpp"

namespace qb::test {
namespace {

// The folder the garage tests start from. Each test works on its own SceneFolder copy, so
// rewriting a table or the scene there leaves the fixture as it was.
const fs::path kFixture = fs::path(QB_TEST_FIXTURES_DIR) / "i18n";

// The labels of rows 1-39 and row 48, by their object name under "Canvas", with their keys.
struct GarageLabel {
  // Object name directly under "Canvas"; expectLabelsIn puts "Canvas/" in front to get the path.
  const char* name;
  // Must be a key of kExpectedTexts, otherwise Garage::expected fails the test that uses it.
  const char* key;
};
// Holds only labels that are rewritten on every language change, whatever is on screen. The day
// labels are checked by their own loop because they sit under DailyRewardPanel, and the header and
// claim captions are left out because they depend on which panels are shown.
constexpr GarageLabel kGarageLabels[] = {
    {"creditsText", "garage.credits"},
    {"optionsText", "garage.options"},
    {"driveText", "garage.drive"},
    {"garageText", "garage.garage"},
    {"moreGamesText", "garage.moreGames"},
    {"aboutUsText", "garage.aboutUs"},
    {"settingsText", "garage.settings"},
    {"languageText", "garage.language"},
    {"soundText", "garage.sound"},
    {"controlsText", "garage.controls"},
    {"tiltControlText", "garage.tiltControl"},
    {"steeringWheelControlText", "garage.steeringWheelControl"},
    {"buttonsControlText", "garage.buttonsControl"},
    {"gearText", "garage.gear"},
    {"onText", "garage.on"},
    {"offText", "garage.off"},
    {"graphicText", "garage.graphic"},
    {"lowText", "garage.low"},
    {"mediumText", "garage.medium"},
    {"highText", "garage.high"},
    {"unitsText", "garage.units"},
    {"checkPointModeText", "garage.checkPointMode"},
    {"freeModeText", "garage.freeMode"},
    {"trafficModeText", "garage.trafficMode"},
    {"driftModeText", "garage.driftMode"},
    {"city1", "garage.city1"},
    {"city2", "garage.city2"},
    {"loadingText", "loading"},
    {"selectText", "garage.select"},
    {"selectedText", "garage.selected"},
    {"buyText", "garage.buy"},
    {"customizeText", "garage.customize"},
    {"wheelSmokeText", "garage.wheelSmoke"},
    {"saveText", "garage.save"},
    {"toUnlockText", "garage.toUnlock"},
    {"reachText", "garage.reach"},
    {"orText", "garage.or"},
    {"fiveDayText", "garage.fiveDay"},
    {"insufficientMoneyText", "garage.insufficientMoney"},
    {"carText", "garage.car"},
};

// A running garage scene with the checks the tests share. The stored code goes in through the
// constructor because the labels are already written when the scene is created, so setting it
// afterwards would be too late for the creation tests.
struct Garage : Game {
  explicit Garage(const SceneFolder& folder, std::optional<std::string> stored = std::nullopt)
      : Game(folder.dir(), "Garage", [&](Store& s) {
          // With nullopt the key is left out altogether, which is a different case from storing an
          // empty string.
          if (stored) s.setString("Language", *stored);
        }) {}
  // Dereferences the lookup without a check, so the scene must contain a languageSystem.
  languageSystem& language() { return *runtime().findComponent<languageSystem>(); }
  // Sets only the object's own flag. Whether it is shown also depends on its parents, which one
  // test below relies on.
  void show(const char* path, bool on) { object(path)->setActive(on); }
  // Static, so a test can name the expected text without going through a garage instance.
  static std::string expected(const char* key, const std::string& code) {
    const ExpectedText* e = expectedText(key);
    EXPECT_NE(e, nullptr) << key;
    // EXPECT_NE records the failure but does not leave the function, so the null case still has to
    // be handled here.
    return e ? std::string(e->in(code)) : "";
  }
  // Reads the labels by path, so it works on hidden panels as well and needs none of them opened
  // first.
  void expectLabelsIn(const std::string& code) {
    for (const GarageLabel& l : kGarageLabels)
      EXPECT_EQ(text(std::string("Canvas/") + l.name), expected(l.key, code)) << l.name;
    // Path and key are built from the same number: day 3 compares "Canvas/DailyRewardPanel/Day3"
    // with the text of "garage.day3".
    for (int day = 1; day <= 7; ++day) {
      const std::string n = std::to_string(day);
      EXPECT_EQ(text("Canvas/DailyRewardPanel/Day" + n),
                expected(("garage.day" + n).c_str(), code));
    }
    EXPECT_EQ(text("Canvas/DailyRewardPanel/Day8"), "eighth");  // only seven are written
  }
  // Takes the caption itself rather than a language code, because the captions may rightly still
  // be in an earlier language or hold the scene's own "claim".
  void expectClaimsAre(const std::string& caption) {
    for (int i = 1; i <= 3; ++i)
      EXPECT_EQ(text("Canvas/DailyRewardPanel/Claim" + std::to_string(i)), caption) << i;
  }
};

TEST(GarageLanguage, CreationShowsTheStoredLanguageAndWritesTheCodeBack) {
  SceneFolder folder(kFixture);
  struct Case {
    std::optional<std::string> stored;
    // The code expected in the store after creation. A value that is not an exact code is
    // replaced, so "tr" and even the language name "German" end up as "ENG".
    const char* code;
  } cases[] = {{"TR", "TR"},          {"ALM", "ALM"}, {"ENG", "ENG"},
               {std::nullopt, "ENG"}, {"tr", "ENG"},  {"German", "ENG"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or("no code"));
    Garage g(folder, c.stored);
    EXPECT_EQ(g.store().getString("Language"), c.code);
    g.expectLabelsIn(c.code);
    // Both panels are hidden when the garage is created: the header and claims keep theirs.
    EXPECT_EQ(g.text("Canvas/Header"), "Quellborne");
    // "claim" is the text the fixture scene gives these labels, so it shows that nothing has
    // written to them.
    g.expectClaimsAre("claim");
    // This fragment occurs in both complaints, the one about a label without a key and the one
    // about an unknown key.
    EXPECT_FALSE(g.logged("no text"));
    // The stored choice outlives the first frames (no step resets it when the garage starts).
    g.frames(10);
    EXPECT_EQ(g.store().getString("Language"), c.code);
  }
}

// Names and codes are separate inputs: changeLanguage matches "Turkish" but treats "TR" as
// unknown, and an unknown name selects English instead of keeping the current language.
TEST(GarageLanguage, ChangeLanguageTakesTheExactLanguageNames) {
  SceneFolder folder(kFixture);
  Garage g(folder, "TR");
  struct Case {
    const char* name;
    // Turkish is chosen again before "german", "English" and "", so falling to ENG is a visible
    // change there and not a leftover from the step before.
    const char* code;
  } cases[] = {{"German", "ALM"}, {"Turkish", "TR"},  {"german", "ENG"},
               {"Turkish", "TR"}, {"English", "ENG"}, {"Turkish", "TR"},
               {"", "ENG"},       {"Deutsch", "ENG"}, {"TR", "ENG"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.language().changeLanguage(c.name);
    EXPECT_EQ(g.store().getString("Language"), c.code);
    g.expectLabelsIn(c.code);
  }
}

TEST(GarageLanguage, HeaderAndClaimCaptionsChangeOnlyWhileTheirPanelsAreShown) {
  SceneFolder folder(kFixture);
  Garage g(folder, "ENG");
  g.language().SetGerman();  // both panels hidden
  EXPECT_EQ(g.text("Canvas/Header"), "Quellborne");
  g.expectClaimsAre("claim");

  // From here the claims may change, but the header may not, because it follows SettingsPanel.
  g.show("Canvas/DailyRewardPanel", true);
  g.language().SetTurkish();
  g.expectClaimsAre(Garage::expected("garage.winReward", "TR"));
  EXPECT_EQ(g.text("Canvas/Header"), "Quellborne");

  g.show("Canvas/DailyRewardPanel", false);
  g.show("Canvas/SettingsPanel", true);
  // Now the panels have swapped roles: the header turns German while the hidden claims keep the
  // Turkish caption from the previous step.
  g.language().SetGerman();
  g.expectClaimsAre(Garage::expected("garage.winReward", "TR"));
  EXPECT_EQ(g.text("Canvas/Header"), "Einstellungen");

  // A shown panel under a hidden parent is not shown in the hierarchy.
  g.show("Canvas/DailyRewardPanel", true);
  // Hiding the root leaves both panels' own flags on, so a check of those flags alone would
  // wrongly rewrite the header and claims here.
  g.show("Canvas", false);
  g.language().SetEnglish();
  // Showing the canvas again must not rewrite anything by itself. The claims stay Turkish and the
  // header German until the next language call.
  g.show("Canvas", true);
  g.expectClaimsAre(Garage::expected("garage.winReward", "TR"));
  EXPECT_EQ(g.text("Canvas/Header"), "Einstellungen");

  // The same operation twice: the same labels, the same code.
  g.language().SetEnglish();
  // Both panels are now really shown, so this call reaches the header and claims as well as the
  // plain labels.
  g.language().SetEnglish();
  EXPECT_EQ(g.store().getString("Language"), "ENG");
  g.expectLabelsIn("ENG");
  g.expectClaimsAre("WIN REWARD");
  EXPECT_EQ(g.text("Canvas/Header"), "Settings");
}

TEST(GarageLanguage, NoClaimCaptionsAtAllIsFine) {
  SceneFolder folder(kFixture);
  Garage g(folder);
  // Emptied while the panel is shown below, so the language change meets an empty caption list at
  // the point where it would write the claims. The other labels must still all turn German.
  g.language().winRewardButtonsText.clear();
  g.show("Canvas/DailyRewardPanel", true);
  g.language().SetGerman();
  g.expectLabelsIn("ALM");
}

TEST(GarageLanguage, TheSettingsPanelControlsSwitchTheLanguage) {
  SceneFolder folder(kFixture);
  Garage g(folder);
  // Shown first so that the header follows each click and can be checked along with the labels.
  g.show("Canvas/SettingsPanel", true);
  struct Case {
    const char* button;
    const char* code;
  } cases[] = {{"Turkish", "TR"}, {"German", "ALM"}, {"English", "ENG"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Clicks the scene's own button, so this covers the wiring from button to language component,
    // which the direct calls in the other tests skip.
    g.at<Button>(std::string("Canvas/SettingsPanel/") + c.button)->click();
    EXPECT_EQ(g.store().getString("Language"), c.code);
    g.expectLabelsIn(c.code);
    EXPECT_EQ(g.text("Canvas/Header"), Garage::expected("garage.settingsTitle", c.code));
  }
}

TEST(VideoOffer, EachShowingWritesTheOfferInTheStoredLanguage) {
  SceneFolder folder(kFixture);
  Garage g(folder, "TR");
  EXPECT_EQ(g.text("Canvas/Offer"), "offer");  // hidden: not written yet
  // "DE" and "" are not valid codes, so both expect the English offer, through the fallback in
  // ExpectedText::in.
  for (const char* stored : {"TR", "ALM", "ENG", "DE", ""}) {
    SCOPED_TRACE(stored);
    g.store().setString("Language", stored);
    g.show("Canvas/Offer", true);
    EXPECT_EQ(g.text("Canvas/Offer"), Garage::expected("offer.watchVideo", stored));
    g.show("Canvas/Offer", false);
    // Changing the store while the offer is hidden must leave its text alone; the new code counts
    // only at the next showing.
    g.store().setString("Language", "TR");
    EXPECT_EQ(g.text("Canvas/Offer"), Garage::expected("offer.watchVideo", stored));
  }
  EXPECT_EQ(g.store().getString("Language"), "TR");  // showing the offer stores nothing
}

TEST(GarageLanguage, AFourthLanguageIsOneMoreTableFile) {
  SceneFolder folder(kFixture);
  // Starting from the whole English table keeps every key present, so the one changed text is the
  // only difference between the two languages.
  auto english = nlohmann::json::parse(folder.read("texts/en.json"));
  // The code must be new, since a second table with a code already in use is refused. The name is
  // what changeLanguage matches later.
  english["code"] = "FR";
  english["name"] = "French";
  english["texts"]["garage.car"] = "Voiture";
  // Written before the garage is built, because its labels are filled at creation.
  folder.write("texts/fr.json", english.dump());
  Garage g(folder, "FR");
  EXPECT_EQ(g.store().getString("Language"), "FR");
  EXPECT_EQ(g.text("Canvas/carText"), "Voiture");
  // Leaves French and returns by name, so both ways in are covered: the stored code at creation
  // and the name here.
  g.language().changeLanguage("German");
  EXPECT_EQ(g.text("Canvas/carText"), "Auto");
  g.language().changeLanguage("French");
  EXPECT_EQ(g.store().getString("Language"), "FR");
  EXPECT_EQ(g.text("Canvas/carText"), "Voiture");
  EXPECT_EQ(g.text("Canvas/driveText"), "DRIVE");
}

TEST(GarageLanguage, ABrokenTableShowsEnglishButKeepsThePlayersChoice) {
  SceneFolder folder(kFixture);
  // One value that is not a string refuses the whole table, not just that key, so every Turkish
  // label falls back to English.
  folder.write("texts/tr.json", R"({"code": "TR", "name": "Turkish", "texts": {"garage.car": 1}})");
  Garage g(folder, "TR");
  EXPECT_TRUE(g.logged("text table texts/tr.json refused"));
  EXPECT_EQ(g.store().getString("Language"), "TR");  // a repaired table shows Turkish again
  g.expectLabelsIn("ENG");
  // Switching away and back shows that "Turkish" still selects TR although its table was refused.
  // Only the texts fall back, not the stored choice.
  g.language().changeLanguage("German");
  g.language().changeLanguage("Turkish");
  EXPECT_EQ(g.store().getString("Language"), "TR");
  g.expectLabelsIn("ENG");
}

TEST(GarageLanguage, ALabelWithoutAKeyOrWithAnUnknownKeyKeepsItsTextAndIsReportedOnce) {
  SceneFolder folder(kFixture);
  auto scene = nlohmann::json::parse(folder.read("garage.json"));
  // Relies on the fixture's order: the second root object is "Canvas", and the second component of
  // each label is its LocalizedText. Reordering the scene file breaks these edits.
  for (auto& o : scene["objects"][1]["children"]) {
    if (o["name"] == "carText") o["components"].erase(1);  // no LocalizedText
    if (o["name"] == "buyText") o["components"][1]["key"] = "garage.nothing";
  }
  folder.write("garage.json", scene.dump(1));
  Garage g(folder, "ALM");
  // A second pass over the labels after the one at creation. Both passes meet the two bad labels,
  // which is what makes the counts of one below meaningful.
  g.language().SetTurkish();
  EXPECT_EQ(g.text("Canvas/carText"), "scene text");
  EXPECT_EQ(g.text("Canvas/buyText"), "scene text");
  EXPECT_EQ(g.text("Canvas/driveText"), "BAŞLA");
  int noKey = 0, unknown = 0;
  for (const auto& line : g.log) {
    // Compares the whole line and adds the result as 0 or 1, so the wording and the label path are
    // fixed too.
    noKey += line == "languageSystem: label Canvas/carText names no text key";
    unknown += line == "languageSystem: no text for key 'garage.nothing' (label Canvas/buyText)";
  }
  EXPECT_EQ(noKey, 1);
  EXPECT_EQ(unknown, 1);
}

// Texts a garage component picks by its own state come from the same tables, by key.
TEST(GarageTexts, ComponentsPickTheirTextsByKeyInTheStoredLanguage) {
  SceneFolder folder(kFixture);
  Garage g(folder);
  TextService& texts = textService(g.runtime());
  // The code is passed with each lookup, so one garage covers all three languages without
  // switching.
  for (const char* code : {"TR", "ALM", "ENG"})
    for (const char* key : {"garage.header.garage", "garage.header.customize",
                            "garage.header.title", "garage.header.options", "garage.header.credits",
                            "garage.header.dailyReward", "spoiler.removed", "spoiler.selected",
                            "spoiler.remove", "spoiler.select", "dailyReward.received"})
      EXPECT_EQ(texts.text(code, key, "MenuScript", g.runtime()), Garage::expected(key, code))
          << code << " " << key;
  // An unknown key gives an empty string, not the key itself or a null.
  EXPECT_EQ(texts.text("TR", "garage.nothing", "MenuScript", g.runtime()), "");
  EXPECT_EQ(texts.text("ALM", "garage.nothing", "MenuScript", g.runtime()), "");
  int lines = 0;
  for (const auto& line : g.log) lines += line == "MenuScript: no text for key 'garage.nothing'";
  // Two lookups in two languages leave one line, so the report is made once per key and not once
  // per language.
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace qb::test
