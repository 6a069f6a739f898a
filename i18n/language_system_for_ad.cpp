/*
 * Each time its object is enabled, reads the stored language afresh and has the text service write
 * that object's label, so a switch made while it was hidden shows on the next enabling.
 */
#include "i18n/language_system_for_ad.hpp"

#include "i18n/text_service.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/widgets.hpp"

namespace qb {

void languageSystemForAd::onEnable() {
  TextService& texts = textService(runtime());
  const std::string code = texts.languageCode(store().getString("Language"));
  Label* label = object().getComponent<Label>();
  if (!label) {
    log().write("languageSystemForAd: " + object().path() + " has no label");
    return;
  }
  texts.show(label, code, "languageSystemForAd", runtime());
}

}  // namespace qb
