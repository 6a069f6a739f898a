/*
 * Serves texts to components from one set of tables kept among the runtime's services: the first
 * textService call loads the folder and logs its problems, later calls find the same object. A
 * caller turns the stored value into a code with languageCode, then has show write a label or text
 * return a string. Both share one memory of the lines already logged.
 */
#include "i18n/text_service.hpp"

#include <memory>

#include "i18n/localized_text.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/engine/scene_library.hpp"
#include "platform/ui/widgets.hpp"

namespace qb {

std::string TextService::languageCode(std::string_view stored) const {
  // "TR" and "ALM" pass even when no table was loaded for them: the stored choice survives, and
  // lookups give the English texts.
  if (stored == "TR" || stored == "ALM" || stored == TextTables::kFallbackCode ||
      tables_.hasLanguage(stored))
    return std::string(stored);
  return std::string(TextTables::kFallbackCode);
}

void TextService::reportOnce(const std::string& line, Runtime& runtime) {
  // The whole line is the memory's key, so the same missing text is logged again for another label
  // path or another writer.
  if (reported_.insert(line).second) runtime.log().write(line);
}

void TextService::show(Label* label, std::string_view code, std::string_view writer,
                       Runtime& runtime) {
  if (!label) return;
  const auto* named = label->object().getComponent<LocalizedText>();
  if (!named || named->key.empty()) {
    reportOnce(std::string(writer) + ": label " + label->object().path() + " names no text key",
               runtime);
    return;
  }
  if (const std::string* text = tables_.text(code, named->key))
    label->text = *text;
  else
    reportOnce(std::string(writer) + ": no text for key '" + named->key + "' (label " +
                   label->object().path() + ")",
               runtime);
}

std::string TextService::text(std::string_view code, std::string_view key, std::string_view writer,
                              Runtime& runtime) {
  if (const std::string* text = tables_.text(code, key)) return *text;
  reportOnce(std::string(writer) + ": no text for key '" + std::string(key) + "'", runtime);
  return {};
}

TextService& textService(Runtime& runtime) {
  if (auto* s = runtime.services().find<TextService>()) return *s;
  auto loaded = TextTables::loadFolder(runtime.scenes().dir() / "texts");
  for (const std::string& line : loaded.problems) runtime.log().write(line);
  return runtime.services().provide(std::make_unique<TextService>(std::move(loaded.tables)));
}

}  // namespace qb
