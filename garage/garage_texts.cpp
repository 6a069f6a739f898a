/*
 * Turns the state of a garage component into a text key, then looks the key up in the player's
 * language.
 */
#include "garage/garage_texts.hpp"

#include "i18n/text_service.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/component_registry.hpp"
#include "platform/store/store.hpp"

namespace qb {

// No default case, so a compiler can warn when a new header lacks a key; Title shares the final
// return.
const char* garageHeaderKey(GarageHeader header) {
  switch (header) {
    case GarageHeader::Garage:
      return "garage.header.garage";
    case GarageHeader::Customize:
      return "garage.header.customize";
    case GarageHeader::Settings:
      return "garage.header.options";
    case GarageHeader::Developers:
      return "garage.header.credits";
    case GarageHeader::DailyReward:
      return "garage.header.dailyReward";
    case GarageHeader::Title:
      break;
  }
  return "garage.header.title";
}

const char* spoilerButtonKey(bool chosen, bool removed) {
  if (chosen) return removed ? "spoiler.removed" : "spoiler.selected";
  return removed ? "spoiler.remove" : "spoiler.select";
}

std::string garageText(Component& writer, const char* key) {
  // The language is read from the store on each call, so a changed setting shows at the next
  // lookup.
  TextService& texts = textService(writer.runtime());
  return texts.text(texts.languageCode(writer.store().getString("Language")), key,
                    writer.type().name, writer.runtime());
}

}  // namespace qb
