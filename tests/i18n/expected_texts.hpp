/*
 * Holds the expected wording as a compile-time table that the language tests compare with loaded
 * text tables and with labels in a running scene. A test takes a row either by walking
 * kExpectedTexts or by calling expectedText with a key, then calls in() with a language code to
 * pick the column. The rows are constant and the functions only read them, so tests share them
 * without setup or call order. The same keys must exist in the shipped tables: one test compares
 * the two key sets for equality, so adding or removing a key here without changing the tables
 * fails it.
 */
#pragma once

// Every text of the game's menus by key, in Turkish, German and English, exactly as the game must
// show it (the tables in scenes/texts are checked against this list).

#include <array>
#include <string_view>

namespace qb::test {

// One row of the table. The views point at string literals, which live for the whole program, so a
// row or a text taken from it can be kept without copying.
struct ExpectedText {
  std::string_view key, tr, de, en;
  // Picks the column by exact code and falls back to English for the rest, the same rule the game
  // applies to a stored code. So "ALM" gives de, while "tr", "DE" and "" all give en. Callers can
  // therefore pass a raw stored value such as "DE" and still get the text the label should show.
  std::string_view in(std::string_view code) const {
    return code == "TR" ? tr : code == "ALM" ? de : en;
  }
};

// The size is written out and must grow with the rows. One row too many does not compile. One row
// too few compiles, but leaves a last entry with an empty key, and the key set comparison in the
// text table test then fails because no table may hold an empty key. Inside a text, " \n " is a
// real line break with a space on each side, and those spaces are compared too.
inline constexpr std::array<ExpectedText, 76> kExpectedTexts{{
    {"garage.credits", "HAKKINDA", "KREDITEN", "CREDITS"},
    {"garage.options", "AYARLAR", "EINSTELLUNGEN", "SETTINGS"},
    {"garage.drive", "BAŞLA", "FAHRT", "DRIVE"},
    {"garage.garage", "GARAJ", "GARAGE", "GARAGE"},
    {"garage.moreGames", "DAHA FAZLA", "MEHR SPIELE", "MORE GAMES"},
    {"garage.aboutUs", "GELİŞTİRİCİLER", "ENTWICKLER", "DEVELOPERS"},
    {"garage.settings", "AYARLAR", "EINSTELLUNGEN", "SETTINGS"},
    {"garage.language", "DİL", "SPRACHE", "LANGUAGE"},
    {"garage.sound", "SES", "KLINGEN", "SOUND"},
    {"garage.controls", "KONTROLLER", "KONTROLLEN", "CONTROLS"},
    {"garage.tiltControl", "EĞİM", "NEIGUNG", "TILT"},
    {"garage.steeringWheelControl", "DİREKSİYON", "LENKRAD", "STEERING WHEEL"},
    {"garage.buttonsControl", "BUTON", "TASTE", "BUTTON"},
    {"garage.gear", "VİTES", "GANG", "GEAR"},
    {"garage.on", "AÇIK", "AN", "ON"},
    {"garage.off", "KAPALI", "AUS", "OFF"},
    {"garage.graphic", "GRAFİK", "GRAFIK", "GRAPHIC"},
    {"garage.low", "DÜŞÜK", "NIEDRIG", "LOW"},
    {"garage.medium", "ORTA", "MITTEL", "MEDIUM"},
    {"garage.high", "YÜKSEK", "HOCH", "HIGH"},
    {"garage.units", "BİRİMLER", "EINHEITEN", "UNITS"},
    {"garage.checkPointMode", "CHECKPOİNT MODU", "CHECKPOINT MODUS", "CHECKPOINT MODE"},
    {"garage.freeMode", "SERBEST MOD", "FREIER MODUS", "FREE MODE"},
    {"garage.trafficMode", "TRAFİK MODU", "VERKEHRSMODUS", "TRAFFIC MODE"},
    {"garage.driftMode", "DRİFT MODU", "DRIFTMODUS", "DRIFT MODE"},
    {"garage.city1", "ŞEHİR 1", "STADT 1", "CITY 1"},
    {"garage.city2", "ŞEHİR 2", "STADT 2", "CITY 2"},
    {"loading", "Yükleniyor...", "Laden...", "Loading..."},
    {"garage.select", "SEÇ", "WÄHLEN", "SELECT"},
    {"garage.selected", "SEÇİLDİ", "AUSGEWÄHLT", "SELECTED"},
    {"garage.buy", "SATIN AL", "KAUFEN", "BUY"},
    {"garage.customize", "ÖZELLEŞTİR", "ANPASSEN", "CUSTOMIZE"},
    {"garage.wheelSmoke", "Tekerlek Dumanı", "Rad Rauch", "Wheel Smoke"},
    {"garage.save", "Kaydet", "Sparen", "Save"},
    {"garage.toUnlock", "AÇMAK iÇiN", "AUFSCHLIESSEN", "TO UNLOCK"},
    {"garage.reach", "-Ulaş", "-Erreichen", "-Reach"},
    {"garage.or", "ya da", "oder", "or"},
    {"garage.fiveDay", "5 gün ard arda oyuna giriş yapın.",
     "Melden Sie sich am Spiel für 5 Tage an.", "Log in to the game for 5 days."},
    {"garage.insufficientMoney", "Yetersiz para ya da KM", "Nicht genügend geld oder KM",
     "Insufficient money or KM"},
    {"garage.day1", "İlk Gün", "Erster Tag", "First Day"},
    {"garage.day2", "İkinci Gün", "Zweiter Tag", "Second Day"},
    {"garage.day3", "Üçüncü Gün", "Dritter Tag", "Thirth Day"},
    {"garage.day4", "Dördüncü Gün", "Vierter Tag", "Fourth Day"},
    {"garage.day5", "Beşinci Gün", "Fünfter Tag", "Fifth Day"},
    {"garage.day6", "Altıncı Gün", "Sechster Tag", "Sixth Day"},
    {"garage.day7", "Yedinci Gün", "Siebte Tag", "Seventh Day"},
    {"garage.winReward", "ÖDÜLÜ AL", "GEWINNEN", "WIN REWARD"},
    {"garage.car", "Araba", "Auto", "Car"},
    {"garage.settingsTitle", "Ayarlar", "Einstellungen", "Settings"},
    {"pause.gamePaused", "OYUN DURDU", "SPIEL PAUSIERT", "GAME PAUSED"},
    {"pause.resume", "Devam et", "Fortsetzen", "Resume"},
    {"pause.restart", "Yeniden Başlat", "Neustart", "Restart"},
    {"pause.returnToMenu", "Menüye Dön", "Zurück zum Menü", "Return to Menu"},
    {"pause.language", "DİL", "SPRACHE", "LANGUAGE"},
    {"pause.credits", "GELİŞTİRİCİLER", "ENTWICKLER", "DEVELOPERS"},
    {"pause.controls", "KONTROLLER", "KONTROLLEN", "CONTROLS"},
    {"pause.tiltControl", "Sensör", "Neigung", "Tilt"},
    {"pause.steeringWheelControl", "Direksiyon", "Lenkrad", "Steering Wheel"},
    {"pause.buttonsControl", "Buton", "Taste", "Button"},
    {"pause.rateUs", "BİZİ OYLA!", "BEWERTEN SIE UNS!", "RATE US!"},
    {"results.score", "Skor :", "Ergebnis :", "Score :"},
    {"results.moneyEarned", "Kazanılan Para :", "Verdientes Geld :", "Money Earned :"},
    {"results.highScore", "Yüksek Skor :", "Highscore :", "High Score :"},
    {"offer.watchVideo", "5,000 PARA KAZANMAK \n İÇİN VİDEO İZLE!",
     "5000 UHR VIDEOS \n GELD VERDIENEN", "WATCH A VIDEO AND \n GET 5,000 MONEY!"},
    {"garage.header.garage", "Garaj", "Garage", "Garage"},
    {"garage.header.customize", "Özelleştir", "Anpassen", "Customize"},
    {"garage.header.title", "Quellborne", "Quellborne", "Quellborne"},
    {"garage.header.options", "Ayarlar", "Einstellungen", "Settings"},
    {"garage.header.credits", "Geliştiriciler", "Entwickler", "Developers"},
    {"garage.header.dailyReward", "Günlük Ödül", "Tägliche Belohnung", "Daily Reward"},
    {"spoiler.removed", "Kaldırıldı", "Entfernt", "Removed"},
    {"spoiler.selected", "Seçildi", "Ausgewahlt", "Selected"},
    {"spoiler.remove", "Spoileri Kaldır", "Spoiler Entfernen", "Select Spoiler"},
    {"spoiler.select", "Spoileri Seç", "Spoiler Auswahlen", "Select Spoiler"},
    {"dailyReward.received", "ALINDI", "EMPFANGEN", "RECEIVED"},
    // The advert countdown: "{n}" stands for the seconds left; German reads the English one.
    {"advert.countdown", "{n} saniye içinde reklam", "Ad in .. {n}", "Ad in .. {n}"},
}};

// Finds a row by exact, case-sensitive key. The result points into the constant table, so it stays
// valid and must not be freed.
inline const ExpectedText* expectedText(std::string_view key) {
  // A linear scan is enough for a list this short, and it leaves the rows free to stand in any
  // order. If a key were listed twice, the first row would win here, while a loop over the whole
  // table would check both.
  for (const ExpectedText& t : kExpectedTexts)
    if (t.key == key) return &t;
  // An unknown key gives null, so callers check the pointer before they read a column.
  return nullptr;
}

}  // namespace qb::test
