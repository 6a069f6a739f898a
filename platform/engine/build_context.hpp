#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace qb {

class GameObject;
struct ObjectDesc;
struct PrefabDesc;

// What a field reader may ask of the scene builder while a file is turned into objects.
class BuildContext {
 public:
  using Resolve = std::function<std::optional<std::string>(GameObject& target)>;

  virtual ~BuildContext() = default;
  // Resolves an object path once every object of the file exists; `resolve` may still reject
  // the target (for example when it lacks the component the field needs).
  virtual void deferReference(std::string path, Resolve resolve) = 0;
  // A prefab by its name below the prefab folder ("cars/Car0"); null with `error` set if it
  // cannot be loaded or if building it would lead back to a prefab being built (a spawner that
  // lists its own prefab).
  virtual const PrefabDesc* prefab(std::string_view name, std::string& error) = 0;
  // Reads changes meant for a prefab chosen later (a PrefabPatch field); null with `error` set.
  virtual std::shared_ptr<const ObjectDesc> parsePatch(const nlohmann::json& j,
                                                       std::string& error) = 0;
  // The file whose fields are being read.
  virtual const std::string& file() const = 0;
};

}  // namespace qb
