/*
 * Prepares the loading scene in one pass: it applies the music setting, settles a language code,
 * shows the label in that language and schedules the change of scene.
 */
#include "state/language_system_for_loading.hpp"

#include "i18n/language.hpp"
#include "i18n/text_service.hpp"
#include "platform/audio/audio.hpp"
#include "platform/engine/component_registry.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"

namespace qb {

void languageSystemForLoading::onCreate() {
  Store& s = store();
  if (s.getInt("Music") == 1)
    if (GameObject* music = runtime().findWithTag("Music"))
      if (auto* source = music->getComponent<AudioSource>()) source->pause();

  std::string code;
  if (s.hasKey("Language")) {
    code = s.getString("Language");
  } else {
    code = languageCodeForDevice(runtime().systemLanguage());
    // Stored at once, so later starts take this branch's result from the store and no longer
    // follow the device's language.
    s.setString("Language", code);
  }
  TextService& texts = textService(runtime());
  texts.show(loadingText.get(), texts.languageCode(code), "languageSystemForLoading", runtime());
  // The load is deferred rather than made here, which leaves the label time on screen.
  invoke("loadScene", delay);
}

void languageSystemForLoading::loadScene() { runtime().loadScene(nextScene); }

void registerStateComponents(ComponentRegistry& r) {
  r.add<languageSystemForLoading>("languageSystemForLoading")
      .field("loadingText", &languageSystemForLoading::loadingText)
      .field("nextScene", &languageSystemForLoading::nextScene)
      .field("delay", &languageSystemForLoading::delay)
      .op("loadScene", &languageSystemForLoading::loadScene);
}

}  // namespace qb
