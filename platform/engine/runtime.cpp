/*
 * Drives objects and components from creation through frames to freeing. Objects enter through
 * createObject, instantiate or a scene load; a component gets its creation and enable steps once
 * it is enabled on an active, registered object, and its start step from a queue read early in a
 * frame. Several lists hold raw pointers whose positions are stored in the components and objects
 * themselves, so whatever moves an entry must also update its stored index. Destruction runs the
 * steps of a whole batch before freeing it, so pointers within the batch stay valid meanwhile.
 */
#include "platform/engine/runtime.hpp"

#include <algorithm>

#include "platform/engine/prefab.hpp"
#include "platform/engine/scene_builder.hpp"
#include "platform/engine/scene_library.hpp"
#include "platform/store/store.hpp"

namespace qb {

// The scene library reads config_, not the moved-from parameter, and takes registry_; both are
// declared before scenes_ and so already exist here.
Runtime::Runtime(RuntimeConfig config, Store& store, Display& display)
    : config_(std::move(config)),
      store_(store),
      display_(display),
      scenes_(std::make_unique<SceneLibrary>(config_.scenesDir, registry_)) {}

Runtime::~Runtime() {
  // Objects go first: their destroy steps may still use services.
  std::vector<GameObject*> dead;
  // Walks a copy, because a destroy step may create objects and so change roots_.
  for (auto* root : std::vector<GameObject*>(roots_))
    if (!root->dead_) runDestroySteps(*root, dead);
  freeDead(dead);
  // Roots created by those destroy steps were not in the copy; they are freed here without destroy
  // steps of their own.
  objects_.clear();
}

void Runtime::removeHook(FrameHook* hook) {
  // Not to be called from within a hook's turn: the loops over hooks_ use iterators, which this
  // erase invalidates.
  hooks_.erase(std::remove(hooks_.begin(), hooks_.end(), hook), hooks_.end());
}

// --- components and their live state ---

Component& Runtime::attach(GameObject& obj, const ComponentType& type,
                           std::unique_ptr<Component> c) {
  c->object_ = &obj;
  c->type_ = &type;
  c->serial_ = nextSerial_++;
  Component& ref = *c;
  obj.components_.push_back(std::move(c));
  return ref;
}

Component& Runtime::addComponent(GameObject& obj, const ComponentType& type) {
  Component& c = attach(obj, type, type.create());
  activateNew(c);
  return c;
}

void Runtime::activateNew(Component& c) {
  // On an unregistered object the component is only stored; registerTree later gives it its slot
  // and runCreationAndEnable runs its steps.
  if (!c.object_->registered_) return;
  c.slot_ = scheduler_.allocSlot(&c);
  if (c.type_->hasUpdate) addToUpdateList(c);
  refreshLive(c);
}

// Brings a component's live state in line with its own switch and its object's activity, running
// whichever steps the change calls for. Calling it again without a change does nothing.
void Runtime::refreshLive(Component& c) {
  GameObject& obj = *c.object_;
  bool shouldLive = c.enabled_ && obj.activeInHierarchy() && obj.registered_;
  if (shouldLive && !c.created_) {
    // Set before the call, so that a nested refresh from inside onCreate cannot run the creation
    // step twice.
    c.created_ = true;
    c.onCreate();
    // The creation step may have hidden the object or switched the component off.
    shouldLive = c.enabled_ && obj.activeInHierarchy();
  }
  if (shouldLive == c.live_) return;
  // The live list changes before the step runs, so onEnable and onDisable already see the new
  // state.
  setLive(c, shouldLive);
  if (shouldLive) {
    c.onEnable();
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      c.startIndex_ = startQueue_.size();
      startQueue_.push_back(&c);
    }
  } else {
    c.onDisable();
  }
}

// Swaps the leaver with the list's last entry, so going live and stopping cost O(1).
void Runtime::setLive(Component& c, bool live) {
  c.live_ = live;
  const std::size_t t = c.type_->index;
  if (liveByType_.size() <= t) liveByType_.resize(t + 1);
  auto& list = liveByType_[t];
  if (live) {
    c.liveIndex_ = static_cast<std::uint32_t>(list.size());
    list.push_back(&c);
  } else {
    Component* last = list.back();
    // With A, B, C, D and B leaving, D moves to index 1 and the list becomes A, D, C. When the
    // leaver is itself last, this writes it over itself and the pop removes it.
    list[c.liveIndex_] = last;
    last->liveIndex_ = c.liveIndex_;
    list.pop_back();
  }
}

const std::vector<Component*>& Runtime::liveOfType(const ComponentType& type) const {
  // A type that has never gone live may lie past the end of the table. Fetch the reference again
  // after components go live, since setLive may resize the table and move its lists.
  return type.index < liveByType_.size() ? liveByType_[type.index] : noLive_;
}

// Collects components depth first, a parent's before its children's, which fixes the order of
// their creation and enable steps.
void Runtime::registerTree(GameObject& root, std::vector<Component*>& created) {
  root.registered_ = true;
  for (auto& c : root.components_) {
    c->slot_ = scheduler_.allocSlot(c.get());
    if (c->type_->hasUpdate) addToUpdateList(*c);
    created.push_back(c.get());
  }
  for (auto* child : root.children_) registerTree(*child, created);
}

// Every creation step first, then every enable step.
void Runtime::runCreationAndEnable(const std::vector<Component*>& comps) {
  // The steps below run game code, so handles are kept instead of pointers: one whose component
  // has gone reads null.
  std::vector<Handle<Component>> handles;
  handles.reserve(comps.size());
  for (auto* c : comps) handles.push_back(c->handle());
  for (auto& h : handles) {
    Component* c = h.get();
    // An earlier component's creation step may already have led to this one's through refreshLive.
    if (!c || c->created_ || c->object_->destroyed_) continue;
    if (c->enabled_ && c->object_->activeInHierarchy()) {
      c->created_ = true;
      c->onCreate();
    }
  }
  // This pass also creates components that became active during the first. Those still inactive
  // stay uncreated until a later refreshLive finds them active.
  for (auto& h : handles)
    if (Component* c = h.get(); c && !c->object_->destroyed_) refreshLive(*c);
}

void Runtime::adoptRoots(std::vector<std::unique_ptr<GameObject>>& built) {
  std::vector<Component*> created;
  std::vector<GameObject*> newRoots;
  // Roots are noted before the loop below moves the owners out and leaves the entries in `built`
  // null.
  for (auto& o : built)
    if (!o->parent_) newRoots.push_back(o.get());
  for (auto& o : built) {
    o->worldDirty_ = true;  // the builder wrote transforms directly
    addObject(std::move(o));
  }
  for (auto* r : newRoots) {
    roots_.push_back(r);
    registerTree(*r, created);
  }
  runCreationAndEnable(created);
}

void Runtime::runPendingStarts() {
  // Start steps queued during a start step run in the same pass.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    // Read by index, since onStart may append to the queue and reallocate it.
    Component* c = startQueue_[i];
    if (!c) continue;
    if (!c->live_) continue;  // stays pending until live again (re-queued by refreshLive)
    startQueue_[i] = nullptr;
    c->startQueued_ = false;
    if (c->started_) continue;
    c->started_ = true;
    c->onStart();
  }
  // Components skipped as not live lose their queued mark here; otherwise refreshLive would take
  // them as still queued and they would never start.
  for (auto* c : startQueue_)
    if (c) c->startQueued_ = false;
  startQueue_.clear();
}

// --- objects ---

void Runtime::addObject(std::unique_ptr<GameObject> obj) {
  obj->index_ = objects_.size();
  objects_.push_back(std::move(obj));
}

void Runtime::addToUpdateList(Component& c) {
  c.updateIndex_ = updateList_.size();
  updateList_.push_back(&c);
}

GameObject& Runtime::createObject(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& obj = *owned;
  addObject(std::move(owned));
  obj.registered_ = true;
  if (parent) {
    obj.parent_ = parent;
    parent->children_.push_back(&obj);
  } else {
    roots_.push_back(&obj);
  }
  return obj;
}

GameObject* Runtime::instantiate(const PrefabDesc& prefab, Vec3 position, Quat rotation) {
  SceneBuilder builder(*this, prefab.file, true);
  std::vector<std::unique_ptr<GameObject>> built;
  if (auto e = builder.build({prefab.root.get()}, built)) {
    log_.write("cannot copy prefab " + prefab.name + ": " + *e);
    return nullptr;
  }
  // Relies on the builder placing the template's root first in its output.
  GameObject* root = built.front().get();
  // Placed before adoption, so the creation steps already see the final position and rotation.
  root->setLocalPosition(position);
  root->setLocalRotation(rotation);
  adoptRoots(built);
  return root;
}

void Runtime::destroy(GameObject& obj) {
  if (obj.destroyed_) return;
  // It stops taking part in the frame now; the destroy steps run at the end of the frame.
  std::vector<GameObject*> stack{&obj};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // The whole subtree leaves the live lists, but only the top object is marked destroyed and
    // queued; its children follow through runDestroySteps.
    for (auto& c : o->components_)
      if (c->live_) {
        setLive(*c, false);
        c->onDisable();
      }
    for (auto* ch : o->children_) stack.push_back(ch);
  }
  obj.destroyed_ = true;
  destroyQueue_.push_back(obj.handle());
}

void Runtime::runDestroySteps(GameObject& obj, std::vector<GameObject*>& dead) {
  // A copy: a destroy step may add children, which then wait for the object to be freed.
  if (!obj.children_.empty())
    for (auto* child : std::vector<GameObject*>(obj.children_))
      if (!child->dead_) runDestroySteps(*child, dead);
  // All destroy steps of the object run before any of its handles are cleared, so its components
  // can still reach one another. Those never created get no destroy step.
  for (auto& c : obj.components_) {
    if (c->live_) {
      setLive(*c, false);
      c->onDisable();
    }
    if (c->created_) c->onDestroy();
  }
  for (auto& c : obj.components_) {
    if (obj.registered_) scheduler_.freeSlot(c->slot_);
    if (c->updateIndex_ != Component::kNotListed) {
      // Nulled, not erased: the other components' stored indexes stay right until endOfFrame
      // compacts the list.
      updateList_[c->updateIndex_] = nullptr;
      c->updateIndex_ = Component::kNotListed;
      updateListDirty_ = true;
    }
    if (c->startQueued_) {
      // The stored index still holds, because the start queue only grows until it is cleared as a
      // whole.
      startQueue_[c->startIndex_] = nullptr;
      c->startQueued_ = false;
    }
    c->cell_.clear();
  }
  obj.destroyed_ = true;
  obj.dead_ = true;
  obj.cell_.clear();
  dead.push_back(&obj);
}

void Runtime::freeDead(const std::vector<GameObject*>& dead) {
  if (dead.empty()) return;
  // Each list that loses objects is pruned once, keeping the order of those that stay.
  std::vector<GameObject*> parents;
  bool roots = false;
  for (auto* o : dead) {
    if (!o->parent_) {
      roots = true;
    } else if (!o->parent_->dead_ && !o->parent_->pruneChildren_) {
      // The mark lists a parent once, however many of its children died; parents that are dead
      // themselves need no pruning.
      o->parent_->pruneChildren_ = true;
      parents.push_back(o->parent_);
    }
  }
  auto isDead = [](const GameObject* o) { return o->dead_; };
  for (auto* p : parents) {
    std::erase_if(p->children_, isDead);
    p->pruneChildren_ = false;
  }
  if (roots) std::erase_if(roots_, isDead);
  // Children before parents, as their destroy steps ran.
  for (auto* o : dead) {
    const std::size_t i = o->index_;
    if (i < objects_.size() && objects_[i].get() == o) {
      objects_[i].reset();
      ++objectHoles_;
    }
  }
  // Compacts only when over half the entries are holes: with 10 entries, 5 holes stay and a sixth
  // triggers it. This spreads the cost of renumbering over many frees.
  if (objectHoles_ * 2 > objects_.size()) compactObjects();
}

void Runtime::compactObjects() {
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
  for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->index_ = i;
  objectHoles_ = 0;
}

void Runtime::keepAcrossLoads(GameObject& obj) {
  GameObject* root = &obj;
  while (root->parent_) root = root->parent_;
  // Marks the root, because a scene load decides by whole trees; keeping a child therefore keeps
  // its parents and siblings too.
  root->kept_ = true;
}

GameObject* Runtime::findInTree(GameObject* o, std::string_view name) const {
  // An inactive or destroyed object hides its whole subtree from the search.
  if (o->destroyed_ || !o->active_) return nullptr;
  if (o->name_ == name) return o;
  for (auto* c : o->children_)
    if (auto* f = findInTree(c, name)) return f;
  return nullptr;
}

GameObject* Runtime::find(std::string_view nameOrPath) const {
  // "Car/Body/Wheel" looks for "Body/Wheel" below a root named "Car". If several roots share the
  // name, each is tried in turn until one has an active match.
  if (auto slash = nameOrPath.find('/'); slash != std::string_view::npos) {
    std::string_view head = nameOrPath.substr(0, slash);
    for (auto* r : roots_)
      if (r->name_ == head && !r->destroyed_)
        if (auto* o = r->findDescendant(nameOrPath.substr(slash + 1)); o && o->activeInHierarchy())
          return o;
    return nullptr;
  }
  for (auto* r : roots_)
    if (auto* f = findInTree(r, nameOrPath)) return f;
  return nullptr;
}

GameObject* Runtime::findWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o && o->tag_ == tag && o->registered_ && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> Runtime::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o && o->tag_ == tag && o->registered_ && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

// --- scenes ---

std::optional<std::string> Runtime::loadSceneNow(std::string_view name) {
  std::string error;
  const SceneDesc* desc = scenes_->scene(name, error);
  if (!desc) {
    lastLoadError_ = error;
    return error;
  }
  SceneBuilder builder(*this, desc->file);
  std::vector<const ObjectDesc*> roots;
  for (auto& r : desc->roots) roots.push_back(r.get());
  std::vector<std::unique_ptr<GameObject>> built;
  if (auto e = builder.build(roots, built)) {
    lastLoadError_ = *e;
    return e;
  }
  // The new scene is complete: now the old one goes.
  for (auto* hook : hooks_) hook->onSceneUnload();
  std::vector<GameObject*> dead;
  // Trees marked by keepAcrossLoads are passed over and stay in roots_, ahead of the new scene's
  // roots.
  for (auto* root : std::vector<GameObject*>(roots_))
    if (!root->kept_ && !root->dead_) runDestroySteps(*root, dead);
  freeDead(dead);
  sceneName_ = std::string(name);
  lastLoadError_.reset();
  adoptRoots(built);
  std::vector<Handle<Component>> all;
  // Covers kept objects as well as new ones, so survivors also learn of the load.
  forEachComponent([&](Component& c) { all.push_back(c.handle()); });
  for (auto& h : all)
    if (Component* c = h.get(); c && c->live_) c->onSceneLoaded();
  for (auto* hook : hooks_) hook->onSceneLoaded();
  return std::nullopt;
}

// A second request in the same frame replaces the first.
void Runtime::loadScene(std::string_view name) { pendingLoad_ = std::string(name); }

// --- frames ---

void Runtime::step(float unscaledDt) {
  ++frame_;
  unscaledDt_ = unscaledDt;
  // At time scale 0 the update steps still run, with a frame time of 0, and time_ stands still. At
  // 0.5 a step of 0.02 s advances it by 0.01 s.
  deltaTime_ = unscaledDt * timeScale_;
  time_ += deltaTime_;

  // The one point where events from other threads enter the frame: first, so that a task
  // they complete resumes in this frame's scheduler pass.
  events_.drain();
  runPendingStarts();
  for (auto* hook : hooks_) hook->beforeUpdate(deltaTime_);

  const std::size_t n = updateList_.size();  // components added during the frame wait
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = updateList_[i];
    // A component switched on for the first time during this loop is live but not started, so its
    // first update waits for the next frame's start pass.
    if (c && c->live_ && c->started_) c->onUpdate();
  }
  scheduler_.run(time_);
  for (auto* hook : hooks_) hook->afterUpdate(deltaTime_);
  endOfFrame();
}

void Runtime::endOfFrame() {
  while (!destroyQueue_.empty()) {
    // Taken out first, since a destroy step may destroy further objects; the outer loop handles
    // those in this same frame.
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    std::vector<GameObject*> dead;
    for (auto& h : queue)
      // Null once gone with a parent destroyed earlier in the queue.
      if (GameObject* o = h.get(); o && !o->dead_) runDestroySteps(*o, dead);
    freeDead(dead);
  }
  // Runs before the scene load, whose own removals leave nulls that the update loop skips until
  // the next frame's end.
  if (updateListDirty_) {
    std::erase(updateList_, nullptr);
    for (std::size_t i = 0; i < updateList_.size(); ++i) updateList_[i]->updateIndex_ = i;
    updateListDirty_ = false;
  }
  if (pendingLoad_) {
    std::string name = std::move(*pendingLoad_);
    // Cleared before loading, so a load requested by the new scene's own steps survives and runs
    // at the end of the next frame.
    pendingLoad_.reset();
    if (auto e = loadSceneNow(name)) log_.write("scene load failed: " + *e);
  }
  // Comes after destruction and loading, so anything their steps wrote to the store is part of
  // this commit.
  store_.commit();
  input_.endFrame();
}

void Runtime::quit() {
  if (quitDone_) return;
  quitDone_ = true;
  // Collected as handles first, since a quit step may add objects or components while the lists
  // are being walked.
  std::vector<Handle<Component>> all;
  forEachComponent([&](Component& c) { all.push_back(c.handle()); });
  for (auto& h : all)
    if (Component* c = h.get(); c && c->live_) c->onApplicationQuit();
  store_.commit();
}

}  // namespace qb
