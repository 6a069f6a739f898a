#pragma once

#include <cstdint>
#include <string>

namespace qb {

// The one optional argument an operation bound from a scene or called by name can take.
enum class ArgKind : std::uint8_t { None, String, Int };

struct OpArg {
  ArgKind kind = ArgKind::None;
  std::string text;
  int number = 0;

  static OpArg none() { return {}; }
  static OpArg of(std::string s) { return {ArgKind::String, std::move(s), 0}; }
  static OpArg of(int n) { return {ArgKind::Int, {}, n}; }
};

const char* argKindName(ArgKind kind);

}  // namespace qb
