// Every text key a scene or prefab names exists in every shipped language table, so no label of
// the game falls back to English or keeps its placeholder.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "i18n/text_tables.hpp"
#include "tests/i18n/i18n_host.hpp"

namespace qb::test {
namespace {

// Keeps the file beside the key so that a failure can say where the key was written.
struct KeyUse {
  std::string key, file;
};

// Walks the whole tree, so labels are found at any depth, including children nested in prefabs.
void collectKeys(const nlohmann::json& j, const std::string& file, std::vector<KeyUse>& out) {
  if (j.is_object()) {
    if (j.value("type", "") == "LocalizedText") {
      const auto key = j.find("key");
      // A missing key or one that is not a string is recorded as "", which the test then reports,
      // instead of being passed over.
      out.push_back({key != j.end() && key->is_string() ? key->get<std::string>() : "", file});
    }
    for (const auto& [name, value] : j.items()) collectKeys(value, file, out);
  } else if (j.is_array()) {
    for (const auto& value : j) collectKeys(value, file, out);
  }
}

std::vector<KeyUse> keysUsedUnder(const fs::path& root) {
  std::vector<KeyUse> uses;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    const auto relative = fs::relative(entry.path(), root);
    // The tables themselves are not scenes, so they are skipped.
    if (*relative.begin() == "texts") continue;
    std::ifstream in(entry.path());
    // Parses without exceptions. A broken file fails the check below, adds no keys, and the scan
    // goes on to the next file.
    const auto j = nlohmann::json::parse(in, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << relative;
    collectKeys(j, relative.string(), uses);
  }
  return uses;
}

TEST(SceneKeys, EveryKeyTheScenesNameIsInEveryLanguage) {
  const auto loaded = TextTables::loadFolder(kShippedScenes / "texts");
  ASSERT_TRUE(loaded.problems.empty()) << loaded.problems.front();
  std::set<std::string> files;
  for (const fs::path& root : {kShippedScenes, fs::path(QB_TEST_FIXTURES_DIR) / "i18n"}) {
    for (const KeyUse& use : keysUsedUnder(root)) {
      files.insert(use.file);
      SCOPED_TRACE(use.file + ": '" + use.key + "'");
      EXPECT_FALSE(use.key.empty());
      for (const std::string& code : loaded.tables.codes()) {
        // The binary search below needs this list sorted; in an unsorted one it could miss a key
        // that is there.
        const auto keys = loaded.tables.keys(code);
        EXPECT_TRUE(std::binary_search(keys.begin(), keys.end(), use.key)) << code;
      }
    }
  }
  // The scan did find the labels of the drift HUD.
  EXPECT_TRUE(files.count("prefabs/ui/DriftHud.json"));
}

}  // namespace
}  // namespace qb::test
