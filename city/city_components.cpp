/*
 * Describes the city-play components to the registry, pairing each type with the text names of its
 * fields and operations. registerCityComponents runs three helpers, one per group of types, and
 * each chains its field and op calls onto the result of add. Plain fields are given as member
 * pointers, while a package's colour goes through readPackage, which turns JSON into the enum or
 * returns a message. The names are string literals, so renaming a member leaves them unchanged.
 */
#include "city/city_components.hpp"

#include <nlohmann/json.hpp>

#include "city/bonus_earner.hpp"
#include "city/car_buttons.hpp"
#include "city/car_jumper.hpp"
#include "city/checkpoint_system.hpp"
#include "city/distance_calculator.hpp"
#include "city/fren.hpp"
#include "city/look_at_target.hpp"
#include "city/mode_detector.hpp"
#include "city/package_type.hpp"
#include "platform/engine/component_registry.hpp"
#include "platform/engine/render_components.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/driving_controls.hpp"

namespace qb {

namespace {

// A package colour by name ("Green", "Blue", "Red") or by its number (Green 0, Blue 1, Red 2).
std::optional<std::string> readPackage(PackageType& p, const nlohmann::json& j, BuildContext&) {
  if (j.is_number_integer()) {
    // Read at full width so that the range test comes before the cast: 4294967296 is refused here,
    // where a 32-bit read could wrap it to 0. An empty result means success, and p is left
    // untouched on refusal.
    const long long v = j.get<long long>();
    if (v < 0 || v > 2) return "expected 0, 1 or 2";
    p._packageType = static_cast<Package>(v);
    return std::nullopt;
  }
  if (j.is_string()) {
    // The spelling comes from packageColourName, which also builds the count keys, so accepted and
    // stored names stay alike. The match is case-sensitive: "green" falls through to the message
    // below.
    for (Package colour : {Package::Green, Package::Blue, Package::Red}) {
      if (j.get<std::string>() == packageColourName(colour)) {
        p._packageType = colour;
        return std::nullopt;
      }
    }
  }
  return "expected \"Green\", \"Blue\" or \"Red\"";
}

void registerCheckpoints(ComponentRegistry& r) {
  r.add<checkpointSystem>("checkpointSystem")
      .field("checkPointObject", &checkpointSystem::checkPointObject)
      .field("checkPoints", &checkpointSystem::checkPoints)
      .field("currentPoint", &checkpointSystem::currentPoint)
      .op("enableNextCheckPoint", &checkpointSystem::enableNextCheckPoint);

  r.add<LookAtTarget>("LookAtTarget")
      .field("minDistance", &LookAtTarget::minDistance)
      .field("cameraObject", &LookAtTarget::cameraObject)
      .field("player", &LookAtTarget::player)
      .op("LookAtPlayer", &LookAtTarget::LookAtPlayer);
}

void registerPickups(ComponentRegistry& r) {
  r.add<BonusEarner>("BonusEarner")
      .field("moneyAddText", &BonusEarner::moneyAddText)
      .field("moneyBonus", &BonusEarner::moneyBonus)
      .field("getBonus", &BonusEarner::getBonus)
      .field("checkPointMode", &BonusEarner::checkPointMode)
      .field("checkPointMoney", &BonusEarner::checkPointMoney)
      .op("AddCheckPointMoney", &BonusEarner::AddCheckPointMoney)
      .op("CloseText", &BonusEarner::CloseText);

  r.add<ModeDetector>("ModeDetector")
      .field("moneyBonus", &ModeDetector::moneyBonus)
      .field("moneyBonusObjects", &ModeDetector::moneyBonusObjects);

  r.add<PackageType>("PackageType")
      .field("_packageType", "\"Green\", \"Blue\" or \"Red\" (or 0, 1, 2)", readPackage)
      .field("greenPackageMat", &PackageType::greenPackageMat)
      .field("bluePackageMat", &PackageType::bluePackageMat)
      .field("redPackageMat", &PackageType::redPackageMat)
      .field("isCollected", &PackageType::isCollected);
}

void registerOdometerAndAids(ComponentRegistry& r) {
  // onStart replaces lastPosition and KM, and each update recomputes iDistance, so only
  // distanceTravelled accumulates: 1000 units become 1200 m and add 1 to the stored KM.
  r.add<DistanceCalculator>("DistanceCalculator")
      .field("distanceTravelled", &DistanceCalculator::distanceTravelled)
      .field("iDistance", &DistanceCalculator::iDistance)
      .field("lastPosition", &DistanceCalculator::lastPosition)
      .field("KM", &DistanceCalculator::KM);

  r.add<CarJumper>("CarJumper").field("jumpDistance", &CarJumper::jumpDistance);

  // onStart looks up car and lightMesh itself, replacing earlier values; target and the two
  // colours are not assigned there.
  r.add<Fren>("Fren")
      .field("target", &Fren::target)
      .field("car", &Fren::car)
      .field("lightMesh", &Fren::lightMesh)
      .field("brakeColor", &Fren::brakeColor)
      .field("idleColor", &Fren::idleColor);

  r.add<RepairScript>("RepairScript")
      .field("script", &RepairScript::script)
      .op("RepairCar", &RepairScript::RepairCar);

  r.add<ManualResetCar>("ManualResetCar")
      .field("script", &ManualResetCar::script)
      .op("resetCarButton", &ManualResetCar::resetCarButton);
}

}  // namespace

void registerCityComponents(ComponentRegistry& r) {
  registerCheckpoints(r);
  registerPickups(r);
  registerOdometerAndAids(r);
}

}  // namespace qb
