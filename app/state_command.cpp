#include "app/state_command.hpp"

#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/store/store.hpp"
#include "platform/store/store_text.hpp"

namespace qb {

namespace {

auto stderrLog() {
  return [](std::string_view line) { std::cerr << line << '\n'; };
}

}  // namespace

int runStateDump(const std::filesystem::path& saveFile) {
  try {
    auto store = Store::open(saveFile, stderrLog());
    std::cout << dumpStoreText(store->snapshot());
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "quellborne: " << e.what() << '\n';
    return 1;
  }
}

int runStateLoad(const std::filesystem::path& saveFile, const std::string& textFile) {
  std::ifstream in(textFile, std::ios::binary);
  if (!in) {
    std::cerr << "quellborne: cannot read " << textFile << '\n';
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  StoreTextResult parsed = parseStoreText(text.str());
  if (!parsed.error.empty()) {
    std::cerr << "quellborne: " << textFile << ": " << parsed.error << " (nothing changed)\n";
    return 2;
  }
  try {
    auto store = Store::open(saveFile, stderrLog());
    store->replaceAll(parsed.entries);
    std::cout << "loaded " << parsed.entries.size() << " keys into " << saveFile.string() << '\n';
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "quellborne: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace qb
