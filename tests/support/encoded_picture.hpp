#pragma once

// Pictures as a server sends them, made in memory: a w x h PNG or JPEG of one colour, for the
// image decoder's tests and benchmarks. The writer is compiled (static) into each program that
// includes this.

#include <string>
#include <string_view>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace qb::test {

// A w x h picture in the given format ('p' PNG, 'j' JPEG at quality 90), every pixel `rgb`
// (three bytes: red, green, blue).
inline std::string encodedPicture(char format, int w, int h,
                                  std::string_view rgb = "\xc0\x40\x20") {
  std::string pixels;
  pixels.reserve(static_cast<std::size_t>(w) * h * 3);
  for (int i = 0; i < w * h; ++i) pixels += rgb.substr(0, 3);
  std::string out;
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
  };
  if (format == 'p')
    stbi_write_png_to_func(append, &out, w, h, 3, pixels.data(), w * 3);
  else
    stbi_write_jpg_to_func(append, &out, w, h, 3, pixels.data(), 90);
  return out;
}

}  // namespace qb::test
