#include "state/game_keys.hpp"

#include <algorithm>
#include <iterator>

namespace qb {

namespace {

constexpr std::string_view kExactKeys[] = {
    // profile and progress
    "FirstPlay", "ChangedCars", "Money", "KM", "SelectedCar", "HighScore", "idSpoiler",
    "RedPackages", "GreenPackages", "BluePackages",
    // settings
    "Language", "Music", "Sound", "Gear", "Units", "ControlType", "QualityLevel", "ScreenWidth",
    "ScreenHeight",
    // the mode handed from the garage to a drive
    "CheckPointMode",
    // daily reward, rewarded video, promotion
    "NumberOfDays", "LastGiftDateTime", "ReceivedGiftCar", "NexaAdsTimer",
    "AdvertisementadvertisementCounter"};

// The vehicle layer stores a car's tuning under the car object's name followed by these.
constexpr std::string_view kTuningSuffixes[] = {
    "_ABS", "_TCS", "_ESP", "_SteeringHelper", "_TractionHelper", "_WheelsSmokeColor"};

bool isOwnershipKey(std::string_view key) {
  constexpr std::string_view prefix = "Car";
  if (!key.starts_with(prefix) || key.size() == prefix.size()) return false;
  const std::string_view digits = key.substr(prefix.size());
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool isGameKey(std::string_view key) {
  if (std::find(std::begin(kExactKeys), std::end(kExactKeys), key) != std::end(kExactKeys))
    return true;
  if (isOwnershipKey(key)) return true;
  return std::any_of(std::begin(kTuningSuffixes), std::end(kTuningSuffixes),
                     [key](std::string_view suffix) { return key.ends_with(suffix); });
}

}  // namespace qb
