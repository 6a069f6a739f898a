#pragma once

// Pictures for the widgets (sprites, raw images), read with stb_image from the assets folder on
// first use. A picture that cannot be read logs one line naming the file and the object, and
// reports no texture so the caller draws its placeholder.

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/desktop/gl.hpp"

namespace qb {

class GameObject;
class Log;

struct Texture {
  GLuint id = 0;  // 0: missing
  int width = 0, height = 0;
};

// A sprite name without an extension is a PNG under "sprites/"; a name with one is a path below
// the assets folder.
std::filesystem::path spritePath(const std::string& name);

class TextureCache {
 public:
  TextureCache(Log& log, std::filesystem::path assetsDir);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // `asker` is named in the log line when the file cannot be read.
  const Texture& sprite(const std::string& name, const GameObject& asker);

 private:
  Log& log_;
  std::filesystem::path assetsDir_;
  std::map<std::string, Texture> textures_;
  std::set<std::string> reported_;
};

}  // namespace qb
