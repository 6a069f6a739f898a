/*
 * Writes store entries as JSON lines and reads them back. On reading, the text is cut into lines,
 * a SAX reader gathers each line's top-level fields with float tokens left as text, and the fields
 * are then checked and converted by their declared kind. A helper that fails returns nothing and
 * fills in an error string; the outer loop puts the line number in front and drops the entries
 * read so far. Kinds are compared with variant indexes as plain numbers, so StoreKind and
 * StoreValue must keep the same order.
 */
#include "platform/store/store_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qb {

namespace {

using Json = nlohmann::json;

// With the replace handler dump does not throw on invalid UTF-8, as it would by default, so raw
// input can be quoted in error messages.
std::string jsonQuoted(std::string_view s) {
  // Invalid UTF-8 cannot be written as JSON; such bytes come out as U+FFFD.
  return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// User text quoted in an error, cut to a readable length.
std::string shown(std::string_view s) {
  constexpr std::size_t kShown = 60;
  if (s.size() <= kShown) return jsonQuoted(s);
  // The cut counts bytes and may split a multi-byte character; jsonQuoted then replaces the broken
  // tail. A 100-byte name shows its first 60 bytes followed by "... (100 bytes)".
  return jsonQuoted(s.substr(0, kShown)) + "... (" + std::to_string(s.size()) + " bytes)";
}

std::string shownToken(const std::string& token) {
  return token.size() <= 60 ? token : token.substr(0, 60) + "...";
}

std::string floatText(float f) {
  // JSON has no number for NaN or the infinities, so they go out with quotes, in the spellings
  // floatValue accepts.
  if (std::isnan(f)) return "\"nan\"";
  if (std::isinf(f)) return f > 0 ? "\"inf\"" : "\"-inf\"";
  // "-0" would read back as the integer 0.
  if (f == 0.0f && std::signbit(f)) return "-0.0";
  char text[32];
  // Without a precision, to_chars gives the shortest text that reads back as the same float, which
  // fits easily in 32 characters, so no error check is needed. 1000.0f becomes 1000, which the
  // reader sees as an unsigned integer; floatValue takes that too.
  const auto result = std::to_chars(text, text + sizeof text, f);
  return std::string(text, result.ptr);
}

// One field of a line's top-level object. Numbers keep their token so floats parse exactly.
struct Field {
  // kOther keeps null, booleans, objects and arrays present as fields, so that a value of the
  // wrong type is not reported as a missing field.
  enum class Type { kOther, kInt, kUnsigned, kFloat, kString } type = Type::kOther;
  std::string name;
  // The parser delivers integers with a minus sign here and the others to u; those too large for
  // 64 bits arrive as floats.
  std::int64_t i = 0;
  std::uint64_t u = 0;
  std::string text;  // string value, or the number token of a float
};

// Collects the fields of a flat JSON object; nested values are recorded as kOther.
class LineReader final : public nlohmann::json_sax<Json> {
 public:
  bool null() override { return add(Field{}); }
  bool boolean(bool) override { return add(Field{}); }
  bool number_integer(number_integer_t v) override {
    Field f;
    f.type = Field::Type::kInt;
    f.i = v;
    return add(std::move(f));
  }
  bool number_unsigned(number_unsigned_t v) override {
    Field f;
    f.type = Field::Type::kUnsigned;
    f.u = v;
    return add(std::move(f));
  }
  // The parser's double is ignored: rounding to double and then to float can give a different
  // float than rounding the token once.
  bool number_float(number_float_t, const string_t& token) override {
    Field f;
    f.type = Field::Type::kFloat;
    f.text = token;
    return add(std::move(f));
  }
  bool string(string_t& s) override {
    Field f;
    f.type = Field::Type::kString;
    f.text = s;
    return add(std::move(f));
  }
  bool binary(binary_t&) override { return add(Field{}); }
  bool start_object(std::size_t) override { return open(true); }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(false); }
  bool end_array() override { return close(); }
  bool key(string_t& k) override {
    if (depth_ == 1) key_ = k;
    return true;
  }
  // Returning false makes sax_parse return false as well, so a malformed line is reported without
  // an exception.
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception&) override {
    errorColumn = position;
    return false;
  }

  bool isObject = false;
  std::size_t errorColumn = 0;
  std::vector<Field> fields;

 private:
  // Values outside depth 1 are dropped. Elements of a top-level array do land in fields, but
  // isObject is then false and parseLine stops before looking at them.
  bool add(Field f) {
    if (depth_ == 1) {
      f.name = key_;
      fields.push_back(std::move(f));
    }
    return true;
  }
  bool open(bool object) {
    if (depth_ == 0) isObject = object;
    // A nested value is recorded before the depth grows, while it still counts as a field of the
    // outer object. In {"key":[1,2]} the bracket adds "key" as kOther, then 1 and 2 are met at
    // depth 2 and dropped.
    if (depth_ == 1) add(Field{});
    ++depth_;
    return true;
  }
  bool close() {
    --depth_;
    return true;
  }

  int depth_ = 0;
  std::string key_;
};

const char* kindName(StoreKind kind) {
  switch (kind) {
    case StoreKind::Int:
      return "an int";
    case StoreKind::Float:
      return "a float";
    case StoreKind::String:
      return "a string";
  }
  return "";
}

std::optional<StoreValue> intValue(const Field& v, std::string& error) {
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  switch (v.type) {
    case Field::Type::kInt:
      if (v.i >= lo && v.i <= hi) return static_cast<std::int32_t>(v.i);
      error = "int value " + std::to_string(v.i) + " is out of the 32-bit range";
      return std::nullopt;
    case Field::Type::kUnsigned:
      // The test comes before the cast: 2147483648 is refused here, where a cast could turn it
      // into a negative int.
      if (v.u <= static_cast<std::uint64_t>(hi)) return static_cast<std::int32_t>(v.u);
      error = "int value " + std::to_string(v.u) + " is out of the 32-bit range";
      return std::nullopt;
    case Field::Type::kFloat: {
      // A double holds every 32-bit integer exactly, so the comparisons and the cast lose nothing.
      // "3e0" gives 3, "2.5" is refused as not an integer and "1e10" as out of range.
      double d = 0;
      const char* end = v.text.data() + v.text.size();
      const auto result = std::from_chars(v.text.data(), end, d);
      const bool parsed = result.ec == std::errc() && result.ptr == end;
      if (parsed && std::isfinite(d) && d != std::trunc(d)) {
        error = "int value " + shownToken(v.text) + " is not an integer";
      } else if (parsed && d >= static_cast<double>(lo) && d <= static_cast<double>(hi)) {
        return static_cast<std::int32_t>(d);
      } else {
        error = "int value " + shownToken(v.text) + " is out of the 32-bit range";
      }
      return std::nullopt;
    }
    default:
      error = "value of kind int must be a number";
      return std::nullopt;
  }
}

std::optional<StoreValue> floatValue(const Field& v, std::string& error) {
  switch (v.type) {
    case Field::Type::kInt:
      // Large integers round to a nearby float: 16777217 has no float of its own.
      return static_cast<float>(v.i);
    case Field::Type::kUnsigned:
      return static_cast<float>(v.u);
    case Field::Type::kFloat: {
      float f = 0;
      const char* end = v.text.data() + v.text.size();
      // The token is read straight into a float. "1e39" is above the largest float, about 3.4e38,
      // so result.ec is set and the value is refused.
      const auto result = std::from_chars(v.text.data(), end, f);
      if (result.ec == std::errc() && result.ptr == end) return f;
      error = "float value " + shownToken(v.text) + " is out of range";
      return std::nullopt;
    }
    case Field::Type::kString:
      // The spelling must match exactly; another string, such as "NaN", falls through to the error
      // below.
      if (v.text == "nan") return std::numeric_limits<float>::quiet_NaN();
      if (v.text == "inf") return std::numeric_limits<float>::infinity();
      if (v.text == "-inf") return -std::numeric_limits<float>::infinity();
      [[fallthrough]];
    default:
      error = "value of kind float must be a number, \"nan\", \"inf\" or \"-inf\"";
      return std::nullopt;
  }
}

// Reads one non-blank line into key and value, or says what is wrong with it.
std::optional<std::pair<std::string, StoreValue>> parseLine(std::string_view line,
                                                            const KeyKinds& kinds,
                                                            std::string& error) {
  if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos) {
    error = "holds a NUL byte (at column " + std::to_string(nul + 1) + ")";
    return std::nullopt;
  }
  // Escapes make a line at most six times its decoded text: longer cannot be within the limits.
  if (line.size() > 6 * 2 * kMaxStoreTextBytes + 64) {
    error = "is longer than any key and value within the 1 MiB limits";
    return std::nullopt;
  }
  LineReader reader;
  // sax_parse is strict by default, so anything but white space after the object fails here too.
  if (!Json::sax_parse(line.begin(), line.end(), &reader)) {
    error = "not valid JSON (at column " + std::to_string(reader.errorColumn) + ")";
    return std::nullopt;
  }
  if (!reader.isObject) {
    error = "expected a JSON object";
    return std::nullopt;
  }
  // These point into reader.fields, which must not change after the parse or they would dangle.
  const Field* key = nullptr;
  const Field* kind = nullptr;
  const Field* value = nullptr;
  for (const Field& f : reader.fields) {
    // The slot is the address of the pointer for this name. The SAX parser passes repeated names
    // through, so a slot that is already filled is what reveals a duplicate.
    const Field** slot = f.name == "key"     ? &key
                         : f.name == "kind"  ? &kind
                         : f.name == "value" ? &value
                                             : nullptr;
    if (!slot) {
      error = "unexpected field " + shown(f.name);
      return std::nullopt;
    }
    if (*slot) {
      error = "field " + shown(f.name) + " appears twice";
      return std::nullopt;
    }
    *slot = &f;
  }
  for (const auto& [field, name] : {std::pair{key, "key"}, {kind, "kind"}, {value, "value"}}) {
    if (!field) {
      error = std::string("missing field \"") + name + "\"";
      return std::nullopt;
    }
  }
  if (key->type != Field::Type::kString) {
    error = "\"key\" must be a string";
    return std::nullopt;
  }
  if (kind->type != Field::Type::kString) {
    error = "\"kind\" must be a string";
    return std::nullopt;
  }
  if (key->text.size() > kMaxStoreTextBytes) {
    error = "the key is " + std::to_string(key->text.size()) + " bytes long; the limit is 1 MiB";
    return std::nullopt;
  }
  if (value->type == Field::Type::kString && value->text.size() > kMaxStoreTextBytes) {
    error =
        "the value is " + std::to_string(value->text.size()) + " bytes long; the limit is 1 MiB";
    return std::nullopt;
  }
  std::optional<StoreValue> v;
  if (kind->text == "int") {
    v = intValue(*value, error);
  } else if (kind->text == "float") {
    v = floatValue(*value, error);
  } else if (kind->text == "string") {
    if (value->type == Field::Type::kString) {
      v = value->text;
    } else {
      error = "value of kind string must be a string";
    }
  } else {
    error = "unknown kind " + shown(kind->text) + " (expected int, float or string)";
  }
  if (!v) return std::nullopt;
  // An empty std::function, the default argument, would throw when called.
  if (kinds) {
    const auto expected = kinds(key->text);
    // The index of the variant serves as the kind. If the key should hold a float (1) and the line
    // says int (0), the line is refused, even though floatValue would have accepted the same
    // number.
    if (expected && static_cast<std::size_t>(*expected) != v->index()) {
      error = "key " + shown(key->text) + " holds " + kindName(*expected) + " in the game, not " +
              kindName(static_cast<StoreKind>(v->index()));
      return std::nullopt;
    }
  }
  return std::pair{key->text, std::move(*v)};
}

}  // namespace

std::string dumpStoreText(const StoreEntries& entries) {
  std::string out;
  for (const auto& [key, value] : entries) {
    out += "{\"key\":";
    out += jsonQuoted(key);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      out += ",\"kind\":\"int\",\"value\":";
      out += std::to_string(*i);
    } else if (const auto* f = std::get_if<float>(&value)) {
      out += ",\"kind\":\"float\",\"value\":";
      out += floatText(*f);
    } else {
      out += ",\"kind\":\"string\",\"value\":";
      // A new alternative in StoreValue would end up in this branch, and std::get would throw.
      out += jsonQuoted(std::get<std::string>(value));
    }
    // Line breaks inside keys and strings are escaped, so a raw newline only ends an entry and
    // parseStoreText can split on it.
    out += "}\n";
  }
  return out;
}

StoreTextResult parseStoreText(std::string_view text, const KeyKinds& kinds) {
  StoreTextResult result;
  std::map<std::string, std::size_t, std::less<>> lineOfKey;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    // Blank lines are counted too, so the number in an error matches the line in the text.
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline is handled apart: npos + 1 wraps to 0, which would never
    // shorten the text and the loop would not end.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;

    std::string error;
    auto entry = parseLine(line, kinds, error);
    if (entry) {
      // emplace copies the key, so the move into entries can follow, and in the duplicate case the
      // entry is still whole for the message.
      const auto [it, fresh] = lineOfKey.emplace(entry->first, lineNumber);
      if (fresh) {
        result.entries.insert(std::move(*entry));
      } else {
        error =
            "key " + shown(entry->first) + " already appears on line " + std::to_string(it->second);
      }
    }
    // This relies on parseLine setting a message whenever it returns nothing; with an empty one
    // the bad line would be skipped silently.
    if (!error.empty()) {
      result.entries.clear();
      result.error = "line " + std::to_string(lineNumber) + ": " + error;
      return result;
    }
  }
  return result;
}

}  // namespace qb
