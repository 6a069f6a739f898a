/*
 * Turns scene JSON into lane descriptions, builds the graph from them and publishes the component
 * that owns it through a runtime service. parseLanes() checks only the JSON's shape and types,
 * while setLanes() leaves the joins and other graph rules to LaneGraph::build(). Enabling a
 * component puts its lanes in force, and disabling it withdraws them.
 */
#include "platform/traffic/traffic_lanes.hpp"

#include <memory>
#include <nlohmann/json.hpp>

namespace qb {

std::optional<std::string> TrafficLanes::setLanes(std::vector<LaneDesc> lanes) {
  auto built = LaneGraph::build(lanes);
  if (auto* error = std::get_if<std::string>(&built)) return *error;
  // Reached only after a successful build, so a rejected set leaves both the descriptions and the
  // graph as they were.
  descs_ = std::move(lanes);
  // A new graph object replaces the pointer, so holders of the old one can go on reading it
  // unchanged.
  graph_ = std::make_shared<const LaneGraph>(std::move(std::get<LaneGraph>(built)));
  // Spawners drop the traffic of the old graph when they see a new one.
  if (live()) trafficNetwork(runtime()).set(*this);
  return std::nullopt;
}

void TrafficLanes::onEnable() { trafficNetwork(runtime()).set(*this); }
void TrafficLanes::onDisable() { trafficNetwork(runtime()).clear(*this); }

namespace {

std::optional<std::string> readPoint(const nlohmann::json& j, Vec3& out) {
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
    return "expected a point [x, y, z]";
  out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  return std::nullopt;
}

// Missing keys keep the LaneDesc defaults, and an unknown key is an error, so a misspelt field
// can't silently fall back to one.
std::optional<std::string> readLane(const nlohmann::json& j, LaneDesc& lane) {
  if (!j.is_object()) return std::string("expected an object");
  // The JSON library iterates keys alphabetically, so a bad "junction" is reported before "name"
  // has been read, and the message then has only the lane's index.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const nlohmann::json& v = it.value();
    if (k == "name" || k == "junction") {
      if (!v.is_string()) return "'" + k + "': expected a string";
      (k == "name" ? lane.name : lane.junction) = v.get<std::string>();
    } else if (k == "speedLimit" || k == "weight") {
      if (!v.is_number()) return "'" + k + "': expected a number";
      (k == "speedLimit" ? lane.speedLimit : lane.weight) = v.get<float>();
    } else if (k == "points") {
      if (!v.is_array()) return std::string("'points': expected an array of points [x, y, z]");
      lane.points.resize(v.size());
      for (std::size_t i = 0; i < v.size(); ++i)
        if (auto e = readPoint(v[i], lane.points[i]))
          return "'points' element " + std::to_string(i) + ": " + *e;
    } else if (k == "next") {
      if (!v.is_array()) return std::string("'next': expected an array of lane names");
      for (const auto& n : v) {
        if (!n.is_string()) return std::string("'next': expected an array of lane names");
        lane.next.push_back(n.get<std::string>());
      }
    } else {
      return "unknown key '" + k +
             "' (a lane has name, points, speedLimit, next, junction, weight)";
    }
  }
  return std::nullopt;
}

}  // namespace

// On an error, out is left partly filled, its old contents gone.
std::optional<std::string> parseLanes(const nlohmann::json& j, std::vector<LaneDesc>& out) {
  if (!j.is_array()) return std::string("expected an array of lanes");
  out.clear();
  out.resize(j.size());
  for (std::size_t i = 0; i < j.size(); ++i)
    if (auto e = readLane(j[i], out[i]))
      return "lane " + std::to_string(i) + (out[i].name.empty() ? "" : " '" + out[i].name + "'") +
             ": " + *e;
  return std::nullopt;
}

TrafficNetwork::TrafficNetwork(Runtime& runtime) : runtime_(runtime) { runtime_.addHook(this); }
TrafficNetwork::~TrafficNetwork() { runtime_.removeHook(this); }

std::shared_ptr<const LaneGraph> TrafficNetwork::graph() const {
  TrafficLanes* l = lanes_.get();
  return l ? l->graph() : nullptr;
}

// Another component may have been set since; disabling the earlier one must not withdraw the newer
// lanes.
void TrafficNetwork::clear(TrafficLanes& lanes) {
  if (lanes_.get() == &lanes) lanes_ = {};
}

// Created on first use and owned by the runtime's services, so later calls find the same instance.
TrafficNetwork& trafficNetwork(Runtime& runtime) {
  if (auto* n = runtime.services().find<TrafficNetwork>()) return *n;
  return runtime.services().provide(std::make_unique<TrafficNetwork>(runtime));
}

}  // namespace qb
