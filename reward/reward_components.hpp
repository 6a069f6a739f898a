#pragma once

namespace qb {

class ComponentRegistry;

// The daily-reward streak.
void registerRewardComponents(ComponentRegistry& registry);

}  // namespace qb
