/*
 * Builds the saved-key names that carry an index or a colour, and tells which kind of value a key
 * holds. Fixed names come from a table, while ownership keys are recognised by their form because
 * their number depends on the catalogue.
 */
#include "state/saved_keys.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace qb {

namespace {

// Every key of the profile, the settings, the mode hand-over, the daily reward, the rewarded
// video and the promotion panel, with its kind.
constexpr std::pair<std::string_view, StoreKind> kSavedKeys[] = {
    {"AdvertisementadvertisementCounter", StoreKind::Int},
    {"BluePackages", StoreKind::Int},
    {"ChangedCars", StoreKind::Int},
    {"CheckPointMode", StoreKind::Int},
    {"ControlType", StoreKind::String},
    {"FirstPlay", StoreKind::Int},
    {"Gear", StoreKind::Int},
    {"GreenPackages", StoreKind::Int},
    {"HighScore", StoreKind::Int},
    {"KM", StoreKind::Int},
    {"Language", StoreKind::String},
    {"LastGiftDateTime", StoreKind::String},
    {"Money", StoreKind::Int},
    {"Music", StoreKind::Int},
    {"NexaAdsTimer", StoreKind::Float},
    {"NumberOfDays", StoreKind::Int},
    {"QualityLevel", StoreKind::Int},
    {"ReceivedGiftCar", StoreKind::Int},
    {"RedPackages", StoreKind::Int},
    {"ScreenHeight", StoreKind::Int},
    {"ScreenWidth", StoreKind::Int},
    {"SelectedCar", StoreKind::Int},
    {"Sound", StoreKind::Int},
    {"Units", StoreKind::String},
    {"idSpoiler", StoreKind::Int},
};

// "Car" + a decimal index without leading zeros.
bool isCarKey(std::string_view key) {
  // The length test is needed because all_of is true for an empty range, so a bare "Car" would
  // pass.
  if (!key.starts_with("Car") || key.size() == 3) return false;
  const std::string_view index = key.substr(3);
  // "Car0" and "Car10" pass but "Car01" does not, matching the form that keys::car writes.
  if (index.size() > 1 && index[0] == '0') return false;
  return std::all_of(index.begin(), index.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

namespace keys {
std::string car(int index) { return "Car" + std::to_string(index); }
std::string packages(std::string_view colour) { return std::string(colour) + "Packages"; }
}  // namespace keys

std::optional<StoreKind> savedKeyKind(std::string_view key) {
  // Names must match exactly, including case: "money" finds nothing here, is no car key either,
  // and so has no kind.
  for (const auto& [name, kind] : kSavedKeys)
    if (name == key) return kind;
  if (isCarKey(key)) return StoreKind::Int;
  return std::nullopt;
}

}  // namespace qb
