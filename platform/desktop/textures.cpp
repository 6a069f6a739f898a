/*
 * Loads pictures from the assets folder into GL textures on first request and keeps them by name
 * until the cache is destroyed. A failed load is kept too, with id 0, so the file is not tried
 * again, while reported_ holds the log to one line per picture and asking object.
 */
#include "platform/desktop/textures.hpp"

#include <stb_image.h>

#include "platform/core/log.hpp"
#include "platform/engine/game_object.hpp"

namespace qb {

namespace {
constexpr int kMaxSide = 8192;  // px; larger pictures are refused
}

std::filesystem::path spritePath(const std::string& name) {
  std::filesystem::path p(name);
  if (p.has_extension()) return p;
  return std::filesystem::path("sprites") / (name + ".png");
}

TextureCache::TextureCache(Log& log, std::filesystem::path assetsDir)
    : log_(log), assetsDir_(std::move(assetsDir)) {}

// Deletes GL textures, so the GL context must still be current when the cache goes.
TextureCache::~TextureCache() {
  for (auto& [name, t] : textures_)
    if (t.id) glDeleteTextures(1, &t.id);
}

const Texture& TextureCache::sprite(const std::string& name, const GameObject& asker) {
  auto it = textures_.find(name);
  if (it != textures_.end() && it->second.id) return it->second;
  const std::string objectPath = asker.path();
  if (it == textures_.end()) {
    Texture t;
    const std::filesystem::path file = assetsDir_ / spritePath(name);
    int w = 0, h = 0, n = 0;
    // stbi_info reads only the header, so a picture over kMaxSide is refused before its pixels are
    // decoded.
    bool fits = stbi_info(file.string().c_str(), &w, &h, &n) && w <= kMaxSide && h <= kMaxSide;
    // The 4 asks for RGBA whatever the file holds, which is the layout the upload below expects.
    unsigned char* pixels = fits ? stbi_load(file.string().c_str(), &w, &h, &n, 4) : nullptr;
    if (pixels) {
      glGenTextures(1, &t.id);
      glBindTexture(GL_TEXTURE_2D, t.id);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
      stbi_image_free(pixels);
      t.width = w;
      t.height = h;
    } else {
      reported_.insert(name + "\n" + objectPath);
      log_.write("desktop: picture " + file.string() + " for " + objectPath +
                 " cannot be read; drawing a placeholder");
    }
    // std::map never moves its nodes, so a returned reference stays valid while other pictures are
    // added.
    it = textures_.emplace(name, t).first;
  } else if (!it->second.id && reported_.insert(name + "\n" + objectPath).second) {
    log_.write("desktop: picture " + (assetsDir_ / spritePath(name)).string() + " for " +
               objectPath + " cannot be read; drawing a placeholder");
  }
  return it->second;
}

}  // namespace qb
