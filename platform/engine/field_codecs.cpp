#include "platform/engine/field_codecs.hpp"

#include <cstdlib>

#include "platform/engine/component_registry.hpp"

namespace qb {

CodecResult readFloats(const nlohmann::json& j, float* out, std::size_t minCount,
                       std::size_t maxCount) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
    return "expected an array of " + std::to_string(minCount) +
           (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers";
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return "element " + std::to_string(i) + " is not a number";
    out[i] = j[i].get<float>();
  }
  return std::nullopt;
}

CodecResult FieldCodec<Color>::read(const nlohmann::json& j, Color& out, BuildContext&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return "expected " + expected();
    char* end = nullptr;
    unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
    if (*end != '\0') return "expected " + expected();
    if (s.size() == 7) v = (v << 8) | 0xff;
    out = {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
           (v & 0xff) / 255.0f};
    return std::nullopt;
  }
  float v[4] = {1, 1, 1, 1};
  if (auto e = readFloats(j, v, 3, 4)) return "expected " + expected();
  out = {v[0], v[1], v[2], v[3]};
  return std::nullopt;
}

CodecResult FieldCodec<OperationBinding>::read(const nlohmann::json& j, OperationBinding& out,
                                               BuildContext& ctx) {
  if (j.is_null()) return std::nullopt;
  if (!j.is_object() || !j.contains("target") || !j.contains("component") || !j.contains("op") ||
      !j["target"].is_string() || !j["component"].is_string() || !j["op"].is_string())
    return "expected " + expected();
  for (auto& [k, v] : j.items())
    if (k != "target" && k != "component" && k != "op" && k != "arg")
      return "unknown key '" + k + "' in binding";
  OpArg arg;
  if (j.contains("arg")) {
    const auto& a = j["arg"];
    if (a.is_string())
      arg = OpArg::of(a.get<std::string>());
    else if (a.is_number_integer())
      arg = OpArg::of(a.get<int>());
    else
      return "binding arg must be a string or a whole number";
  }
  std::string typeName = j["component"].get<std::string>();
  std::string opName = j["op"].get<std::string>();
  out.arg = arg;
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

}  // namespace qb
