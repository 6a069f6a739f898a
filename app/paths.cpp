/*
 * Finds the game's folders and the desktop language, trying the more specific source first and
 * ending in a fixed fallback. Nothing is created here, and an explicitly given folder is returned
 * without checking that it exists.
 */
#include "app/paths.hpp"

#include <cstdlib>

namespace qb {

namespace fs = std::filesystem;

fs::path dataDirectory(const std::optional<std::string>& override) {
  if (override) return fs::path(*override);
  // A variable that is set but empty counts as unset; otherwise the path would become relative to
  // the working folder.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return fs::path(xdg) / "quellborne";
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : ".") / ".local" / "share" / "quellborne";
}

fs::path scenesDirectory(const std::optional<std::string>& override, const char* argv0) {
  if (override) return fs::path(*override);
  if (const char* env = std::getenv("QUELLBORNE_SCENES"); env && *env) return fs::path(env);
  std::error_code ec;
  fs::path exe = fs::canonical("/proc/self/exe", ec);
  // The program's name is tried only when the /proc link cannot be resolved; success clears ec,
  // which lets the search below go ahead.
  if (ec && argv0) exe = fs::absolute(argv0, ec);
  if (!ec) {
    for (fs::path candidate : {exe.parent_path() / ".." / "share" / "quellborne" / "scenes",
                               exe.parent_path() / "scenes"})
      if (fs::exists(candidate / "index.json", ec)) return candidate;
  }
  return fs::path(QB_SOURCE_SCENES_DIR);
}

fs::path assetsDirectory(const fs::path& scenesDir) {
  std::error_code ec;
  const fs::path beside = scenesDir.parent_path() / "assets";
  if (fs::is_directory(beside, ec)) return beside;
  return fs::path(QB_SOURCE_ASSETS_DIR);
}

std::string desktopLanguage() {
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var);
        v && *v && std::string(v) != "C" && std::string(v) != "POSIX")
      return v;
  return "en";
}

}  // namespace qb
