/*
 * Decides who may enter by comparing each request with two lists, the grants held and the requests
 * waiting. A request adds or renews a waiting entry, which moves to the held list once no
 * conflicting grant or earlier request of another car stands in its way. endRound belongs after
 * all requests of a round, because it drops the entries not renewed and clears the marks of the
 * rest.
 */
#include "platform/traffic/junction_grants.hpp"

#include <algorithm>

#include "platform/traffic/lane_graph.hpp"

namespace qb {

// Cars on the same connector follow one another, so they do not conflict.
bool JunctionGrants::conflicts(const Entry& e, int connector) const {
  return e.connector != connector && graph_.conflict(e.connector, connector);
}

bool JunctionGrants::request(int car, int connector) {
  if (holds(car, connector)) return true;
  auto mine = std::find_if(waiting_.begin(), waiting_.end(), [&](const Entry& e) {
    return e.car == car && e.connector == connector;
  });
  // insert may move the vector's contents, so the iterator it returns replaces the old one.
  if (mine == waiting_.end()) mine = waiting_.insert(waiting_.end(), {car, connector, true});
  mine->asked = true;
  for (const Entry& h : held_)
    if (h.car != car && conflicts(h, connector)) return false;
  // Only entries ahead of this one count. If car 1 waits and car 2 asks later for a conflicting
  // connector, car 2 waits even while nothing is held.
  for (auto it = waiting_.begin(); it != mine; ++it)
    if (it->car != car && conflicts(*it, connector)) return false;
  waiting_.erase(mine);
  held_.push_back({car, connector, true});
  return true;
}

void JunctionGrants::endRound() {
  waiting_.erase(
      std::remove_if(waiting_.begin(), waiting_.end(), [](const Entry& e) { return !e.asked; }),
      waiting_.end());
  for (Entry& e : waiting_) e.asked = false;
}

void JunctionGrants::take(int car, int connector) {
  waiting_.erase(
      std::remove_if(waiting_.begin(), waiting_.end(),
                     [&](const Entry& e) { return e.car == car && e.connector == connector; }),
      waiting_.end());
  // A second grant for the same pair would be counted twice by heldCount.
  if (!holds(car, connector)) held_.push_back({car, connector, true});
}

void JunctionGrants::release(int car, int connector) {
  auto match = [&](const Entry& e) { return e.car == car && e.connector == connector; };
  held_.erase(std::remove_if(held_.begin(), held_.end(), match), held_.end());
  waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(), match), waiting_.end());
}

void JunctionGrants::releaseAll(int car) {
  auto match = [&](const Entry& e) { return e.car == car; };
  held_.erase(std::remove_if(held_.begin(), held_.end(), match), held_.end());
  waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(), match), waiting_.end());
}

bool JunctionGrants::holds(int car, int connector) const {
  return std::any_of(held_.begin(), held_.end(),
                     [&](const Entry& e) { return e.car == car && e.connector == connector; });
}

}  // namespace qb
