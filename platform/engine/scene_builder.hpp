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
struct SceneLimits;

// Turns object descriptions into objects and components with their fields set and their
// references resolved, without running any call point. Nothing it builds joins the live world
// until the whole file built without error, so a bad file never leaves a half-built scene.
//
// An instance is its prefab's tree with the instance's changes applied while that tree is built:
// each field takes the value of the outermost instance or variant that sets it.
class SceneBuilder final : public BuildContext {
 public:
  // `prefabFile`: the roots are prefab roots, whose references are relative to themselves.
  SceneBuilder(Runtime& runtime, std::string file, bool prefabFile = false);

  // Builds the roots of a file (`out` receives every object built, roots first in order). On
  // error returns a message naming the file, the object and the field; `out` is then left
  // empty.
  std::optional<std::string> build(const std::vector<const ObjectDesc*>& roots,
                                   std::vector<std::unique_ptr<GameObject>>& out);

  void deferReference(std::string path, Resolve resolve) override;
  const PrefabDesc* prefab(std::string_view name, std::string& error) override;
  std::shared_ptr<const ObjectDesc> parsePatch(const nlohmann::json& j,
                                               std::string& error) override;
  const std::string& file() const override { return curFile_; }

 private:
  struct Pending {
    std::string path;
    Resolve resolve;
    std::string objectPath;
    std::string field;
    std::string file;
    GameObject* scopeRoot;  // prefab instance root, or null for the file's roots
  };
  // An instance whose changes apply while the tree of its prefab is built.
  struct Variant {
    const ObjectDesc* desc;
    const std::string* file;  // where the instance is written
    GameObject* scope;        // what its references are relative to (null: the file's roots)
    bool scopeIsRoot;         // the instance's own root, once built
    std::vector<char> overrideUsed, hideUsed;
  };
  // A variant seen from an object being built: the path of that object below the variant's
  // root ("" for the root).
  struct Layer {
    Variant* variant;
    std::string path;
  };
  using Layers = std::vector<Layer>;  // innermost first

  GameObject* buildObject(const ObjectDesc& desc, GameObject* parent, const std::string& file,
                          GameObject* scopeRoot, bool prefabRoot, const Layers& layers, int depth,
                          std::vector<std::unique_ptr<GameObject>>& all);
  GameObject* buildInstance(const ObjectDesc& desc, GameObject* parent, const std::string& file,
                            GameObject* scopeRoot, bool prefabRoot, const Layers& layers, int depth,
                            std::vector<std::unique_ptr<GameObject>>& all);
  bool buildChildren(const std::vector<std::unique_ptr<ObjectDesc>>& children, GameObject& obj,
                     const std::string& file, GameObject* scope, const Layers& layers, int depth,
                     bool added, std::vector<std::unique_ptr<GameObject>>& all);
  bool attachComponent(GameObject& obj, const ComponentDesc& cs, const std::string& file,
                       GameObject* scope, const Layers& layers);
  bool applyField(Component& c, const std::string& name, const nlohmann::json& value,
                  const std::string& file, GameObject* scope, GameObject& obj);
  bool checkVariantUsed(const Variant& v, GameObject& root);
  bool fail(const std::string& file, const std::string& objectPath, const std::string& field,
            const std::string& what);
  GameObject* resolvePath(const std::string& path, GameObject* scopeRoot) const;
  const SceneLimits& limits() const;
  std::string budgetText() const;

  Runtime& runtime_;
  std::string file_;
  bool prefabFile_;
  std::vector<GameObject*> fileRoots_;
  std::vector<Pending> pending_;
  std::optional<std::string> error_;
  // Prefabs whose trees are being built, outermost first; those before `ownStart_` belong to
  // the build that asked this one to check a prefab.
  std::vector<const PrefabDesc*> building_;
  std::size_t ownStart_ = 0;
  std::size_t objectsBuilt_ = 0;
  bool overBudget_ = false;
  // Where fields are being read (for messages).
  std::string curFile_, curObject_, curField_;
  GameObject* curScope_ = nullptr;
};

}  // namespace qb
