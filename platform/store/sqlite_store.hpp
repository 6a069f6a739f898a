#pragma once

#include <cstdint>

#include "platform/store/store.hpp"

namespace qb {

// Transactions the file store from Store::open has written since it opened (0 for any other
// store). Lets tests check that a write which changes nothing costs no database work.
std::uint64_t committedTransactions(const Store& store);

}  // namespace qb
