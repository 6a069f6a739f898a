#include "video/get_advertisement_system.hpp"

#include "drive/show.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/http/downloaded_images.hpp"
#include "platform/http/http_client.hpp"
#include "platform/http/online_settings.hpp"
#include "platform/links/link_opener.hpp"
#include "platform/store/store.hpp"
#include "reward/daily_reward_system.hpp"
#include "state/saved_keys.hpp"

namespace qb {

namespace {

// The name under which the downloaded picture is held and shown; the drawing side finds it there.
constexpr const char* kPictureName = "promotion";
constexpr const char* kPictureTexture = "download:promotion";

}  // namespace

std::string getAdvertisementSystem::address(const std::string& field,
                                            std::string settingsValue) const {
  return field.empty() ? std::move(settingsValue) : field;
}

void getAdvertisementSystem::onStart() {
  // The panel ships as its own prefab: the daily-reward panel comes from the daily reward.
  if (!dailyRewardPanel.get())
    if (auto* daily = runtime().findComponent<dailyRewardSystem>())
      dailyRewardPanel = daily->dailyRewardPanel;
  advertisementCounter = store().hasKey(keys::kAdvertisementCounter)
                             ? store().getInt(keys::kAdvertisementCounter) + 1
                             : firstCounter;
  store().setInt(keys::kAdvertisementCounter, advertisementCounter);
  if (advertisementCounter >= askFromCounter) startTask(Check());
}

Task getAdvertisementSystem::Check() {
  const auto* settings = runtime().services().find<OnlineAddresses>();
  const std::string url = address(urlForCheck, settings ? settings->promotionCheck : "");
  Result<HttpResponse> r = co_await httpClient(runtime()).get(url);
  // A failed request, or any answer but 2xx, is no "Show".
  GetADV(httpError(r) ? std::string() : r.value().body);
}

void getAdvertisementSystem::GetADV(const std::string& answer) {
  if (answer == "Show") {
    startTask(getURL());
    startTask(getImage());
  } else {
    setShown(advPanel, false);
  }
}

Task getAdvertisementSystem::getURL() {
  const auto* settings = runtime().services().find<OnlineAddresses>();
  const std::string url = address(urlForGetUrl, settings ? settings->promotionLink : "");
  Result<HttpResponse> r = co_await httpClient(runtime()).get(url);
  if (auto error = httpError(r)) {
    log().write("getAdvertisementSystem: no promotion link (" + *error + ")");
    co_return;
  }
  advURL = r.value().body;
}

Task getAdvertisementSystem::getImage() {
  const auto* settings = runtime().services().find<OnlineAddresses>();
  const std::string url = address(urlForGetImage, settings ? settings->promotionImage : "");
  Result<DecodedImage> r = co_await httpClient(runtime()).getImage(url);
  // A failed picture shows nothing and leaves the counter, so the next start asks again.
  if (!r) {
    log().write("getAdvertisementSystem: no promotion picture (" + r.error() + ")");
    co_return;
  }
  advImage = std::move(r.value());
  const Vec2 size{static_cast<float>(advImage.width), static_cast<float>(advImage.height)};
  // Held under the texture's name for the drawing side, which uploads it.
  downloadedImages(runtime()).put(kPictureName, advImage);
  if (RawImage* image = raw.get()) {
    image->texture = kPictureTexture;
    image->size = size;
  }
  if (LayoutRect* rect = resimrect.get()) rect->size = size;
  show = true;
  advertisementCounter = 0;
  store().setInt(keys::kAdvertisementCounter, advertisementCounter);
}

void getAdvertisementSystem::onUpdate() {
  if (!show) return;
  const GameObject* daily = dailyRewardPanel.get();
  if (daily && daily->activeSelf()) return;
  setShown(advPanel, true);
  show = false;
}

void getAdvertisementSystem::OpenURL() {
  if (!advURL) return;  // the link has not arrived
  // Only an http or https address is handed to the device (the opener logs any other).
  linkOpener(runtime()).open(*advURL);
}

}  // namespace qb
