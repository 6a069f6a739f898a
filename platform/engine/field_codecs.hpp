/*
 * Maps each C++ field type to a codec, chosen at compile time by TypeBuilder::field; a type
 * without a specialisation does not compile. Plain values are converted and stored during read.
 * References to scene objects are checked for shape, then finished by a callback holding the
 * field's address, so success from read does not yet mean the object was found. Vectors apply the
 * element codec to each entry, which lets them nest.
 */
#pragma once

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/engine/build_context.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/op_binding.hpp"
#include "platform/engine/prefab.hpp"

namespace qb {

// How a scene-file value becomes a field of a given C++ type. `read` returns an error text when
// the JSON value has the wrong shape.
template <class M, class Enable = void>
struct FieldCodec;

using CodecResult = std::optional<std::string>;

// A short quote of a value for messages ("-5", "\"#0x1234\"", "an empty array").
std::string briefJson(const nlohmann::json& j);
// Reads a whole number that fits `lo`..`hi`; what a message says when it does not.
CodecResult readWholeNumber(const nlohmann::json& j, long long lo, long long hi, long long& out);
// Reads a number a float holds (finite, within about 3.4e38).
CodecResult readFloat(const nlohmann::json& j, float& out);

template <>
struct FieldCodec<bool> {
  static std::string expected() { return "true or false"; }
  static CodecResult read(const nlohmann::json& j, bool& out, BuildContext&) {
    if (!j.is_boolean()) return "expected " + expected();
    out = j.get<bool>();
    return std::nullopt;
  }
};

template <>
struct FieldCodec<int> {
  static std::string expected() { return "a whole number"; }
  static CodecResult read(const nlohmann::json& j, int& out, BuildContext&) {
    long long v = 0;
    // Reads into a long long so that the range check sees the full value before narrowing:
    // 2147483648 gives an error instead of wrapping to a negative int.
    if (auto e =
            readWholeNumber(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v))
      return e;
    out = static_cast<int>(v);
    return std::nullopt;
  }
};

template <>
struct FieldCodec<float> {
  static std::string expected() { return "a number"; }
  static CodecResult read(const nlohmann::json& j, float& out, BuildContext&) {
    return readFloat(j, out);
  }
};

template <>
struct FieldCodec<std::string> {
  static std::string expected() { return "a string"; }
  static CodecResult read(const nlohmann::json& j, std::string& out, BuildContext&) {
    if (!j.is_string()) return "expected " + expected() + ", got " + briefJson(j);
    out = j.get<std::string>();
    return std::nullopt;
  }
};

CodecResult readFloats(const nlohmann::json& j, float* out, std::size_t minCount,
                       std::size_t maxCount);

template <>
struct FieldCodec<Vec3> {
  static std::string expected() { return "an array of 3 numbers"; }
  static CodecResult read(const nlohmann::json& j, Vec3& out, BuildContext&) {
    // A local array takes the partial results, so [1, 2, "x"] reports element 2 and leaves the
    // field unchanged.
    float v[3];
    if (auto e = readFloats(j, v, 3, 3)) return e;
    out = {v[0], v[1], v[2]};
    return std::nullopt;
  }
};

template <>
struct FieldCodec<Vec2> {
  static std::string expected() { return "an array of 2 numbers"; }
  static CodecResult read(const nlohmann::json& j, Vec2& out, BuildContext&) {
    float v[2];
    if (auto e = readFloats(j, v, 2, 2)) return e;
    out = {v[0], v[1]};
    return std::nullopt;
  }
};

template <>
struct FieldCodec<Color> {
  static std::string expected() { return "an array of 3 or 4 numbers from 0 to 1, or \"#rrggbb\""; }
  static CodecResult read(const nlohmann::json& j, Color& out, BuildContext&);
};

// Null is accepted and keeps the field's current value. For a path, the field changes only when
// the callback gets its object, so code running before that still sees the old handle. The
// component owning the field must stay alive and in place until then.
template <>
struct FieldCodec<ObjectRef> {
  static std::string expected() { return "an object path"; }
  static CodecResult read(const nlohmann::json& j, ObjectRef& out, BuildContext& ctx) {
    if (j.is_null()) return std::nullopt;
    if (!j.is_string()) return "expected " + expected();
    ctx.deferReference(j.get<std::string>(), [&out](GameObject& target) -> CodecResult {
      out = target.handle();
      return std::nullopt;
    });
    return std::nullopt;
  }
};

// Works like the ObjectRef codec but also needs a component of type T on the target. That check
// sits in the callback because the object is available only there; a missing component is reported
// from the callback, not from read, and leaves the field unchanged.
template <class T>
struct FieldCodec<ComponentRef<T>> {
  static std::string expected() { return "an object path"; }
  static CodecResult read(const nlohmann::json& j, ComponentRef<T>& out, BuildContext& ctx) {
    if (j.is_null()) return std::nullopt;
    if (!j.is_string()) return "expected " + expected();
    ctx.deferReference(j.get<std::string>(), [&out](GameObject& target) -> CodecResult {
      T* c = target.getComponent<T>();
      if (!c) return "object '" + target.path() + "' has no component of the needed type";
      out = ComponentRef<T>(c);
      return std::nullopt;
    });
    return std::nullopt;
  }
};

template <>
struct FieldCodec<PrefabPatch> {
  static std::string expected() {
    return "{\"components\": [...], \"overrides\": [...], \"children\": [...], \"hide\": [...]}";
  }
  static CodecResult read(const nlohmann::json& j, PrefabPatch& out, BuildContext& ctx);
};

// Unlike object references, the prefab is looked up at once, so an unknown name fails in read
// itself with the context's error text. The field keeps the name and a plain pointer to the
// description, which must live as long as the reference is used. Null is not accepted here.
template <>
struct FieldCodec<PrefabRef> {
  static std::string expected() { return "a prefab name"; }
  static CodecResult read(const nlohmann::json& j, PrefabRef& out, BuildContext& ctx) {
    if (!j.is_string()) return "expected " + expected();
    std::string error;
    const PrefabDesc* desc = ctx.prefab(j.get<std::string>(), error);
    if (!desc) return error;
    out = PrefabRef{j.get<std::string>(), desc};
    return std::nullopt;
  }
};

template <>
struct FieldCodec<OperationBinding> {
  static std::string expected() {
    return "{\"target\": object path, \"component\": type, \"op\": name, \"arg\": optional}";
  }
  static CodecResult read(const nlohmann::json& j, OperationBinding& out, BuildContext& ctx);
};

// Replaces the whole list, including defaults set by the component. Error texts gain one prefix
// per level: a bad second number in the first Vec3 reads "element 0: element 1: expected a number,
// got ...".
template <class M>
struct FieldCodec<std::vector<M>> {
  static std::string expected() { return "an array, each " + FieldCodec<M>::expected(); }
  static CodecResult read(const nlohmann::json& j, std::vector<M>& out, BuildContext& ctx) {
    if (!j.is_array()) return "expected " + expected();
    // Sized first so deferred references keep pointing at stable elements.
    out.clear();
    // Each entry starts as a default value, so a null in a list of object references stays an
    // unset reference and keeps its position. The list must not grow or shrink until the deferred
    // callbacks have run, since they hold the addresses of these entries.
    out.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i)
      if (auto e = FieldCodec<M>::read(j[i], out[i], ctx))
        return "element " + std::to_string(i) + ": " + *e;
    return std::nullopt;
  }
};

}  // namespace qb
