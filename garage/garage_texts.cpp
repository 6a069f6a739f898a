#include "garage/garage_texts.hpp"

namespace qb {

const char* garageHeaderText(GarageHeader header, Language lang) {
  switch (header) {
    case GarageHeader::Garage:
      return pick(lang, "Garaj", "Garage", "Garage");
    case GarageHeader::Customize:
      return pick(lang, "Özelleştir", "Anpassen", "Customize");
    case GarageHeader::Settings:
      return pick(lang, "Ayarlar", "Einstellungen", "Settings");
    case GarageHeader::Developers:
      return pick(lang, "Geliştiriciler", "Entwickler", "Developers");
    case GarageHeader::DailyReward:
      return pick(lang, "Günlük Ödül", "Tägliche Belohnung", "Daily Reward");
    case GarageHeader::Title:
      break;
  }
  return "Quellborne";  // the title reads the same in every language
}

const char* spoilerButtonText(bool chosen, bool removed, Language lang) {
  if (chosen)
    return removed ? pick(lang, "Kaldırıldı", "Entfernt", "Removed")
                   : pick(lang, "Seçildi", "Ausgewahlt", "Selected");
  return removed ? pick(lang, "Spoileri Kaldır", "Spoiler Entfernen", "Select Spoiler")
                 : pick(lang, "Spoileri Seç", "Spoiler Auswahlen", "Select Spoiler");
}

}  // namespace qb
