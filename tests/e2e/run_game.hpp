#pragma once

// Runs the built game program as a person would from a shell, for the end-to-end tests.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace qb::test {

struct Outcome {
  int status = -1;
  std::string out;  // standard output and standard error together
};

// Runs the game with `args` (already shell-quoted where needed). Without a display, so a bare
// `quellborne` says how to run headless instead of opening a window.
inline Outcome game(const std::string& args) {
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(QB_BINARY_DIR) +
                          "/app/quellborne " + args + " 2>&1";
  Outcome r;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

}  // namespace qb::test
