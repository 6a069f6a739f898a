#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace qb {

// The player's data folder: DIR when given, else $XDG_DATA_HOME/quellborne, else
// ~/.local/share/quellborne.
std::filesystem::path dataDirectory(const std::optional<std::string>& override);

// The scene files: DIR when given, else $QUELLBORNE_SCENES, else next to the program
// (../share/quellborne/scenes or ./scenes), else the source tree it was built from.
std::filesystem::path scenesDirectory(const std::optional<std::string>& override,
                                      const char* argv0);

// The mesh, picture and sound files: the assets folder beside the scenes folder, else the
// source tree's.
std::filesystem::path assetsDirectory(const std::filesystem::path& scenesDir);

// The device language as the desktop reports it ($LANGUAGE, $LC_ALL, $LC_MESSAGES, $LANG).
std::string desktopLanguage();

}  // namespace qb
