#pragma once

#include <vector>

namespace qb {

class LaneGraph;

// Who may enter a junction's connectors. A car asks for its connector before the stop line; the
// connector is granted when it conflicts with no connector held by another car and with none
// asked for earlier by a car still waiting (first come, first served). A waiting car waits only
// on holders and on earlier askers, so the waits can never form a cycle. A car lets go when it
// has left the connector or leaves the road.
class JunctionGrants {
 public:
  explicit JunctionGrants(const LaneGraph& graph) : graph_(graph) {}

  // True when `car` holds `connector` (now or already).
  bool request(int car, int connector);
  // Holds without asking (a car that could not stop before the line is in the junction anyway).
  void take(int car, int connector);
  void release(int car, int connector);
  // Everything the car holds or asked for.
  void releaseAll(int car);
  bool holds(int car, int connector) const;
  // Ends a round of asking (a frame): a car that did not ask again for what it waited for has
  // gone another way and waits for it no longer.
  void endRound();
  int heldCount() const { return static_cast<int>(held_.size()); }

 private:
  struct Entry {
    int car;
    int connector;
    bool asked = true;  // asked for in the current round
  };
  bool conflicts(const Entry& e, int connector) const;

  const LaneGraph& graph_;
  std::vector<Entry> held_;
  std::vector<Entry> waiting_;  // in the order asked
};

}  // namespace qb
