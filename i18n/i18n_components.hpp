#pragma once

namespace qb {

class ComponentRegistry;

// LocalizedText and the language components of the garage, the drives and the video offer.
void registerI18nComponents(ComponentRegistry& registry);

}  // namespace qb
