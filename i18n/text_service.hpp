#pragma once

#include <set>
#include <string>
#include <string_view>

#include "i18n/text_tables.hpp"

namespace qb {

class Component;
class Label;
class Runtime;

// The runtime's text tables, read from the "texts" folder beside the scene files on first use;
// every problem of the tables is one line of the runtime's log.
class TextService {
 public:
  explicit TextService(TextTables tables) : tables_(std::move(tables)) {}
  const TextTables& tables() const { return tables_; }

  // The language code under "Language" by the reading rule: "TR", "ALM" and "ENG" as they are,
  // and the code of any further table; anything else (a missing key included) is "ENG".
  std::string languageCode(std::string_view stored) const;

  // Writes into `label` the text, in language `code`, that the label's LocalizedText names.
  // A null label (the scene has none for this place) is left alone; a label without a key, or a
  // key no table knows, keeps its text and is reported once (by `writer`, the component's type).
  void show(Label* label, std::string_view code, std::string_view writer, Runtime& runtime);

  // The text of `key` in language `code`, for a text a component picks by its own state (a
  // header, a button caption); "" when no table has the key, reported once by `writer`.
  std::string text(std::string_view code, std::string_view key, std::string_view writer,
                   Runtime& runtime);

 private:
  void reportOnce(const std::string& line, Runtime& runtime);

  TextTables tables_;
  std::set<std::string> reported_;
};

TextService& textService(Runtime& runtime);

}  // namespace qb
