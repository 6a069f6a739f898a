#pragma once

// The lane graph of a scene, as a component on one of its objects. In the scene file:
//
//   {"name": "Lanes", "components": [{"type": "TrafficLanes", "lanes": [
//     {"name": "Main-N1", "points": [[1.75, 0, 0], [1.75, 0, 96]], "speedLimit": 50,
//      "next": ["J1-N-N", "J1-N-E", "J1-N-W"]},
//     {"name": "J1-N-E", "junction": "J1", "speedLimit": 25,
//      "points": [[1.75, 0, 96], [3, 0, 100], [8, 0, 101.75]], "next": ["East-E1"]},
//     ...]}]}
//
// Each lane is one-way: a car drives its centre line from the first point to the last (world
// metres, y the road's height). `speedLimit` is in km/h (50 unless given); traffic keeps a speed
// of its own a little under it. `next` lists the lanes a car may take at the lane's end, each
// starting within 1 m of where this one ends; every lane needs at least one (a dead end needs a
// turning lane back). Turns and crossings are short connector lanes with a `junction` name: a car
// waits at the end of its lane until the junction grants its connector, and connectors of one
// junction where two cars could touch are never granted together (so a merge of two lanes is a
// junction too). `weight` (1 unless given) makes a lane more or less
// likely among its siblings. A street of two-way traffic is two lanes, one each way, about
// 3.5 m apart. A wrong graph fails the scene load with the file, the object, the field and the
// lane named. tools/make_lanes.py writes the lanes (streets and every connector of every
// crossing) from a short map of crossings and the streets between them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/traffic/lane_graph.hpp"

namespace qb {

class ComponentRegistry;

class TrafficLanes : public Component {
 public:
  // The lanes as given (scene data, or set from code); the graph built from them.
  const std::vector<LaneDesc>& descs() const { return descs_; }
  // Shared: spawners keep the graph their cars drive on until they have let go of it.
  std::shared_ptr<const LaneGraph> graph() const { return graph_; }
  // Replaces the lanes; an error text (and the old lanes kept) when they do not make a graph.
  std::optional<std::string> setLanes(std::vector<LaneDesc> lanes);

  void onEnable() override;
  void onDisable() override;

 private:
  std::vector<LaneDesc> descs_;
  std::shared_ptr<const LaneGraph> graph_;
};

// Reads a "lanes" array of a scene file; an error text names the lane and what is wrong.
std::optional<std::string> parseLanes(const nlohmann::json& j, std::vector<LaneDesc>& out);

// The runtime's traffic service: the lane graph in force (the shown TrafficLanes of the scene)
// and whether a scene is being unloaded (its objects then go without the traffic's help).
class TrafficNetwork final : public FrameHook {
 public:
  explicit TrafficNetwork(Runtime& runtime);
  ~TrafficNetwork() override;
  TrafficLanes* lanes() const { return lanes_.get(); }
  std::shared_ptr<const LaneGraph> graph() const;
  void set(TrafficLanes& lanes) { lanes_ = ComponentRef<TrafficLanes>(&lanes); }
  void clear(TrafficLanes& lanes);
  bool unloading() const { return unloading_; }

  void beforeUpdate(float) override { unloading_ = false; }
  void onSceneUnload() override { unloading_ = true; }

 private:
  Runtime& runtime_;
  ComponentRef<TrafficLanes> lanes_;
  bool unloading_ = false;
};

TrafficNetwork& trafficNetwork(Runtime& runtime);

}  // namespace qb
