#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/build_context.hpp"
#include "platform/engine/game_object.hpp"
#include "platform/engine/scene_desc.hpp"

namespace qb {

class Runtime;

// Turns object descriptions into objects and components with their fields set and their
// references resolved, without running any call point. Nothing it builds joins the live world
// until the whole file built without error, so a bad file never leaves a half-built scene.
class SceneBuilder final : public BuildContext {
 public:
  // `prefabFile`: the roots are prefab roots, whose references are relative to themselves.
  SceneBuilder(Runtime& runtime, std::string file, bool prefabFile = false);

  // Builds the roots of a file (`out` receives every object built, roots first in order). On
  // error returns a message naming the file, the object and
  // the field; `out` is then left empty.
  std::optional<std::string> build(const std::vector<const ObjectDesc*>& roots,
                                   std::vector<std::unique_ptr<GameObject>>& out);

  void deferReference(std::string path, Resolve resolve) override;
  const PrefabDesc* prefab(std::string_view name, std::string& error) override;

 private:
  struct Pending {
    std::string path;
    Resolve resolve;
    std::string objectPath;
    std::string field;
    std::string file;
    GameObject* scopeRoot;  // prefab instance root, or null for the file's roots
  };

  GameObject* buildObject(const ObjectDesc& desc, GameObject* parent, const std::string& file,
                          GameObject* scopeRoot, bool prefabRoot,
                          std::vector<std::unique_ptr<GameObject>>& all);
  GameObject* resolvePath(const std::string& path, GameObject* scopeRoot) const;

  Runtime& runtime_;
  std::string file_;
  bool prefabFile_;
  std::vector<GameObject*> fileRoots_;
  std::vector<Pending> pending_;
  std::optional<std::string> error_;
  // Where fields are being read (for messages).
  std::string curFile_, curObject_, curField_;
  GameObject* curScope_ = nullptr;
};

}  // namespace qb
