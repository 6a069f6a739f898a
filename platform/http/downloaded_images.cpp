/*
 * Stores pictures by name and finds them by prefixed texture name; a repeated put replaces the
 * picture in its map entry and raises the revision there.
 */
#include "platform/http/downloaded_images.hpp"

#include <memory>
#include <utility>

#include "platform/engine/runtime.hpp"

namespace qb {

void DownloadedImages::put(const std::string& name, DecodedImage image) {
  Held& h = held_[name];
  h.image = std::move(image);
  ++h.revision;
}

const DownloadedImages::Held* DownloadedImages::forTexture(std::string_view texture) const {
  if (texture.substr(0, kPrefix.size()) != kPrefix) return nullptr;
  // For "download:logo" the nine prefix characters are dropped and "logo" is looked up.
  auto it = held_.find(texture.substr(kPrefix.size()));
  return it == held_.end() ? nullptr : &it->second;
}

DownloadedImages& downloadedImages(Runtime& runtime) {
  if (auto* s = runtime.services().find<DownloadedImages>()) return *s;
  return runtime.services().provide(std::make_unique<DownloadedImages>());
}

}  // namespace qb
