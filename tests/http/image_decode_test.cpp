// Pictures from memory: the header is read before decoding, so a size over the budget costs
// nothing, and every malformed file fails with a reason.

#include "platform/http/image_decode.hpp"

#include <gtest/gtest.h>

#include <string>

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
namespace {

void append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
}

// A w x h picture in the given format ('p' PNG, 'j' JPEG), filled with one colour.
std::string picture(char format, int w, int h) {
  std::string pixels;
  for (int i = 0; i < w * h; ++i) pixels += "\xc0\x40\x20";
  std::string out;
  if (format == 'p')
    stbi_write_png_to_func(append, &out, w, h, 3, pixels.data(), w * 3);
  else
    stbi_write_jpg_to_func(append, &out, w, h, 3, pixels.data(), 90);
  return out;
}

TEST(ImageDecode, PngAndJpegDecodeToRgba) {
  for (char format : {'p', 'j'}) {
    auto r = decodeImage(picture(format, 30, 50), 30 * 50);
    ASSERT_TRUE(r.ok()) << format << ": " << r.error();
    EXPECT_EQ(r.value().width, 30);
    EXPECT_EQ(r.value().height, 50);
    ASSERT_EQ(r.value().rgba.size(), 30u * 50u * 4u);
    EXPECT_EQ(r.value().rgba[3], 255) << "opaque alpha";
  }
}

TEST(ImageDecode, PixelBudgetCountsWidthTimesHeight) {
  const std::string png = picture('p', 30, 50);
  EXPECT_FALSE(decodeImage(png, 30 * 50 - 1).ok());
  EXPECT_TRUE(decodeImage(png, 30 * 50).ok());
}

TEST(ImageDecode, MalformedFilesAndOtherFormatsFailWithAReason) {
  const std::string png = picture('p', 8, 8), jpg = picture('j', 8, 8);
  std::string badCrcBody = png;
  badCrcBody[badCrcBody.size() / 2] ^= 0x5a;
  const std::string bmp = "BM" + std::string(60, '\0');
  const std::string gif = std::string("GIF89a\x01\0\x01\0\0\0\0;", 13);
  for (const std::string& bytes : {std::string(), std::string("not a picture"), gif, bmp,
                                   png.substr(0, 30), jpg.substr(0, jpg.size() / 3)}) {
    auto r = decodeImage(bytes, 1 << 20);
    EXPECT_FALSE(r.ok()) << bytes.size() << " bytes decoded";
    if (!r.ok()) {
      EXPECT_FALSE(r.error().empty());
    }
  }
  // A damaged body never crashes: it fails, or decodes at the header's size.
  auto r = decodeImage(badCrcBody, 1 << 20);
  if (r.ok()) {
    EXPECT_EQ(r.value().rgba.size(), 8u * 8u * 4u);
  }
}

}  // namespace
}  // namespace qb::test
