#pragma once

// A test suite that shares one loopback promotion server: started before the suite's first test,
// stopped after its last, and every test fails at once when it did not start.

#include <gtest/gtest.h>

#include "tests/http/loopback_server.hpp"

namespace qb::test {

class LoopbackSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server = new LoopbackServer(); }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(server->running()) << "the loopback server did not start"; }
  inline static LoopbackServer* server = nullptr;
};

}  // namespace qb::test
