/*
 * Carries out the two saved-state commands: one prints a save as text, the other replaces a save
 * with the entries of such a text. Loading reads and parses the whole text before it opens the
 * store, so a bad text is refused before the save is touched. Status 1 means that a file could not
 * be read or written, 2 that the text itself was refused.
 */
#include "app/state_command.hpp"

#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/store/store.hpp"
#include "platform/store/store_text.hpp"
#include "state/saved_keys.hpp"

namespace qb {

namespace {

auto stderrLog() {
  return [](std::string_view line) { std::cerr << line << '\n'; };
}

// The whole of `file`, or nothing (with `error` set) when it is not a readable regular file.
std::optional<std::string> readTextFile(const std::string& file, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    error = "cannot read " + file + ": it is a folder, not a file";
    return std::nullopt;
  }
  std::ifstream in;
  // Other things that are not regular files, such as pipes, stay unopened and get the general
  // message below.
  if (std::filesystem::is_regular_file(file, ec)) in.open(file, std::ios::binary);
  if (!in.is_open()) {
    error = "cannot read " + file + ": no readable file of that name";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    error = "cannot read " + file + ": the disk reported a read error";
    return std::nullopt;
  }
  return text.str();
}

}  // namespace

int runStateDump(const std::filesystem::path& saveFile) {
  std::string error;
  const auto entries = readSaveFile(saveFile, error);
  if (!entries) {
    std::cerr << "quellborne: " << error << '\n';
    return 1;
  }
  std::cout << dumpStoreText(*entries);
  return 0;
}

int runStateLoad(const std::filesystem::path& saveFile, const std::string& textFile) {
  std::string error;
  const auto text = readTextFile(textFile, error);
  if (!text) {
    std::cerr << "quellborne: " << error << "; the save is unchanged\n";
    return 1;
  }
  // savedKeyKind is handed to the parser so that it can check each key's kind as well as the form
  // of the lines.
  StoreTextResult parsed = parseStoreText(*text, savedKeyKind);
  if (!parsed.ok()) {
    std::cerr << "quellborne: " << textFile << ": " << parsed.error
              << "; nothing was loaded and the save is unchanged\n";
    return 2;
  }
  // An empty list parses without error, but replacing the save with it would wipe every key, so it
  // is refused here.
  if (parsed.entries.empty()) {
    std::cerr << "quellborne: " << textFile << " holds no keys: nothing to load; the save is "
              << "unchanged\n";
    return 2;
  }
  try {
    // The log is attached while the store opens, so anything reported at that point still reaches
    // standard error.
    auto store = Store::open(saveFile, stderrLog());
    // The load's own error is the one to report; the store's log would say it a second time.
    store->setLog(nullptr);
    // All entries go in with one call, not key by key, so a failure is reported for the load as a
    // whole.
    if (!store->replaceAll(parsed.entries)) {
      std::cerr << "quellborne: cannot save to " << saveFile.string() << ": "
                << store->saveProblem() << "; nothing was loaded and the save is unchanged\n";
      return 1;
    }
    std::cout << "loaded " << parsed.entries.size() << " keys into " << saveFile.string() << '\n';
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "quellborne: " << e.what() << "; nothing was loaded\n";
    return 1;
  }
}

}  // namespace qb
