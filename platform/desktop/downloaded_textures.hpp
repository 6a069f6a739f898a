#pragma once

// GL textures for the pictures the game downloaded (DownloadedImages): a RawImage whose texture
// is "download:<name>" is drawn from the picture held under <name>, uploaded on first use and
// again whenever a new picture replaces it.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/desktop/textures.hpp"

namespace qb {

class DownloadedImages;
struct DecodedImage;

class DownloadedTextures {
 public:
  // Puts the picture into texture `id` (0: make one) and returns the texture; GL by default.
  using Upload = std::function<GLuint(const DecodedImage&, GLuint id)>;
  explicit DownloadedTextures(Upload upload = {});
  ~DownloadedTextures();
  DownloadedTextures(const DownloadedTextures&) = delete;
  DownloadedTextures& operator=(const DownloadedTextures&) = delete;

  static bool isDownload(std::string_view texture);
  // The texture of a download name; id 0 while its picture has not arrived.
  const Texture& texture(std::string_view name, const DownloadedImages* images);

 private:
  struct Uploaded {
    Texture texture;
    unsigned revision = 0;
  };
  Upload upload_;
  bool ownsTextures_;
  std::map<std::string, Uploaded, std::less<>> uploaded_;
  Texture none_;
};

}  // namespace qb
