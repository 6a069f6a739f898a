#pragma once

// PNG pictures of the window (F12 and --screenshot), through stb_image_write.

#include <filesystem>
#include <string>
#include <vector>

namespace qb {

// Writes RGBA pixels stored bottom row first (as OpenGL reads them) to a PNG, top row first.
bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<unsigned char>& bottomUpRgba, std::string& error);

// Reads the current framebuffer and writes it; creates the folder if needed.
bool saveScreenshot(const std::filesystem::path& file, int width, int height, std::string& error);

// "screenshot-20240131-154500.png" in `folder` for the local time now, numbered if taken.
std::filesystem::path screenshotFileName(const std::filesystem::path& folder);

}  // namespace qb
