#pragma once

#include <optional>
#include <string>

#include "platform/engine/component.hpp"
#include "platform/engine/task.hpp"
#include "platform/http/image_decode.hpp"
#include "platform/ui/widgets.hpp"

namespace qb {

// The garage's promotion panel: at most once per garage start (never the first, and after a
// picture only at the eighth start after it) it asks the promotion server whether to show
// anything; on "Show" it fetches the link and the picture side by side, and opens the panel
// with the picture once the daily-reward panel is closed. Tapping the picture opens the link.
class getAdvertisementSystem : public Component {
 public:
  // The three addresses; an empty one takes the address of the online settings.
  std::string urlForCheck, urlForGetUrl, urlForGetImage;
  ObjectRef advPanel;
  std::optional<std::string> advURL;  // none until the link has arrived
  DecodedImage advImage;
  ComponentRef<RawImage> raw;          // shows the picture inside the panel
  ComponentRef<LayoutRect> resimrect;  // the picture's rectangle, sized to it
  int advertisementCounter = 0;        // garage starts since a picture was last received
  ObjectRef dailyRewardPanel;
  bool show = false;  // a picture waits for the panel to open

  // Scene data: the counter of a first start, and from which count on the server is asked.
  int firstCounter = 7;
  int askFromCounter = 8;

  void onStart() override;
  void onUpdate() override;

  void GetADV(const std::string& answer);
  void OpenURL();

 private:
  Task Check();
  Task getURL();
  Task getImage();
  std::string address(const std::string& field, std::string settingsValue) const;
};

}  // namespace qb
