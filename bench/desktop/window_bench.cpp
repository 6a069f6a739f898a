// The window's figures, measured by running the game: frame times (median and 99th percentile)
// in a city-sized scene seen from street level, in City With Traffic driven round by the
// waypoint autopilot, and the time from start to the first drawn frame, each the median of
// several runs. A plain program that prints its figures (not a Google
// Benchmark: each sample is a whole run of the game in its own process). Needs a display, e.g.
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/desktop/window_bench [--runs 3]
// Options: --game PATH (the quellborne program), --compare PATH (a second one, e.g. an older
// build: runs alternate between the two), --runs N, --seconds S (game time per run), --keep DIR
// (write the city scenes there and keep them, to look at them).

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "city_scene.hpp"

namespace {

namespace fs = std::filesystem;
using qb::bench::CityLayout;

struct RunFigures {
  double firstFrameMs = -1, medianMs = -1, p99Ms = -1;
  int frames = 0;
};

std::optional<RunFigures> runGame(const fs::path& game, const std::string& args) {
  const std::string cmd = "'" + game.string() + "' " + args + " 2>&1";
  FILE* out = popen(cmd.c_str(), "r");
  if (!out) return std::nullopt;
  RunFigures f;
  char line[512];
  while (std::fgets(line, sizeof line, out)) {
    double a = 0, b = 0;
    int n = 0;
    if (std::sscanf(line, "desktop: first frame drawn %lf ms after start", &a) == 1)
      f.firstFrameMs = a;
    else if (std::sscanf(line, "desktop: %d frames, median %lf ms, 99th percentile %lf ms", &n, &a,
                         &b) == 3) {
      f.frames = n;
      f.medianMs = a;
      f.p99Ms = b;
    } else if (std::string(line).find("quellborne:") != std::string::npos) {
      std::fputs(line, stderr);
    }
  }
  if (pclose(out) != 0 || f.firstFrameMs < 0) return std::nullopt;
  return f;
}

double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> games{fs::path(QB_BINARY_DIR) / "app" / "quellborne"};
  int runs = 3;
  double seconds = 10;
  std::optional<fs::path> keep;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--game")
      games[0] = argv[i + 1];
    else if (a == "--compare")
      games.push_back(argv[i + 1]);
    else if (a == "--runs")
      runs = std::max(1, std::atoi(argv[i + 1]));
    else if (a == "--seconds")
      seconds = std::max(1.0, std::atof(argv[i + 1]));
    else if (a == "--keep")
      keep = argv[i + 1];
  }
  // Sound goes to SDL's dummy device, which still asks for samples like a real one.
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  const fs::path dir =
      keep ? *keep : fs::temp_directory_path() / ("qb_window_bench_" + std::to_string(getpid()));
  const CityLayout layout;
  const fs::path cityScenes = qb::bench::writeCityScenes(dir, QB_SOURCE_SCENES_DIR, layout);
  const fs::path data = dir / "data";
  // Each run plays in real time (frames paced at the display's rate, their cost measured without
  // the wait) and quits from a script after its game time.
  const auto script = [&](const std::string& name, double s, const std::string& first = "") {
    const fs::path file = dir / (name + ".script");
    std::ofstream(file) << first << "wait " << s << "\nquit\n";
    return " --script '" + file.string() + "'";
  };

  struct Case {
    std::string label, args;
    bool frames;
  };
  const std::vector<Case> cases = {
      {"city, " + std::to_string(qb::bench::staticObjectCount(layout)) + " static objects and " +
           std::to_string(layout.cars) + " cars",
       "--scenes '" + cityScenes.string() + "' --scene CityBench" + script("city", seconds), true},
      {"City With Traffic, waypoint autopilot",
       "--scene 'City With Traffic'" + script("traffic", seconds, "autopilot waypoints\n"), true},
      {"DriftArena, drift autopilot",
       "--scene DriftArena --autopilot drift" + script("drift", seconds), true},
      {"game start (first scene)", script("start", 1), false},
  };
  std::printf("window figures, 1280x720, %d runs each (medians of the runs)\n", runs);
  int failures = 0;
  for (const Case& c : cases) {
    // With several programs the runs alternate, so a change in the machine's load hits each alike.
    std::vector<std::vector<RunFigures>> got(games.size());
    for (int r = 0; r < runs; ++r)
      for (std::size_t g = 0; g < games.size(); ++g) {
        fs::remove_all(data);
        if (auto f = runGame(games[g], c.args + " --data-dir '" + data.string() + "'"))
          got[g].push_back(*f);
        else
          ++failures;
      }
    for (std::size_t g = 0; g < games.size(); ++g) {
      const std::string label =
          games.size() > 1 ? c.label + " [" + std::to_string(g) + "]" : c.label;
      if (got[g].empty()) {
        std::printf("%-48s failed\n", label.c_str());
        continue;
      }
      const auto pick = [&](double RunFigures::*field) {
        std::vector<double> v;
        for (const RunFigures& f : got[g]) v.push_back(f.*field);
        return median(v);
      };
      std::printf("%-48s first frame %6.1f ms", label.c_str(), pick(&RunFigures::firstFrameMs));
      if (c.frames)
        std::printf("  frame median %5.1f ms  99th percentile %5.1f ms  (%d frames)",
                    pick(&RunFigures::medianMs), pick(&RunFigures::p99Ms), got[g].back().frames);
      std::printf("\n");
    }
  }
  for (std::size_t g = 0; games.size() > 1 && g < games.size(); ++g)
    std::printf("[%zu] %s\n", g, games[g].c_str());
  if (!keep) fs::remove_all(dir);
  return failures == 0 ? 0 : 1;
}
