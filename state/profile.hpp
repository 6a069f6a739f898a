#pragma once

namespace qb {

class Store;

// Creates the first-run profile on a fresh (or wiped) store; on later garage loads runs the
// one-time move of car ownership between catalogue slots. Does nothing once both are done.
void createOrMigrateProfile(Store& store, int startingMoney);

}  // namespace qb
