#pragma once

#include <memory>
#include <string_view>

#include "platform/culture/culture.hpp"

namespace qb {

class Runtime;

// The player's current culture, one per runtime. It follows the device locale; a run may set
// another (--locale, the script line "locale tr-TR").
class CultureService {
 public:
  explicit CultureService(std::string_view localeName) { set(localeName); }
  const Culture& current() const { return *culture_; }
  // An unusable name gives "en_US" (see Culture).
  void set(std::string_view localeName) { culture_ = std::make_unique<Culture>(localeName); }

 private:
  std::unique_ptr<Culture> culture_;
};

// The runtime's culture service; created on first use with "en_US" unless provided before.
CultureService& cultureService(Runtime& runtime);

}  // namespace qb
