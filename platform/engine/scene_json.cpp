#include "platform/engine/scene_json.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace qb {

namespace {

// Messages quote at most this much of a token or key (a bad file may hold a megabyte string).
constexpr std::size_t kQuoteLimit = 80;

std::string clipped(std::string_view s) {
  if (s.size() <= kQuoteLimit) return std::string(s);
  return std::string(s.substr(0, kQuoteLimit)) + "...";
}

// A pass over the file's tokens before the document is built. It keeps the chain of open
// arrays and objects, so a fault can be told by the object description it lies in.
class Checker {
 public:
  using json = nlohmann::json;

  Checker(std::string_view text, std::size_t maxDepth) : text_(text), maxDepth_(maxDepth) {}

  const std::string& error() const { return error_; }
  // Where the fault lies: "object 'Panel/Gauge': field 'Probe.id': ", or "".
  std::string where() const;

  bool null() { return value(); }
  bool boolean(bool) { return value(); }
  bool number_integer(json::number_integer_t) { return value(); }
  bool number_unsigned(json::number_unsigned_t) { return value(); }
  bool number_float(json::number_float_t, const json::string_t&) { return value(); }
  bool binary(json::binary_t&) { return value(); }
  bool string(json::string_t& s) {
    if (!stack_.empty()) {
      Frame& f = stack_.back();
      if (f.isObject && f.role == Role::Object && f.key == "name") f.name = s;
      if (f.isObject && f.role == Role::Component && f.key == "type") f.name = s;
    }
    return value();
  }
  bool start_object(std::size_t) { return open(true); }
  bool start_array(std::size_t) { return open(false); }
  bool key(json::string_t& k) {
    Frame& f = stack_.back();
    if (!f.keys.insert(k).second) return fail("duplicate key '" + clipped(k) + "'");
    f.key = k;
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    // "[json.exception.parse_error.101] parse error at line 3, column 17: syntax error ..."
    std::string what = e.what();
    if (auto p = what.find("] "); p != std::string::npos) what.erase(0, p + 2);
    if (what.rfind("parse error", 0) == 0)
      if (auto p = what.find(": "); p != std::string::npos) what.erase(0, p + 2);
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < position && i < text_.size(); ++i) {
      if (text_[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    return fail("invalid JSON at line " + std::to_string(line) + ", column " +
                std::to_string(column) + ": " + clipped(what));
  }

 private:
  enum class Role { Object, Component, Other };
  struct Frame {
    bool isObject = false;
    Role role = Role::Other;
    std::string key;   // the key whose value is being read (objects)
    std::string name;  // an object's "name", a component's "type"
    std::set<std::string, std::less<>> keys;
  };

  bool open(bool isObject) {
    if (stack_.size() >= maxDepth_)
      return fail("values nested deeper than " + std::to_string(maxDepth_) + " levels");
    Frame f;
    f.isObject = isObject;
    if (isObject) f.role = roleOfNewObject();
    stack_.push_back(std::move(f));
    return true;
  }
  bool close() {
    stack_.pop_back();
    return value();
  }
  bool value() { return true; }
  bool fail(std::string what) {
    error_ = where() + what;
    return false;
  }
  // The root of a prefab file, an element of "objects" or "children": an object description;
  // an element of "components": a component.
  Role roleOfNewObject() const {
    if (stack_.empty()) return Role::Object;
    const Frame& parent = stack_.back();
    if (parent.isObject || stack_.size() < 2) return Role::Other;
    const Frame& owner = stack_[stack_.size() - 2];
    if (!owner.isObject) return Role::Other;
    if (owner.key == "components" && owner.role == Role::Object) return Role::Component;
    if (owner.key == "children" && owner.role == Role::Object) return Role::Object;
    if (owner.key == "objects" && stack_.size() == 2) return Role::Object;
    return Role::Other;
  }

  std::string_view text_;
  std::size_t maxDepth_;
  std::vector<Frame> stack_;
  std::string error_;
};

std::string Checker::where() const {
  std::vector<std::string> names;
  std::string field;
  for (std::size_t i = 0; i < stack_.size(); ++i) {
    const Frame& f = stack_[i];
    if (f.role == Role::Object) {
      // The root of a scene file is no object description and has no name.
      if (i == 0 && f.name.empty()) continue;
      names.push_back(f.name.empty() ? std::string("?") : clipped(f.name));
      field = f.key == "components" || f.key == "children" ? "" : f.key;
    } else if (f.role == Role::Component) {
      field = (f.name.empty() ? std::string("?") : clipped(f.name)) + (f.key.empty() ? "" : ".") +
              clipped(f.key);
    }
  }
  // A deep chain is named by its first and last few objects.
  constexpr std::size_t kEnds = 3;
  std::string path;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names.size() > 2 * kEnds + 1 && i >= kEnds && i + kEnds < names.size()) {
      if (i == kEnds) path += "/...";
      continue;
    }
    path += (path.empty() ? "" : "/") + names[i];
  }
  std::string out;
  if (!path.empty()) out += "object '" + path + "': ";
  if (!field.empty()) out += "field '" + clipped(field) + "': ";
  return out;
}

}  // namespace

std::string oneLineMessage(std::string_view text, std::size_t limit) {
  std::string out;
  out.reserve(std::min(text.size(), limit) + 8);
  for (char c : text) {
    if (out.size() >= limit) {
      out += "...";
      break;
    }
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (u < 0x20 || u == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

bool parseSceneJson(std::string_view text, const std::string& file, const JsonReadLimits& limits,
                    nlohmann::json& out, std::string& error) {
  if (text.size() > limits.maxBytes) {
    error = file + ": larger than " + std::to_string(limits.maxBytes >> 20) + " MiB";
    return false;
  }
  Checker checker(text, limits.maxDepth);
  if (!nlohmann::json::sax_parse(text, &checker)) {
    error = file + ": " + (checker.error().empty() ? "invalid JSON" : checker.error());
    return false;
  }
  try {
    out = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    error = file + ": invalid JSON: " + clipped(e.what());
    return false;
  }
  return true;
}

bool readSceneJson(const std::filesystem::path& file, const JsonReadLimits& limits,
                   nlohmann::json& out, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    error = file.string() + ": is a folder, not a file";
    return false;
  }
  if (auto size = std::filesystem::file_size(file, ec); !ec && size > limits.maxBytes) {
    error = file.string() + ": larger than " + std::to_string(limits.maxBytes >> 20) + " MiB";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return parseSceneJson(ss.view(), file.string(), limits, out, error);
}

}  // namespace qb
