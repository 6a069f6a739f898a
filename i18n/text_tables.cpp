/*
 * Loads language tables from JSON files and answers lookups by code and key. loadFolder collects
 * the files and feeds them to addTable one by one, then runs checkCompleteness once the tables are
 * in. What is wrong with a table is gathered as lines for the caller to log, so a refused file
 * does not keep the others from loading.
 */
#include "i18n/text_tables.hpp"

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

namespace qb {

namespace {

// nlohmann keeps the last of two equal keys without a word; a text table must not, so the parse
// keeps one set of seen keys per open object and notes the first repeat.
struct DuplicateFinder {
  // One set per object still being parsed, the innermost last, so a key may recur in different
  // objects but not within one.
  std::vector<std::set<std::string>> open;
  std::string duplicate;

  bool operator()(int /*depth*/, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using E = nlohmann::json::parse_event_t;
    // For {"code": "TR", "texts": {"a": "x", "a": "y"}} the outer set holds "code" and "texts",
    // the inner one takes the first "a", and the second insert of "a" fails, which makes it the
    // duplicate.
    if (event == E::object_start) open.emplace_back();
    if (event == E::object_end && !open.empty()) open.pop_back();
    if (event == E::key && !open.empty() && !open.back().insert(parsed.get<std::string>()).second &&
        duplicate.empty())
      duplicate = parsed.get<std::string>();
    // True keeps the parsed value; false would drop it from the result. This callback only
    // watches.
    return true;
  }
};

std::optional<std::string> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

bool TextTables::addTable(std::string_view json, const std::string& file,
                          std::vector<std::string>& problems) {
  // Returns false so that a check can report and leave in one statement; a refused table therefore
  // adds a single line.
  auto refuse = [&](const std::string& why) {
    problems.push_back("text table " + file + " refused: " + why);
    return false;
  };
  DuplicateFinder dups;
  nlohmann::json j;
  try {
    // The parser takes its callback by value. Without std::ref it would fill a copy, and dups
    // would stay empty whatever the file repeats.
    j = nlohmann::json::parse(json.begin(), json.end(), std::ref(dups));
  } catch (const nlohmann::json::parse_error& e) {
    return refuse(e.what());
  }
  if (!dups.duplicate.empty()) return refuse("key '" + dups.duplicate + "' is given twice");
  if (!j.is_object()) return refuse("expected an object with \"code\", \"name\" and \"texts\"");
  auto field = [&](const char* name) -> const nlohmann::json* {
    auto it = j.find(name);
    return it == j.end() ? nullptr : &*it;
  };
  const nlohmann::json* code = field("code");
  if (!code || !code->is_string() || code->get<std::string>().empty())
    return refuse("\"code\" must be the non-empty language code stored under \"Language\"");
  const nlohmann::json* name = field("name");
  if (!name || !name->is_string()) return refuse("\"name\" must be the language's name");
  const nlohmann::json* texts = field("texts");
  if (!texts || !texts->is_object()) return refuse("\"texts\" must be an object of key: text");
  const std::string c = code->get<std::string>();
  // The first table to claim a code keeps it. loadFolder adds files in sorted order, so that is
  // the one whose path sorts first.
  if (auto it = tables_.find(c); it != tables_.end())
    return refuse("code '" + c + "' is already the code of " + it->second.file);

  // Built aside and added only after the loop, so a bad text at the very end still leaves tables_
  // as it was.
  Table t{file, name->get<std::string>(), {}};
  for (auto& [key, value] : texts->items()) {
    if (key.empty()) return refuse("an empty key");
    if (!value.is_string()) return refuse("the text of key '" + key + "' is not a string");
    t.texts.emplace(key, value.get<std::string>());
  }
  tables_.emplace(c, std::move(t));
  return true;
}

void TextTables::checkCompleteness(std::vector<std::string>& problems) const {
  auto fallback = tables_.find(kFallbackCode);
  // Without an English table there is nothing to compare the others with, so this one line stands
  // for the whole check.
  if (fallback == tables_.end()) {
    problems.push_back("no English text table (code \"ENG\"): labels without a text keep theirs");
    return;
  }
  for (const auto& [code, t] : tables_) {
    if (code == kFallbackCode) continue;
    for (const auto& [key, text] : fallback->second.texts)
      if (!t.texts.count(key))
        problems.push_back("text table " + t.file + " has no key '" + key +
                           "': the English text is shown");
    // The reverse direction catches misspelt keys: a table with "pause.resum" where English has
    // "pause.resume" gives two lines, one for the key it lacks and one for the key English lacks.
    for (const auto& [key, text] : t.texts)
      if (!fallback->second.texts.count(key))
        problems.push_back("text table " + t.file + " has key '" + key +
                           "' that the English table " + fallback->second.file + " lacks");
  }
}

TextTables::Loaded TextTables::loadFolder(const std::filesystem::path& dir) {
  Loaded out;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // With ec, a folder that is missing or cannot be opened ends the loop instead of throwing; files
  // stays empty and the check below reports it.
  for (auto it = std::filesystem::directory_iterator(dir, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  if (files.empty()) {
    out.problems.push_back("no text tables in " + dir.string());
    return out;
  }
  std::sort(files.begin(), files.end());  // the same problem lines in the same order every run
  for (const auto& path : files) {
    const std::string name = "texts/" + path.filename().string();
    if (auto json = readFile(path))
      out.tables.addTable(*json, name, out.problems);
    else
      out.problems.push_back("text table " + name + " refused: it cannot be read");
  }
  out.tables.checkCompleteness(out.problems);
  return out;
}

std::string TextTables::codeForName(std::string_view name) const {
  // The map is ordered by code, so if two tables carry the same name, the code that sorts first is
  // returned.
  for (const auto& [code, t] : tables_)
    if (t.name == name) return code;
  return {};
}

const std::string* TextTables::text(std::string_view code, std::string_view key) const {
  // For code "TR", a key found in the "TR" table is returned at once; if the key or the table is
  // missing, the second pass looks in "ENG". The pointer leads into the map itself, whose entries
  // stay in place when further tables are added.
  for (std::string_view c : {code, kFallbackCode}) {
    auto t = tables_.find(c);
    if (t == tables_.end()) continue;
    if (auto it = t->second.texts.find(key); it != t->second.texts.end()) return &it->second;
  }
  return nullptr;
}

std::vector<std::string> TextTables::codes() const {
  std::vector<std::string> out;
  for (const auto& [code, t] : tables_) out.push_back(code);
  return out;
}

std::vector<std::string> TextTables::keys(std::string_view code) const {
  std::vector<std::string> out;
  if (auto t = tables_.find(code); t != tables_.end())
    for (const auto& [key, text] : t->second.texts) out.push_back(key);
  return out;
}

}  // namespace qb
