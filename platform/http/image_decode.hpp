#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/completion.hpp"

namespace qb {

// A picture as 8-bit RGBA rows, top row first.
struct DecodedImage {
  int width = 0, height = 0;  // pixels
  std::vector<std::uint8_t> rgba;
};

// Decodes a PNG or JPEG file held in memory. Its size is read from the header first, and a
// picture of more than `maxPixels` pixels is refused before any decoding; a broken file or
// another format fails with a reason.
Result<DecodedImage> decodeImage(std::string_view bytes, std::int64_t maxPixels);

}  // namespace qb
