#pragma once

#include <string>

#include "platform/engine/component.hpp"
#include "platform/ui/widgets.hpp"

namespace qb {

class ComponentRegistry;

// The loading scene: settles the language code, honours a muted music setting, shows the
// loading label and hands over to the garage shortly after.
class languageSystemForLoading : public Component {
 public:
  ComponentRef<Label> loadingText;
  std::string nextScene = "Garage";
  float delay = 0.15f;  // seconds of game time before the garage loads

  void onCreate() override;
  void loadScene();
};

void registerStateComponents(ComponentRegistry& registry);

}  // namespace qb
