// libFuzzer target for the scene loader: the input is a scene file, optionally followed by two
// prefab files ("prefabs/a.json", "prefabs/b.json"), the parts separated by a line "---". The
// real prefabs are there too. The scene is loaded over a running one; if it loads, it plays a
// few frames and copies prefab "a" once. A bad file must fail with a message and leave the
// running scene as it was.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/game_session.hpp"
#include "platform/engine/display.hpp"
#include "platform/engine/prefab.hpp"
#include "platform/engine/scene_library.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path& folder() {
  static const fs::path dir = [] {
    char tmpl[] = "/tmp/qb_scene_fuzz_XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    fs::path d = tmpl;
    fs::copy(fs::path(QB_SOURCE_SCENES_DIR) / "prefabs", d / "prefabs",
             fs::copy_options::recursive);
    std::ofstream(d / "index.json")
        << R"({"first": "Good", "scenes": {"Good": "good.json", "Fuzz": "fuzz.json"}})";
    std::ofstream(d / "good.json") << R"({"objects": [{"name": "Keeper"}]})";
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(folder(), ec);
    });
    return d;
  }();
  return dir;
}

void put(const fs::path& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view parts[3];
  for (int i = 0; i < 3; ++i) {
    const std::size_t cut = i < 2 ? input.find("\n---\n") : std::string_view::npos;
    parts[i] = input.substr(0, cut);
    input = cut == std::string_view::npos ? std::string_view{} : input.substr(cut + 5);
  }
  const fs::path& dir = folder();
  put(dir / "fuzz.json", parts[0]);
  put(dir / "prefabs" / "a.json", parts[1]);
  put(dir / "prefabs" / "b.json", parts[2]);

  qb::RecordingDisplay display;
  qb::SessionConfig config;
  config.scenesDir = dir;
  config.scene = "Good";
  config.logSink = [](std::string_view) {};
  qb::GameSession session(config, display);
  if (session.start()) std::abort();
  qb::Runtime& runtime = session.runtime();
  if (auto error = runtime.loadSceneNow("Fuzz")) {
    // Refused: one line, and the running scene untouched.
    const bool oneLine = !error->empty() && error->find('\n') == std::string::npos;
    const bool untouched = runtime.sceneName() == "Good" && runtime.find("Keeper");
    if (!oneLine || !untouched) {
      std::fprintf(stderr, "refused with \"%s\"; one line: %d, running scene untouched: %d\n",
                   error->c_str(), oneLine, untouched);
      std::abort();
    }
    return 0;
  }
  for (int i = 0; i < 3; ++i) runtime.step(1.0f / 30);
  // A copy made while playing, as a spawner makes one.
  std::string error;
  if (const qb::PrefabDesc* a = runtime.scenes().prefab("a", error))
    runtime.instantiate(*a, {0, 1, 0}, qb::Quat{});
  runtime.step(1.0f / 30);
  session.quit();
  return 0;
}
