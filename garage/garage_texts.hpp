#pragma once

#include <string>

namespace qb {

class Component;

// The garage texts a component picks by its own state, by their keys in the language tables
// (scenes/texts).

// What the header above the garage panels says.
enum class GarageHeader { Garage, Customize, Title, Settings, Developers, DailyReward };
const char* garageHeaderKey(GarageHeader header);

// The select-spoiler button's label: `chosen` when the variant shown is the stored one, `removed`
// when it is variant 0 (no spoiler).
const char* spoilerButtonKey(bool chosen, bool removed);

// The text of `key` in the stored language, written by `writer` (for the log when it is missing).
std::string garageText(Component& writer, const char* key);

}  // namespace qb
