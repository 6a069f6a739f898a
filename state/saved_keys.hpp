#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/store/store_text.hpp"

namespace qb {

// The names of the saved keys the game reads and writes, in one place. Each is read and written
// with the kind savedKeyKind() gives.
namespace keys {
inline constexpr std::string_view kFirstPlay = "FirstPlay";        // int, 1 once a profile exists
inline constexpr std::string_view kChangedCars = "ChangedCars";    // int, 1 once slots moved
inline constexpr std::string_view kMoney = "Money";                // int, whole units
inline constexpr std::string_view kKm = "KM";                      // int, whole kilometres driven
inline constexpr std::string_view kSelectedCar = "SelectedCar";    // int, catalogue index
inline constexpr std::string_view kHighScore = "HighScore";        // int
inline constexpr std::string_view kSpoiler = "idSpoiler";          // int, variant of every car
inline constexpr std::string_view kLanguage = "Language";          // string "TR", "ALM", "ENG"
inline constexpr std::string_view kMusic = "Music";                // int, 1 music muted
inline constexpr std::string_view kSound = "Sound";                // int, 1 all sound muted
inline constexpr std::string_view kGear = "Gear";                  // int, 1 gear lever used
inline constexpr std::string_view kUnits = "Units";                // string "KMH" or "MPH"
inline constexpr std::string_view kControlType = "ControlType";    // string, steering mode
inline constexpr std::string_view kQualityLevel = "QualityLevel";  // int
inline constexpr std::string_view kScreenWidth = "ScreenWidth";    // int, pixels
inline constexpr std::string_view kScreenHeight = "ScreenHeight";  // int, pixels
inline constexpr std::string_view kCheckPointMode = "CheckPointMode";    // int, 1 checkpoint run
inline constexpr std::string_view kReceivedGiftCar = "ReceivedGiftCar";  // int
inline constexpr std::string_view kNumberOfDays = "NumberOfDays";  // int, rewards of the streak
// string, the day of the last reward as the culture's long date text
inline constexpr std::string_view kLastGiftDateTime = "LastGiftDateTime";
inline constexpr std::string_view kNexaAdsTimer = "NexaAdsTimer";  // float, video cooldown, s
// int, garage starts since the last promotion picture
inline constexpr std::string_view kAdvertisementCounter = "AdvertisementadvertisementCounter";

// "Car" followed by the catalogue index in decimal: 1 means owned.
std::string car(int index);
// A package colour's count: the colour name ("Red", "Green", "Blue") followed by "Packages".
std::string packages(std::string_view colour);
}  // namespace keys

// The kind the game reads and writes each of its saved keys with; nothing for a key the game
// does not know by name (money-bonus objects, the vehicle layer's tuning keys), which may hold
// any kind. "Car" followed by a catalogue index ("Car0", "Car10") is an int.
std::optional<StoreKind> savedKeyKind(std::string_view key);

}  // namespace qb
