#pragma once

#include <string>

#include "platform/engine/component.hpp"

namespace qb {

// Names the text of the label on the same object by its key in the text tables: the text a
// language component writes into that label. It writes nothing itself.
class LocalizedText : public Component {
 public:
  std::string key;
};

}  // namespace qb
