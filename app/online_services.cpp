/*
 * Registers the online services of a run, reading their settings from one file into local values
 * first and building the services from those values afterwards. A reading failure is logged and
 * does not stop the run.
 */
#include "app/online_services.hpp"

#include <memory>

#include "platform/ads/ad_settings.hpp"
#include "platform/culture/culture_service.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/http/online_settings.hpp"
#include "platform/links/link_opener.hpp"

namespace qb {

void provideOnlineServices(Runtime& runtime, const OnlineOptions& options) {
  runtime.services().provide(std::make_unique<CultureService>(options.locale));

  HttpLimits limits;
  OnlineAddresses addresses;
  AdSettings ads;
  LocalAdNetwork::Settings network;
  std::string error;
  // A file that fails leaves nothing half-read: the defaults serve whole.
  if (!readHttpSettings(options.settingsFile, limits, addresses, error)) {
    runtime.log().write("online settings: " + error + "; the defaults serve");
    limits = {};
    addresses = {};
  }
  // The file is read a second time on its own account, so bad advert settings leave good HTTP
  // settings in use, and the other way round.
  if (!readAdSettings(options.settingsFile, ads, network, error)) {
    runtime.log().write("online settings: " + error + "; the defaults serve");
    ads = {};
    network = {};
  }
  // Set after the reading, since the reset to defaults above would wipe it.
  network.closeByHand = options.windowed;

  runtime.services().provide(std::make_unique<HttpClient>(runtime, limits));
  runtime.services().provide(std::make_unique<OnlineAddresses>(addresses));
  runtime.services().provide(std::make_unique<AdSettings>(ads));
  runtime.services().provide(
      std::make_unique<RewardedVideo>(runtime, std::make_unique<LocalAdNetwork>(network)));
  if (options.windowed)
    runtime.services().provide<LinkOpener>(std::make_unique<DesktopLinkOpener>(runtime.log()));
  else
    runtime.services().provide<LinkOpener>(std::make_unique<LoggingLinkOpener>(runtime.log()));
}

}  // namespace qb
