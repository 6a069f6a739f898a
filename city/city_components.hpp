#pragma once

namespace qb {

class ComponentRegistry;

// Registers the city-play components (checkpoints, pickups and packages, the odometer, the car
// aids), their fields and bindable operations.
void registerCityComponents(ComponentRegistry& registry);

}  // namespace qb
