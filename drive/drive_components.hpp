#pragma once

namespace qb {

class ComponentRegistry;

// Registers the driving-scene components, their fields and bindable operations.
void registerDriveComponents(ComponentRegistry& registry);

}  // namespace qb
