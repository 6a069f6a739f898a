// Pictures from memory: the header is read before decoding, so a size over the budget costs
// nothing, and every malformed file fails with a reason.

#include "platform/http/image_decode.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/encoded_picture.hpp"

namespace qb::test {
namespace {

TEST(ImageDecode, PngAndJpegDecodeToRgba) {
  for (char format : {'p', 'j'}) {
    auto r = decodeImage(encodedPicture(format, 30, 50), 30 * 50);
    ASSERT_TRUE(r.ok()) << format << ": " << r.error();
    EXPECT_EQ(r.value().width, 30);
    EXPECT_EQ(r.value().height, 50);
    ASSERT_EQ(r.value().rgba.size(), 30u * 50u * 4u);
    EXPECT_EQ(r.value().rgba[3], 255) << "opaque alpha";
  }
}

TEST(ImageDecode, PixelBudgetCountsWidthTimesHeight) {
  const std::string png = encodedPicture('p', 30, 50);
  EXPECT_FALSE(decodeImage(png, 30 * 50 - 1).ok());
  EXPECT_TRUE(decodeImage(png, 30 * 50).ok());
}

TEST(ImageDecode, MalformedFilesAndOtherFormatsFailWithAReason) {
  const std::string png = encodedPicture('p', 8, 8), jpg = encodedPicture('j', 8, 8);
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
