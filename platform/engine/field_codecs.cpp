/*
 * Turns JSON values into fields and words the error when a value does not fit. The number readers
 * check the range before narrowing, and the colour reader builds on them. Bindings are checked for
 * shape at once, but their target object is looked up in a callback left with the build context. A
 * prefab patch is parsed on reading and becomes a variant of a base prefab only when applyTo is
 * called.
 */
#include "platform/engine/field_codecs.hpp"

#include <charconv>
#include <cstdio>

#include "platform/engine/component_registry.hpp"
#include "platform/engine/field_rules.hpp"
#include "platform/engine/scene_desc.hpp"

namespace qb {

namespace {

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

bool isHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

// Words the range for messages, leaving out an infinite end: strictlyBetween(0, 180) gives "above
// 0 and below 180", between(0, 1) gives "from 0 to 1" and atLeast(1) gives "at least 1".
std::string rules::Range::text() const {
  const bool hasLo = lo > -std::numeric_limits<double>::infinity();
  const bool hasHi = hi < std::numeric_limits<double>::infinity();
  std::string low = (openLo ? "above " : "at least ") + number(lo);
  std::string high = (openHi ? "below " : "at most ") + number(hi);
  if (hasLo && hasHi) {
    if (!openLo && !openHi) return "from " + number(lo) + " to " + number(hi);
    return low + " and " + high;
  }
  if (hasLo) return low;
  if (hasHi) return high;
  return "any number";
}

std::string briefJson(const nlohmann::json& j) {
  constexpr std::size_t kLimit = 40;
  if (j.is_array())
    return j.empty() ? "an empty array" : "an array of " + std::to_string(j.size()) + " values";
  if (j.is_object()) return "an object";
  // The replace handler matters here: with the default one, dump throws on invalid UTF-8, and
  // quoting a bad value would raise an exception instead of giving a message.
  std::string s = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (s.size() > kLimit) s = s.substr(0, kLimit) + "...";
  return s;
}

CodecResult readWholeNumber(const nlohmann::json& j, long long lo, long long hi, long long& out) {
  const std::string range = " from " + std::to_string(lo) + " to " + std::to_string(hi);
  // Unsigned values come first because is_number_integer is true for them too, and one above the
  // long long range would wrap in the branch below. For an int field, 3000000000 stops here
  // against 2147483647, while -5 goes on to the signed branch. A value written as 2.0 is a float
  // and fails both.
  if (j.is_number_unsigned()) {
    const auto v = j.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(hi))
      return "expected a whole number" + range + ", got " + briefJson(j);
    out = static_cast<long long>(v);
    return std::nullopt;
  }
  if (j.is_number_integer()) {
    const auto v = j.get<long long>();
    if (v < lo || v > hi) return "expected a whole number" + range + ", got " + briefJson(j);
    out = v;
    return std::nullopt;
  }
  return "expected a whole number, got " + briefJson(j);
}

CodecResult readFloat(const nlohmann::json& j, float& out) {
  if (!j.is_number()) return "expected a number, got " + briefJson(j);
  const double v = j.get<double>();
  // Must come before the cast, since converting a double outside float's range is undefined. 1e39
  // is a valid double but is refused here.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
    return "expected a number within a float's range (about 3.4e38), got " + briefJson(j);
  out = static_cast<float>(v);
  return std::nullopt;
}

// `out` needs room for maxCount values. Elements past the array's size keep what the caller put
// there, and on an error the earlier elements are already written, so callers pass a local array.
CodecResult readFloats(const nlohmann::json& j, float* out, std::size_t minCount,
                       std::size_t maxCount) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
    return "expected an array of " + std::to_string(minCount) +
           (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers";
  for (std::size_t i = 0; i < j.size(); ++i)
    if (auto e = readFloat(j[i], out[i])) return "element " + std::to_string(i) + ": " + *e;
  return std::nullopt;
}

CodecResult FieldCodec<Color>::read(const nlohmann::json& j, Color& out, BuildContext&) {
  if (j.is_string()) {
    // Exactly "#rrggbb" or "#rrggbbaa": no sign, no "0x", no spaces.
    const std::string& s = j.get_ref<const std::string&>();
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
    for (std::size_t i = 1; ok && i < s.size(); ++i) ok = isHex(s[i]);
    if (!ok) return "expected " + expected() + ", got " + briefJson(j);
    std::uint32_t v = 0;
    std::from_chars(s.data() + 1, s.data() + s.size(), v, 16);
    // Six digits carry no alpha, so they move up one byte and get an opaque one. "#ff8000" becomes
    // 0xff8000ff: red 1, green 128/255 or about 0.5, blue 0, alpha 1.
    if (s.size() == 7) v = (v << 8) | 0xff;
    out = {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
           (v & 0xff) / 255.0f};
    return std::nullopt;
  }
  // Starts at 1 so that a three-number colour is opaque.
  float v[4] = {1, 1, 1, 1};
  if (readFloats(j, v, 3, 4)) return "expected " + expected() + ", got " + briefJson(j);
  for (std::size_t i = 0; i < j.size(); ++i)
    if (!(v[i] >= 0 && v[i] <= 1))
      return "expected " + expected() + ": element " + std::to_string(i) + " is " + briefJson(j[i]);
  out = {v[0], v[1], v[2], v[3]};
  return std::nullopt;
}

CodecResult FieldCodec<OperationBinding>::read(const nlohmann::json& j, OperationBinding& out,
                                               BuildContext& ctx) {
  // Null leaves the field as it was, whereas null for a PrefabPatch clears it.
  if (j.is_null()) return std::nullopt;
  // The contains checks must precede the lookups: operator[] on a const JSON object needs the key
  // to exist.
  if (!j.is_object() || !j.contains("target") || !j.contains("component") || !j.contains("op") ||
      !j["target"].is_string() || !j["component"].is_string() || !j["op"].is_string())
    return "expected " + expected();
  for (auto& [k, v] : j.items())
    if (k != "target" && k != "component" && k != "op" && k != "arg")
      return "unknown key '" + k + "' in binding";
  OpArg arg;
  if (j.contains("arg")) {
    const auto& a = j["arg"];
    if (a.is_string()) {
      arg = OpArg::of(a.get<std::string>());
    } else if (a.is_number_integer()) {
      long long n = 0;
      if (auto e = readWholeNumber(a, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max(), n))
        return "binding arg: " + *e;
      arg = OpArg::of(static_cast<int>(n));
    } else {
      return "binding arg must be a string or a whole number";
    }
  }
  std::string typeName = j["component"].get<std::string>();
  std::string opName = j["op"].get<std::string>();
  out.arg = arg;
  // The lambda writes through a reference to `out`, so the field must stay at the same address
  // until it runs. The names are captured by value because the locals end with this call. Target,
  // type and operation are set together, after both lookups succeed, so a failed lookup leaves all
  // three untouched.
  ctx.deferReference(j["target"].get<std::string>(),
                     [&out, typeName, opName](GameObject& target) -> CodecResult {
                       Component* c = target.getComponentByType(typeName);
                       if (!c) return "object '" + target.path() + "' has no component " + typeName;
                       const OperationInfo* op = c->type().findOperation(opName);
                       if (!op) return typeName + " has no operation '" + opName + "'";
                       out.target = target.handle();
                       out.type = &c->type();
                       out.operation = op;
                       return std::nullopt;
                     });
  return std::nullopt;
}

CodecResult FieldCodec<PrefabPatch>::read(const nlohmann::json& j, PrefabPatch& out,
                                          BuildContext& ctx) {
  if (j.is_null()) {
    out = {};
    return std::nullopt;
  }
  if (!j.is_object()) return "expected " + expected();
  std::string error;
  auto desc = ctx.parsePatch(j, error);
  if (!desc) return error;
  out.desc = std::move(desc);
  out.file = ctx.file();
  return std::nullopt;
}

// Builds a prefab whose root is the patch, or an empty description without one, on top of `base`.
// The root points at `base` without owning it, so `base` must outlive the variant.
PrefabDesc PrefabPatch::applyTo(const PrefabDesc& base) const {
  PrefabDesc variant;
  variant.name = base.name;
  variant.file = desc ? file : base.file;
  variant.root = desc ? cloneDesc(*desc) : std::make_unique<ObjectDesc>();
  variant.root->prefab = &base;
  // The root takes the base root's name, replacing any name the patch gave.
  variant.root->name = base.root->name;
  variant.root->hasName = true;
  return variant;
}

}  // namespace qb
