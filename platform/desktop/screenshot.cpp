/*
 * Reads the window's back buffer into memory, turns its rows over, makes the pixels opaque and
 * encodes them as a PNG; a separate helper picks a free name from the local time. Reading needs a
 * current GL context and must come before the buffers are swapped, because the back buffer's
 * content is undefined afterwards.
 */
#include "platform/desktop/screenshot.hpp"

#include <stb_image_write.h>

#include <cstring>
#include <ctime>

#include "platform/desktop/gl.hpp"

namespace qb {

bool writePng(const std::filesystem::path& file, int w, int h,
              const std::vector<unsigned char>& pixels, std::string& error) {
  // The signs are tested first, so the casts never see a negative size. A 2 x 2 picture needs at
  // least 16 bytes.
  if (w <= 0 || h <= 0 || pixels.size() < static_cast<std::size_t>(w) * h * 4) {
    error = "no picture";
    return false;
  }
  std::vector<unsigned char> flipped(pixels.size());
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(flipped.data() + static_cast<std::size_t>(y) * row,
                pixels.data() + static_cast<std::size_t>(h - 1 - y) * row, row);
  // Opaque: the window's alpha is whatever the last blend left there.
  for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  // With ec a folder that cannot be made does not throw; the write below then fails and sets the
  // error.
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!stbi_write_png(file.string().c_str(), w, h, 4, flipped.data(), static_cast<int>(row))) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

bool saveScreenshot(const std::filesystem::path& file, int w, int h, std::string& error) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // Rows arrive without padding, w * 4 bytes each, the layout writePng steps through.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return writePng(file, w, h, pixels, error);
}

std::filesystem::path screenshotFileName(const std::filesystem::path& folder) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path p = folder / (std::string("screenshot-") + stamp + ".png");
  // A second picture within the same second gets "-2", the next "-3", so no existing file is
  // overwritten.
  for (int n = 2; std::filesystem::exists(p); ++n)
    p = folder / (std::string("screenshot-") + stamp + "-" + std::to_string(n) + ".png");
  return p;
}

}  // namespace qb
