/*
 * Drives the advert countdown by adding each frame's time to one timer and working out the label
 * anew from it. Visibility, number and language are all settled per frame, so a language change
 * shows at once.
 */
#include "video/counter_in_game.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "drive/show.hpp"
#include "i18n/text_service.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"
#include "state/saved_keys.hpp"

namespace qb {

namespace {

// The countdown text of `seconds` in the stored language: the table's text with "{n}" replaced.
std::string countdownText(Component& writer, int seconds) {
  TextService& texts = textService(writer.runtime());
  std::string text = texts.text(texts.languageCode(writer.store().getString(keys::kLanguage)),
                                "advert.countdown", writer.type().name, writer.runtime());
  const std::string n = std::to_string(seconds);
  // A text without the placeholder gets the number at its end.
  if (auto at = text.find("{n}"); at != std::string::npos)
    text.replace(at, 3, n);
  else
    text += n;
  return text;
}

}  // namespace

void counterInGame::onStart() {
  // Starting at the full length makes the first update end a cycle: 0 for one frame, then hidden.
  timer = cycleSeconds;
  setShown(sayac, false);
}

void counterInGame::onUpdate() {
  timer += deltaTime();
  // At 106.5 of 110, ceil(3.5) shows 4; past 110 the number is held at 0.
  if (timer >= showFromSeconds) {
    setShown(sayac, true);
    if (Label* l = sayac.get())
      l->text =
          countdownText(*this, std::max(0, static_cast<int>(std::ceil(cycleSeconds - timer))));
  } else {
    setShown(sayac, false);
  }
  // Reset last, so the ending frame still shows 0.
  if (timer >= cycleSeconds) timer = 0;
}

}  // namespace qb
