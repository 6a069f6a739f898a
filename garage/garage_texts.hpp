#pragma once

#include "i18n/language.hpp"

namespace qb {

// The garage's own texts in the three languages, kept together here until the per-language text
// tables take them over.

// What the header above the garage panels says.
enum class GarageHeader { Garage, Customize, Title, Settings, Developers, DailyReward };
const char* garageHeaderText(GarageHeader header, Language lang);

// The select-spoiler button's label: `chosen` when the variant shown is the stored one, `removed`
// when it is variant 0 (no spoiler).
const char* spoilerButtonText(bool chosen, bool removed, Language lang);

}  // namespace qb
