#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

// The translated texts of the game: one table per language, each a file of the texts folder,
//
//   {"code": "TR", "name": "Turkish", "texts": {"pause.resume": "Devam et", ...}}
//
// where `code` is the value stored under "Language" for that language and `name` the language
// name a control may pass to the garage's changeLanguage. Labels name their text by key; a fourth
// language is one more file. The English table ("ENG") is the fallback of every other one.
class TextTables {
 public:
  static constexpr std::string_view kFallbackCode = "ENG";

  struct Loaded;
  // Reads every *.json file of `dir`. A malformed file (bad JSON, a missing or wrong field, a
  // text that is not a string, a key given twice, a code another file already has) is refused
  // as a whole; a key the English table has and another table lacks shows the English text.
  // Each of these is one problem line naming the file (and the key).
  static Loaded loadFolder(const std::filesystem::path& dir);
  // One table from its JSON text; `file` names it in problem lines. Used by loadFolder.
  bool addTable(std::string_view json, const std::string& file, std::vector<std::string>& problems);
  // After the last addTable: reports keys of the English table that another table lacks.
  void checkCompleteness(std::vector<std::string>& problems) const;

  bool hasLanguage(std::string_view code) const { return tables_.count(code) != 0; }
  // The code of the table whose language name is exactly `name`, or "" when there is none.
  std::string codeForName(std::string_view name) const;
  // The text of `key` in the language `code`; the English text when that table lacks the key
  // or there is no table for the code; null when the English table lacks it too.
  const std::string* text(std::string_view code, std::string_view key) const;
  std::vector<std::string> codes() const;
  // Every key of one table (empty for an unknown code), sorted.
  std::vector<std::string> keys(std::string_view code) const;

 private:
  struct Table {
    std::string file;
    std::string name;
    std::map<std::string, std::string, std::less<>> texts;
  };
  std::map<std::string, Table, std::less<>> tables_;  // by code
};

struct TextTables::Loaded {
  TextTables tables;
  std::vector<std::string> problems;
};

}  // namespace qb
