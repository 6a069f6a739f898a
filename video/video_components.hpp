#pragma once

namespace qb {

class ComponentRegistry;

// The rewarded video, its cooldown, the advert countdown and the promotion panel.
void registerVideoComponents(ComponentRegistry& registry);

}  // namespace qb
