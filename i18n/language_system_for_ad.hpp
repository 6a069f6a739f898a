#pragma once

#include "platform/engine/component.hpp"

namespace qb {

// The rewarded-video offer: each time its object is shown, writes the offer into the label of
// that object in the stored language (the text its LocalizedText names).
class languageSystemForAd : public Component {
 public:
  void onEnable() override;
};

}  // namespace qb
