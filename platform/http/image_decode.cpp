/*
 * Turns the bytes of an in-memory PNG or JPEG into an RGBA picture with stb_image, which is
 * compiled privately into this source. The header is read first, so the size limits are checked
 * before a pixel buffer is allocated; each refusal comes back as a failure with a reason.
 */
#include "platform/http/image_decode.hpp"

#include <climits>
#include <cstring>
#include <string>

// Only the two formats the game accepts from a server; static so the desktop's own stb_image
// build does not clash with this one.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace qb {

Result<DecodedImage> decodeImage(std::string_view bytes, std::int64_t maxPixels) {
  if (bytes.empty()) return Result<DecodedImage>::failure("image: empty body");
  if (bytes.size() > static_cast<std::size_t>(INT_MAX))
    return Result<DecodedImage>::failure("image: file too large");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, n = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &n))
    return Result<DecodedImage>::failure("image: not a PNG or JPEG picture");
  // The product is taken in 64 bits: 65536 x 65536 is 4294967296, which would overflow an int and
  // could slip under the budget.
  if (w <= 0 || h <= 0 || std::int64_t{w} * h > maxPixels)
    return Result<DecodedImage>::failure("image: " + std::to_string(w) + " x " + std::to_string(h) +
                                         " pixels is over the budget of " +
                                         std::to_string(maxPixels));
  // The final 4 asks for four channels whatever the file holds, so an RGB picture is widened to
  // RGBA and the copy below can count on w * h * 4 bytes.
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &n, 4);
  if (!pixels) return Result<DecodedImage>::failure(std::string("image: ") + stbi_failure_reason());
  DecodedImage img;
  img.width = w;
  img.height = h;
  img.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return Result<DecodedImage>::success(std::move(img));
}

}  // namespace qb
