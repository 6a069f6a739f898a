/*
 * Keeps a set number of cars on the scene's lanes around the player's car, the near ones simulated
 * in full and the far ones placed along their lanes. Each update takes up the current lane graph,
 * drops entries whose objects are gone, settles each car's mode, lets the flow plan, places the
 * far bodies, removes cars and only then adds new ones. The entry, flow, lane driver and marker
 * component share one state per car, so a hit noted by the marker is visible to the others. States
 * and lane numbers belong to one graph, so a new graph empties everything.
 */
#include "platform/traffic/traffic_spawner.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/component_registry.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/traffic/traffic_lanes.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/physics_scene.hpp"
#include "platform/vehicle/physics/car_physics.hpp"

namespace qb {

namespace {

constexpr int kSpawnsPerFrame = 2;     // new cars per frame at most (spreads the cost)
constexpr int kTriesPerSpawn = 12;     // places tried for each
constexpr int kCandidateFrames = 30;   // frames between refreshes of the candidate lanes
constexpr float kEyeHeight = 1.5f;     // m above the player car's origin
constexpr float kTargetHeight = 1.0f;  // m above the road, the part of a car that would show
constexpr float kDeg = 180.0f / 3.14159265f;
constexpr float kPhysicsMargin = 10;  // m beyond physicsDistance before a car leaves physics
constexpr float kSpawnBrake = 2.0f;   // m/s², the braking a car behind a new one may need
constexpr float kSpawnCos = -0.3f;    // cars appear within acos(-0.3) = 107 degrees of the heading
constexpr float kBehindCos = -0.5f;   // and count as behind beyond 120 degrees

float flat(Vec3 d) { return std::hypot(d.x, d.z); }

// Traffic cars copied from a car prefab bring no spawner of their own into play.
void switchOffSpawners(GameObject& obj) {
  // Goes through the copy's whole tree. A spawner left on would find the copy itself through
  // playerCar and start traffic around a traffic car.
  for (const auto& c : obj.components())
    if (auto* s = dynamic_cast<TrafficSpawner*>(c.get())) s->setEnabled(false);
  for (GameObject* child : obj.children()) switchOffSpawners(*child);
}

}  // namespace

GameObject* TrafficSpawner::playerCar() const {
  for (GameObject* o = object().parent(); o; o = o->parent())
    if (o->getComponent<CarController>()) return o;
  return nullptr;
}

std::vector<GameObject*> TrafficSpawner::carObjects() const {
  std::vector<GameObject*> out;
  for (const Entry& e : entries_)
    if (GameObject* o = e.object.get()) out.push_back(o);
  return out;
}

void TrafficSpawner::onEnable() {
  // Seeded once, so hiding and showing the spawner continues the random sequence instead of
  // replaying it.
  if (!seeded_) {
    // Going through 32 bits avoids sign extension: a seed of -1 becomes 4294967295.
    random_ = TrafficRandom(static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)));
    seeded_ = true;
  }
}

void TrafficSpawner::onDisable() {
  // A scene being unloaded takes its cars with it; otherwise the traffic goes with the switch.
  if (trafficNetwork(runtime()).unloading()) {
    entries_.clear();
    flow_.reset();
    return;
  }
  removeAll();
}

void TrafficSpawner::onDestroy() {
  entries_.clear();
  flow_.reset();
}

void TrafficSpawner::removeAt(std::size_t i) {
  const Entry e = entries_[i];
  entries_.erase(entries_.begin() + static_cast<long>(i));
  if (flow_) flow_->remove(e.id);
  if (GameObject* o = e.object.get(); o && !o->destroyed()) runtime().destroy(*o);
}

// Drops the flow before the graph it was built on, and the candidates because their lane numbers
// mean nothing in another graph. With graph_ null, the next syncGraph builds a new flow if the
// scene has lanes.
void TrafficSpawner::removeAll() {
  while (!entries_.empty()) removeAt(entries_.size() - 1);
  flow_.reset();
  graph_.reset();
  candidates_.clear();
}

bool TrafficSpawner::hidden(Vec3 eye, Vec3 point, float distance) const {
  if (distance > sightDistance) return true;
  const Vec3 target = point + Vec3{0, kTargetHeight, 0};
  return physicsScene(runtime()).world().raycast(eye, target).has_value();
}

bool TrafficSpawner::syncGraph() {
  std::shared_ptr<const LaneGraph> graph = trafficNetwork(runtime()).graph();
  // Compares pointers, not contents. removeAll runs first, while graph still holds the new graph
  // and graph_ the old one.
  if (graph != graph_) {
    removeAll();
    graph_ = graph;
    if (graph_) flow_ = std::make_unique<TrafficFlow>(*graph_);
  }
  return flow_ != nullptr;
}

void TrafficSpawner::onUpdate() {
  syncGraph();
  GameObject* player = playerCar();
  // Scenes without lanes (the garage, the arenas) have no traffic, spawner or not.
  if (!flow_ || !player) return;

  // Cars destroyed by someone else leave the flow; the others' bodies are read afresh.
  for (std::size_t i = entries_.size(); i-- > 0;) {
    // Walking backwards lets removeAt erase entry i without skipping one, as only entries already
    // visited move. switchPhysics and placeKinematic use the controller without testing it and
    // rely on this check.
    CarController* c = entries_[i].controller.get();
    if (!c || !c->physics() || !entries_[i].object.get()) {
      removeAt(i);
      continue;
    }
    entries_[i].state->body = c->physics();
  }

  const Vec3 pos = player->position();
  const Vec3 f = player->forward();
  const Vec3 fwd = Vec3{f.x, 0, f.z}.normalized();
  const Vec3 eye = pos + Vec3{0, kEyeHeight, 0};
  RoadObstacle obstacle{pos, {}, 2.25f, -1};
  if (auto* c = player->getComponent<CarController>(); c && c->physics()) {
    obstacle.velocity = c->physics()->linearVelocity();
    obstacle.halfLength = c->physics()->params().chassisHalfExtents.z;
  }
  // The mode is settled before the flow plans and the bodies are placed after it, so
  // placeKinematic reads lane and s as plan left them.
  switchPhysics(pos);
  flow_->plan(runtime().time(), runtime().deltaTime(), stopSeconds, &obstacle);
  placeKinematic();

  // Far away, or far behind and unseen, or lost off the lanes and unseen: gone.
  for (std::size_t i = entries_.size(); i-- > 0;) {
    GameObject* o = entries_[i].object.get();
    const Vec3 d = o->position() - pos;
    const float dist = flat(d);
    // Beyond the remove distance a car goes once unseen, so it never vanishes in view.
    bool go = dist > removeDistance && hidden(eye, o->position(), dist);
    if (!go) {
      const bool lost = entries_[i].state->lost;
      // Behind: more than 120 degrees off the heading, well outside where cars appear (within
      // about 107 degrees), so a car never goes the moment after it came.
      const bool behind = d.x * fwd.x + d.z * fwd.z < kBehindCos * dist;
      // With the defaults, a car 120 m straight behind has a dot product of -120, below -0.5 * 120
      // = -60, and is past 100 m. Being within sightDistance, it goes only if the ray to it is
      // blocked.
      if ((lost && dist > minSpawnDistance) || (behind && dist > removeBehindDistance))
        go = hidden(eye, o->position(), dist);
    }
    if (go) removeAt(i);
  }

  // The age starts at 0, so the first update fills the list. An empty list is refilled without
  // waiting, which covers the clearing in removeAll.
  if (--candidatesAge_ <= 0 || candidates_.empty()) {
    candidates_.clear();
    for (int l : graph_->lanesNear(pos, spawnDistance))
      if (graph_->lane(l).junction < 0) candidates_.push_back(l);
    candidatesAge_ = kCandidateFrames;
  }
  // Failed tries count too: a frame looks at no more than 2 * 12 = 24 places, so filling up can
  // take many frames.
  for (int n = 0; n < kSpawnsPerFrame && carCount() < count; ++n) trySpawn(pos, fwd, eye);
}

// Takes the first random point that passes every test, with the ray cast last to save work.
// Adding, dropping or reordering draws from random_ changes the traffic a seed gives.
void TrafficSpawner::trySpawn(Vec3 pos, Vec3 fwd, Vec3 eye) {
  if (candidates_.empty() || cars.empty()) return;
  float total = 0;
  for (int l : candidates_) total += graph_->lane(l).length;
  for (int t = 0; t < kTriesPerSpawn; ++t) {
    // Lanes are weighted by length. With lanes of 100 and 300 m and unit() at 0.5, pick goes from
    // 200 to 100 to -200, which chooses the second lane.
    float pick = random_.unit() * total;
    int lane = candidates_.back();
    for (int l : candidates_) {
      pick -= graph_->lane(l).length;
      if (pick < 0) {
        lane = l;
        break;
      }
    }
    const float s = random_.range(0, graph_->lane(lane).length);
    const Vec3 p = graph_->pointAt(lane, s);
    const Vec3 d = p - pos;
    const float dist = flat(d);
    if (dist < minSpawnDistance || dist > spawnDistance) continue;
    // Ahead and to the sides, not behind.
    if ((d.x * fwd.x + d.z * fwd.z) < kSpawnCos * dist) continue;
    if (!clearAt(p)) continue;
    if (!hidden(eye, p, dist)) continue;
    if (spawnAt(lane, s)) return;
  }
}

void TrafficSpawner::switchPhysics(Vec3 pos) {
  for (const Entry& e : entries_) {
    TrafficCarState& st = *e.state;
    CarController& c = *e.controller;
    // Between physicsDistance and 10 m beyond it a car keeps its mode, so one near the limit does
    // not flip back and forth: by default, 85 m changes nothing.
    const float dist = flat(c.physics()->position() - pos);
    if (st.kinematic && dist < physicsDistance) {
      st.kinematic = false;
      c.setControllerEnabled(true);
      c.physics()->launch(st.kinematicSpeed);
    } else if (!st.kinematic && dist > physicsDistance + kPhysicsMargin && !st.stunned &&
               !st.lost && st.offset < 1.0f && c.physics()->up().y > 0.9f) {
      // placeKinematic will set the car exactly on its lane and level, so only one already near
      // the lane and tilted less than about 26 degrees (up.y above 0.9) may switch without a
      // visible jump.
      st.kinematic = true;
      st.kinematicSpeed = std::max(c.physics()->forwardSpeed(), 0.0f);
      c.setControllerEnabled(false);
    }
  }
}

void TrafficSpawner::placeKinematic() {
  for (const Entry& e : entries_) {
    const TrafficCarState& st = *e.state;
    if (!st.kinematic) continue;
    const Vec3 dir = graph_->directionAt(st.lane, st.s);
    const Vec3 at = graph_->pointAt(st.lane, st.s);
    const Quat rotation = Quat::fromEulerDegrees({0, std::atan2(dir.x, dir.z) * kDeg, 0});
    // Both body and object must move: switchPhysics and clearAt measure from the body, the removal
    // test in onUpdate from the object.
    e.controller->physics()->teleport(at, rotation);
    if (GameObject* o = e.object.get()) {
      o->setPosition(at);
      o->setRotation(rotation);
    }
  }
}

bool TrafficSpawner::clearAt(Vec3 p) const {
  for (const Entry& e : entries_) {
    CarController* c = e.controller.get();
    if (!c || !c->physics()) continue;
    const CarPhysics& body = *c->physics();
    const Vec3 d = p - body.position();
    const float dist = flat(d);
    if (dist < spawnGap) return false;
    // Not in the way of a car coming up behind: it could not stop for a car standing there.
    const float v = std::max(body.forwardSpeed(), 0.0f);
    const Vec3 f = body.forward();
    // v * v / (2 * a) is the stopping distance: at 10 m/s a car needs 12 + 100 / 4 = 37 m free.
    // The 0.7 limits this to points within about 45 degrees of its heading.
    if (d.x * f.x + d.z * f.z > 0.7f * dist && dist < spawnGap + v * v / (2 * kSpawnBrake))
      return false;
  }
  return true;
}

bool TrafficSpawner::spawnAt(int lane, float s) {
  // Callers may come before the first update or after the lanes changed, so the graph is taken up
  // here as well.
  if (!live() || !syncGraph() || lane < 0 || lane >= graph_->size()) return false;
  const std::size_t which =
      std::min(static_cast<std::size_t>(random_.unit() * cars.size()), cars.size() - 1);
  const PrefabRef& prefab = cars[which];
  if (!prefab) return false;
  const Vec3 dir = graph_->directionAt(lane, s);
  const Quat rotation = Quat::fromEulerDegrees({0, std::atan2(dir.x, dir.z) * kDeg, 0});
  GameObject* copy = runtime().instantiate(*prefab.desc, graph_->pointAt(lane, s), rotation);
  if (!copy) return false;
  const int id = nextId_++;
  copy->setName("Traffic " + std::to_string(id));
  copy->setTag("Traffic");
  switchOffSpawners(*copy);
  auto* controller = copy->getComponent<CarController>();
  // The copy is already in the scene by now, so one that cannot be driven has to be destroyed
  // before returning.
  if (!controller || !controller->physics()) {
    log().write("TrafficSpawner: prefab " + prefab.name + " has no CarController; not used");
    runtime().destroy(*copy);
    return false;
  }
  controller->abs = true;
  controller->tractionControl = true;
  controller->stabilityControl = true;
  controller->steeringAssist = false;
  controller->tractionAssist = false;
  controller->semiAutomatic = false;

  // The last argument differs between cars of one spawner: multiplying by an odd constant keeps
  // different ids different in 64 bits, and the seed is mixed into the upper half.
  auto state = std::make_shared<TrafficCarState>(
      *graph_, id, lane, s,
      (static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) << 32) ^
          static_cast<std::uint64_t>(id) * 0x9E3779B97F4A7C15ull);
  state->speedShare = random_.range(minSpeedShare, maxSpeedShare);
  state->halfLength = controller->physics()->params().chassisHalfExtents.z;
  state->body = controller->physics();
  controller->setDriver(std::make_unique<LaneDriver>(state));
  auto& marker = runtime().addComponent<TrafficCar>(*copy);
  marker.state = state;
  marker.spawner = ComponentRef<TrafficSpawner>(this);
  // Joined only after every check has passed, so a rejected copy never reaches the flow or
  // carCount.
  flow_->add(state);
  entries_.push_back({id, copy->handle(), ComponentRef<CarController>(controller), state});
  return true;
}

void TrafficCar::onCollision(const Collision& contact) {
  TrafficSpawner* s = spawner.get();
  if (!s || !state || !contact.other) return;
  if (contact.other == s->playerCar()) {
    // While stunned, the car is kept in physics by switchPhysics. hitTime is on the same clock
    // that plan receives.
    state->stunned = true;
    state->lost = false;
    state->hitTime = runtime().time();
  } else if (contact.other->getComponent<TrafficCar>()) {
    s->noteTrafficContact();
  }
}

void registerTrafficComponents(ComponentRegistry& r) {
  r.add<TrafficLanes>("TrafficLanes")
      .field("lanes", "an array of lanes {name, points, speedLimit, next, junction, weight}",
             [](TrafficLanes& c, const nlohmann::json& j,
                BuildContext&) -> std::optional<std::string> {
               // A parse error returns before setLanes is called, leaving the component's lanes as
               // they were; setLanes can still report an error of its own.
               std::vector<LaneDesc> lanes;
               if (auto e = parseLanes(j, lanes)) return e;
               return c.setLanes(std::move(lanes));
             });
  r.add<TrafficSpawner>("TrafficSpawner")
      .field("count", &TrafficSpawner::count)
      .field("cars", &TrafficSpawner::cars)
      .field("seed", &TrafficSpawner::seed)
      .field("minSpawnDistance", &TrafficSpawner::minSpawnDistance)
      .field("sightDistance", &TrafficSpawner::sightDistance)
      .field("spawnDistance", &TrafficSpawner::spawnDistance)
      .field("removeDistance", &TrafficSpawner::removeDistance)
      .field("removeBehindDistance", &TrafficSpawner::removeBehindDistance)
      .field("spawnGap", &TrafficSpawner::spawnGap)
      .field("minSpeedShare", &TrafficSpawner::minSpeedShare)
      .field("maxSpeedShare", &TrafficSpawner::maxSpeedShare)
      .field("stopSeconds", &TrafficSpawner::stopSeconds)
      .field("physicsDistance", &TrafficSpawner::physicsDistance);
  r.add<TrafficCar>("TrafficCar");
}

}  // namespace qb
