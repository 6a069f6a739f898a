/*
 * Keeps one GL texture per downloaded picture name and refreshes it when the picture changes. A
 * lookup fetches the held picture, falls back to a shared empty texture when nothing usable is
 * held, and otherwise uploads only if the cached revision differs from the held one. Lookups may
 * therefore issue GL calls, so the default upload needs a current context.
 */
#include "platform/desktop/downloaded_textures.hpp"

#include <utility>

#include "platform/http/downloaded_images.hpp"

namespace qb {

namespace {

GLuint uploadToGl(const DecodedImage& image, GLuint id) {
  if (!id) glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // Only level 0 is supplied, while GL's default minifying filter expects mipmaps and would leave
  // the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.rgba.data());
  return id;
}

}  // namespace

DownloadedTextures::DownloadedTextures(Upload upload)
    : upload_(upload ? std::move(upload) : Upload(uploadToGl)), ownsTextures_(!upload) {}

DownloadedTextures::~DownloadedTextures() {
  if (!ownsTextures_) return;
  for (auto& [name, u] : uploaded_)
    if (u.texture.id) glDeleteTextures(1, &u.texture.id);
}

bool DownloadedTextures::isDownload(std::string_view texture) {
  return texture.substr(0, DownloadedImages::kPrefix.size()) == DownloadedImages::kPrefix;
}

const Texture& DownloadedTextures::texture(std::string_view name, const DownloadedImages* images) {
  const DownloadedImages::Held* held = images ? images->forTexture(name) : nullptr;
  // A picture without pixels (or with fewer than its size says) is never handed to GL.
  if (!held || held->image.width <= 0 || held->image.height <= 0 ||
      held->image.rgba.size() <
          static_cast<std::size_t>(held->image.width) * held->image.height * 4)
    return none_;
  auto it = uploaded_.find(name);
  if (it == uploaded_.end()) it = uploaded_.emplace(std::string(name), Uploaded{}).first;
  Uploaded& u = it->second;
  if (u.revision != held->revision) {
    // Passing the old id back lets a replacement picture refill the same texture object instead of
    // creating another.
    u.texture.id = upload_(held->image, u.texture.id);
    u.texture.width = held->image.width;
    u.texture.height = held->image.height;
    u.revision = held->revision;
  }
  // Map nodes do not move, so this reference survives later insertions.
  return u.texture;
}

}  // namespace qb
