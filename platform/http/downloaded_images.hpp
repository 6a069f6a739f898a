#pragma once

// Pictures the game downloaded, held under a name so the drawing side can show them: a
// RawImage whose texture is "download:<name>" shows the picture put under "<name>". Each put
// raises the name's revision, so a drawer knows when to upload again.

#include <map>
#include <string>
#include <string_view>

#include "platform/http/image_decode.hpp"

namespace qb {

class Runtime;

class DownloadedImages {
 public:
  static constexpr std::string_view kPrefix = "download:";

  struct Held {
    DecodedImage image;
    unsigned revision = 0;  // 1 after the first put
  };

  void put(const std::string& name, DecodedImage image);
  // The picture under a texture name "download:<name>"; nullptr for another name or none yet.
  const Held* forTexture(std::string_view texture) const;

 private:
  std::map<std::string, Held, std::less<>> held_;
};

// The runtime's pictures (made on first use).
DownloadedImages& downloadedImages(Runtime& runtime);

}  // namespace qb
