// The video and promotion component types: their scene fields and bindable operations.

#include "video/video_components.hpp"

#include "platform/engine/component_registry.hpp"
#include "video/counter_in_game.hpp"
#include "video/get_advertisement_system.hpp"
#include "video/nexa_ads_timer.hpp"
#include "video/rewardedvideo.hpp"

namespace qb {

// Describes four component types to the registry, giving each a type name and pairing string names
// with pointers to its public members. The strings are separate from the C++ identifiers, so
// renaming a member leaves its registered name unchanged, while changing a string alters the name
// under which the registry is given it.
void registerVideoComponents(ComponentRegistry& r) {
  using V = rewardedvideo;
  // The runtime pointer and the Handle* callbacks are left out of this list. Of the three
  // operations, paraekler alone takes an argument, an int amount.
  r.add<V>("rewardedvideo")
      .field("reward", &V::reward)
      .field("applicationId", &V::applicationId)
      .field("adUnitId", &V::adUnitId)
      .op("RequestRewardBasedVideo", &V::RequestRewardBasedVideo)
      .op("Showrewarded", &V::Showrewarded)
      .op("paraekler", &V::paraekler);

  using T = nexaAdsTimer;
  // Registers fields but no operations, so nothing here is bindable by name.
  r.add<T>("nexaAdsTimer")
      .field("timer", &T::timer)
      .field("cooldownSeconds", &T::cooldownSeconds)
      .field("firstRunTimer", &T::firstRunTimer)
      .field("garageScene", &T::garageScene)
      .field("buttonName", &T::buttonName);

  using C = counterInGame;
  r.add<C>("counterInGame")
      .field("sayac", &C::sayac)
      .field("cycleSeconds", &C::cycleSeconds)
      .field("showFromSeconds", &C::showFromSeconds);

  using A = getAdvertisementSystem;
  // OpenURL is the one operation registered for this type; the other entries are data fields.
  r.add<A>("getAdvertisementSystem")
      .field("urlForCheck", &A::urlForCheck)
      .field("urlForGetUrl", &A::urlForGetUrl)
      .field("urlForGetImage", &A::urlForGetImage)
      .field("advPanel", &A::advPanel)
      .field("raw", &A::raw)
      .field("resimrect", &A::resimrect)
      .field("dailyRewardPanel", &A::dailyRewardPanel)
      .field("firstCounter", &A::firstCounter)
      .field("askFromCounter", &A::askFromCounter)
      .op("OpenURL", &A::OpenURL);
}

}  // namespace qb
