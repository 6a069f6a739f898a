// Downloaded pictures reaching the window: the texture of a "download:" name is uploaded once
// per picture put under it, again when a new picture replaces it, and not at all for a name
// with no picture or a picture whose pixels do not fill its size. The upload is a stand-in, so
// no window is needed.

#include "platform/desktop/downloaded_textures.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/http/downloaded_images.hpp"

namespace qb {
namespace {

DecodedImage picture(int w, int h) {
  return {w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 200)};
}

struct Uploads {
  std::vector<int> widths;  // of every upload, in order
  GLuint next = 40;
  DownloadedTextures textures{[this](const DecodedImage& image, GLuint id) {
    widths.push_back(image.width);
    return id ? id : next++;
  }};
};

TEST(DownloadedTextures, UploadedOncePerPictureAndAgainWhenReplaced) {
  DownloadedImages images;
  Uploads u;
  EXPECT_EQ(u.textures.texture("download:promotion", &images).id, 0u) << "not arrived";
  EXPECT_EQ(u.textures.texture("download:promotion", nullptr).id, 0u) << "no pictures at all";

  images.put("promotion", picture(300, 500));
  const Texture& first = u.textures.texture("download:promotion", &images);
  EXPECT_EQ(first.id, 40u);
  EXPECT_EQ(first.width, 300);
  EXPECT_EQ(first.height, 500);
  for (int frame = 0; frame < 3; ++frame) u.textures.texture("download:promotion", &images);
  EXPECT_EQ(u.widths, (std::vector<int>{300})) << "drawn every frame, uploaded once";

  images.put("promotion", picture(120, 80));
  const Texture& second = u.textures.texture("download:promotion", &images);
  EXPECT_EQ(second.id, 40u) << "the same texture takes the new picture";
  EXPECT_EQ(second.width, 120);
  EXPECT_EQ(u.widths, (std::vector<int>{300, 120}));
}

TEST(DownloadedTextures, NamesAndPicturesThatAreNotUploaded) {
  DownloadedImages images;
  images.put("promotion", picture(4, 4));
  DecodedImage short_ = picture(4, 4);
  short_.rgba.resize(10);
  images.put("short", short_);
  images.put("empty", DecodedImage{});
  Uploads u;
  const struct {
    const char* name;
    bool download;
  } cases[] = {{"promotion", false},     {"ui/promotion", false},  {"download:other", true},
               {"download:short", true}, {"download:empty", true}, {"download:", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DownloadedTextures::isDownload(c.name), c.download);
    if (c.download) {
      EXPECT_EQ(u.textures.texture(c.name, &images).id, 0u);
    }
  }
  EXPECT_TRUE(u.widths.empty());
}

}  // namespace
}  // namespace qb
