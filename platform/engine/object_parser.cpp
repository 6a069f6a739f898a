/*
 * Turns the JSON of scene objects into ObjectDesc trees, checking structure, names and limits on
 * the way. Both parse functions run Parser::object, which reads name and prefab first, then the
 * other keys, and calls itself for children. The first problem stops the parse: the helper that
 * finds it writes the shared error string, and callers pass the null or false upward without
 * touching the message. Component and override field values stay as JSON; only their names are
 * checked against the registry.
 */
#include "platform/engine/object_parser.hpp"

#include <set>

#include "platform/engine/component_registry.hpp"
#include "platform/engine/field_rules.hpp"
#include "platform/engine/prefab.hpp"
#include "platform/engine/scene_library.hpp"

namespace qb {

namespace {

using nlohmann::json;

// Positions and scales beyond this many metres lose the float precision physics needs.
constexpr double kMaxCoordinate = 1e6;

// An Object must end up with a name, its own or its prefab's. A Patch may hold neither name nor
// prefab, but takes overrides and hide as an instance does.
enum class Kind { Object, Patch };

// Returns a message on failure and nothing on success; out is written only when all three numbers
// have passed.
std::optional<std::string> readVec(const json& j, Vec3& out, const rules::Range& range) {
  float v[3];
  if (auto e = readFloats(j, v, 3, 3)) return e;
  for (int i = 0; i < 3; ++i)
    if (!range.holds(v[i]))
      return "element " + std::to_string(i) + " is " + briefJson(j[i]) + "; expected numbers " +
             range.text();
  out = {v[0], v[1], v[2]};
  return std::nullopt;
}

// A path of child names below an object: "Body", "Wheel_FL/Rim".
bool isChildPath(const std::string& p) {
  // "/Body", "Body/" and "Body//Rim" each contain an empty name, which checkName allows for no
  // object.
  if (p.empty() || p.front() == '/' || p.back() == '/') return false;
  return p.find("//") == std::string::npos;
}

// The slash separates names in child paths, so an object with one in its name could not be
// addressed.
std::optional<std::string> checkName(const std::string& name) {
  if (name.empty()) return "an object name cannot be empty";
  if (name.find('/') != std::string::npos) return "an object name cannot hold '/'";
  return std::nullopt;
}

// The scene's own rules on names, given what the object is (its tag and components, with its
// prefab's).
std::optional<std::string> checkNameRules(const ObjectDesc& desc, const ObjectParse& parse) {
  if (!parse.nameRules || parse.nameRules->empty()) return std::nullopt;
  // Null for an object without a prefab; the tag choice and the component loop below both allow
  // for that.
  const ObjectDesc* base = desc.prefab ? desc.prefab->root.get() : nullptr;
  NamedObject facts{desc.name, "Untagged", {}};
  // The object's own tag wins over the one on the prefab's root, and "Untagged" remains when
  // neither sets one.
  if (desc.props.tag)
    facts.tag = *desc.props.tag;
  else if (base && base->props.tag)
    facts.tag = *base->props.tag;
  // Gathers the object's own components first, then those of the prefab root. Components on
  // children or named in overrides are not included.
  for (const ObjectDesc* d : {&desc, base})
    if (d)
      for (const ComponentDesc& c : d->components)
        if (c.type) facts.components.push_back(c.type->name);
  // The first rule that objects decides the message; later rules are not asked.
  for (const auto& rule : *parse.nameRules)
    if (auto e = rule(facts)) return e;
  return std::nullopt;
}

class Parser {
 public:
  // Keeps references to both arguments, so they must outlive the parser. The entry points use it
  // as a temporary within one call.
  Parser(const ObjectParse& parse, std::string& error) : parse_(parse), error_(error) {}

  std::unique_ptr<ObjectDesc> object(const json& j, const std::string& parentPath, int depth,
                                     Kind kind);

 private:
  // Sets the error for the object at `path`; returns null for `return fail(...)`.
  std::nullptr_t fail(const std::string& path, const std::string& field, const std::string& what) {
    // With where "town.json", path "Car/Body" and field "tag", the message begins "town.json:
    // object 'Car/Body': field 'tag': ". An empty path prints as "?", and an empty field leaves
    // its part out.
    error_ = parse_.where + ": object '" + (path.empty() ? "?" : path) + "'" +
             (field.empty() ? "" : ": field '" + field + "'") + ": " + what;
    return nullptr;
  }
  // The same as fail, for the readers that return bool.
  bool failed(const std::string& path, const std::string& field, const std::string& what) {
    fail(path, field, what);
    return false;
  }
  // Reads tag, active, position, rotation or scale; false if `key` is none of them.
  bool prop(const std::string& key, const json& v, ObjectProps& props, std::string& what);
  bool components(const json& v, std::vector<ComponentDesc>& out, const std::string& path);
  bool overrides(const json& v, ObjectDesc& desc, const std::string& path);
  bool hidden(const json& v, ObjectDesc& desc, const std::string& path);

  const ObjectParse& parse_;
  std::string& error_;
};

// There are two separate results: the return value says whether the key belongs here, and a
// non-empty what says its value was wrong. A bad value still returns true, so callers must pass an
// empty what and test it afterwards.
bool Parser::prop(const std::string& key, const json& v, ObjectProps& props, std::string& what) {
  const rules::Range coordinate = rules::between(-kMaxCoordinate, kMaxCoordinate);
  Vec3 vec;
  if (key == "tag") {
    if (v.is_string())
      props.tag = v.get<std::string>();
    else
      what = "expected a string";
  } else if (key == "active") {
    if (v.is_boolean())
      props.active = v.get<bool>();
    else
      what = "expected true or false";
  } else if (key == "position") {
    if (auto e = readVec(v, vec, coordinate))
      what = *e;
    else
      props.position = vec;
  } else if (key == "rotation") {
    // The angles are checked as written, in degrees, and then stored as a quaternion.
    if (auto e = readVec(v, vec, coordinate))
      what = *e + " (Euler angles in degrees)";
    else
      props.rotation = Quat::fromEulerDegrees(vec);
  } else if (key == "scale") {
    if (auto e = readVec(v, vec, {0, kMaxCoordinate, true, false}))
      what = *e;
    else
      props.scale = vec;
  } else {
    return false;
  }
  return true;
}

bool Parser::components(const json& v, std::vector<ComponentDesc>& out, const std::string& path) {
  if (!v.is_array()) return failed(path, "components", "expected an array");
  for (auto& c : v) {
    // The type must be known to be a string before get_ref below, which throws on any other JSON
    // type.
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      return failed(path, "components", "each component needs a \"type\"");
    const std::string& typeName = c["type"].get_ref<const std::string&>();
    const ComponentType* type = parse_.registry.find(typeName);
    if (!type) return failed(path, "components", "unknown component type '" + typeName + "'");
    ComponentDesc cs;
    // The description keeps the registry's pointer, so the component type must stay alive as long
    // as the description is used.
    cs.type = type;
    for (auto& [fk, fv] : c.items()) {
      if (fk == "type") continue;
      // A misspelt field is caught here, with its component in the message; its value is copied
      // unchecked.
      if (!type->findField(fk))
        return failed(path, typeName + "." + fk, "unknown field of " + typeName);
      cs.fields[fk] = fv;
    }
    // The same type may appear more than once; each entry is added in file order.
    out.push_back(std::move(cs));
  }
  return true;
}

// "overrides": [{"child": "Body", "type": "MeshRenderer", "color": "#c0392b"},
//               {"child": "Wheel_FR/Rim", "position": [0, 0.52, 0]}]
bool Parser::overrides(const json& v, ObjectDesc& desc, const std::string& path) {
  if (!v.is_array()) return failed(path, "overrides", "expected an array");
  for (auto& o : v) {
    if (!o.is_object()) return failed(path, "overrides", "each override is an object");
    OverrideDesc od;
    if (o.contains("child")) {
      if (!o["child"].is_string() || !isChildPath(o["child"].get<std::string>()))
        return failed(path, "overrides", "\"child\" is a path of child names (\"Body/Rim\")");
      od.child = o["child"].get<std::string>();
    }
    // Prefix for the field in messages: child "Body", type "MeshRenderer" and key "color" are
    // reported as "Body/MeshRenderer.color". Without a child it is empty.
    const std::string at = od.child.empty() ? "" : od.child + "/";
    // The presence of "type" decides how the remaining keys are read: as fields of that component,
    // or as properties of the object itself.
    if (o.contains("type")) {
      if (!o["type"].is_string()) return failed(path, "overrides", "\"type\" names a component");
      const std::string& typeName = o["type"].get_ref<const std::string&>();
      od.type = parse_.registry.find(typeName);
      if (!od.type) return failed(path, "overrides", "unknown component type '" + typeName + "'");
      for (auto& [k, fv] : o.items()) {
        if (k == "child" || k == "type") continue;
        if (!od.type->findField(k))
          return failed(path, at + typeName + "." + k, "unknown field of " + typeName);
        od.fields[k] = fv;
      }
      // Reached when the entry held nothing beyond "child" and "type".
      if (od.fields.empty())
        return failed(path, at + typeName, "an override sets at least one field");
    } else {
      bool any = false;
      for (auto& [k, pv] : o.items()) {
        if (k == "child") continue;
        // Fresh for each key, because prop leaves it alone when the value is good.
        std::string what;
        if (!prop(k, pv, od.props, what))
          return failed(path, at + k,
                        "an override without \"type\" sets tag, active, position, rotation or "
                        "scale");
        if (!what.empty()) return failed(path, at + k, what);
        any = true;
      }
      // Catches {"child": "Body"} alone, as well as an empty entry.
      if (!any) return failed(path, "overrides", "an override that changes nothing");
    }
    desc.overrides.push_back(std::move(od));
  }
  return true;
}

bool Parser::hidden(const json& v, ObjectDesc& desc, const std::string& path) {
  if (!v.is_array()) return failed(path, "hide", "expected an array of child paths");
  std::set<std::string, std::less<>> seen;
  for (auto& h : v) {
    if (!h.is_string() || !isChildPath(h.get<std::string>()))
      return failed(path, "hide", "expected an array of child paths");
    // Only identical paths count as repeated; "Body" and "Body/Rim" may both be listed.
    if (!seen.insert(h.get<std::string>()).second)
      return failed(path, "hide", "'" + h.get<std::string>() + "' is hidden twice");
    desc.hidden.push_back(h.get<std::string>());
  }
  return true;
}

// Parses one object and, through "children", everything below it. The path grows with each name so
// that messages show the full place. Any failure returns null and drops the partly filled
// description along with the children already read.
std::unique_ptr<ObjectDesc> Parser::object(const json& j, const std::string& parentPath, int depth,
                                           Kind kind) {
  auto desc = std::make_unique<ObjectDesc>();
  std::string path = parentPath;
  // Checked before anything else, so the recursion is bounded whatever the file holds. With
  // maxDepth 3, depths 0 to 3 pass and depth 4 fails.
  if (depth > parse_.limits.maxDepth)
    return fail(path, "children",
                "objects nested deeper than " + std::to_string(parse_.limits.maxDepth) + " levels");
  if (!j.is_object()) return fail(path, "", "expected an object description");
  if (kind == Kind::Patch && (j.contains("name") || j.contains("prefab")))
    return fail(path, j.contains("name") ? "name" : "prefab",
                "changes for a prefab chosen later take no name and no prefab");
  // Read ahead of the loop over the keys, because the path in every later message, including those
  // of children, needs the name.
  if (j.contains("name")) {
    if (!j["name"].is_string()) return fail(path, "name", "expected a string");
    desc->name = j["name"].get<std::string>();
    desc->hasName = true;
    // Set before the name is checked, so that the message shows the offending name.
    path = parentPath.empty() ? desc->name : parentPath + "/" + desc->name;
    if (auto e = checkName(desc->name)) return fail(path, "name", *e);
  }
  // Each object is counted before its children are read, and the counter belongs to the caller, so
  // it can add up over several calls. With maxObjects 100, the 101st fails.
  if (parse_.described && ++*parse_.described > parse_.limits.maxObjects)
    return fail(path, "",
                "the file describes more than " + std::to_string(parse_.limits.maxObjects) +
                    " objects, the most one load may build");
  if (j.contains("prefab")) {
    if (!j["prefab"].is_string()) return fail(path, "prefab", "expected a prefab name");
    if (!parse_.prefabs) return fail(path, "prefab", "prefabs are not available here");
    std::string perr;
    desc->prefab = parse_.prefabs->prefab(j["prefab"].get<std::string>(), perr, depth);
    if (!desc->prefab) return fail(path, "prefab", perr);
    // An unnamed instance takes the name of the prefab's root. hasName stays false, which keeps
    // the borrowed name distinguishable from a written one.
    if (!desc->hasName) {
      desc->name = desc->prefab->root->name;
      path = parentPath.empty() ? desc->name : parentPath + "/" + desc->name;
    }
  } else if (!desc->hasName && kind == Kind::Object) {
    return fail(path, "name", "missing");
  }
  // True for the two cases that have a prefab underneath, known now or chosen later; only these
  // accept "overrides" and "hide".
  const bool instance = desc->prefab || kind == Kind::Patch;
  for (auto& [key, v] : j.items()) {
    // Both were handled above and would otherwise fall through to the unknown key error.
    if (key == "name" || key == "prefab") continue;
    std::string what;
    if (prop(key, v, desc->props, what)) {
      if (!what.empty()) return fail(path, key, what);
    } else if (key == "components") {
      // The helper has already set the error, so null is returned without another message.
      if (!components(v, desc->components, path)) return nullptr;
    } else if (key == "children") {
      if (!v.is_array()) return fail(path, key, "expected an array");
      for (auto& c : v) {
        // Children are parsed as full objects even inside a patch, so each needs a name or a
        // prefab.
        auto child = object(c, path, depth + 1, Kind::Object);
        if (!child) return nullptr;
        desc->children.push_back(std::move(child));
      }
      // Lookup by child name returns the first match, so a second child of the same name would be
      // out of reach. Only the children listed here are compared, not those inside the prefab.
      if (!checkSiblingNames(desc->children, parse_.where, path, error_)) return nullptr;
    } else if (key == "overrides" && instance) {
      if (!overrides(v, *desc, path)) return nullptr;
    } else if (key == "hide" && instance) {
      if (!hidden(v, *desc, path)) return nullptr;
    } else if (key == "overrides" || key == "hide") {
      return fail(path, key, "only an instance of a prefab takes \"" + key + "\"");
    } else {
      return fail(path, key, "unknown key");
    }
  }
  // Runs last because the rules look at the tag, components and prefab read above. A patch is
  // skipped, having no name to judge.
  if (kind == Kind::Object)
    if (auto e = checkNameRules(*desc, parse_)) return fail(path, "name", *e);
  return desc;
}

}  // namespace

std::unique_ptr<ObjectDesc> parseObjectDesc(const json& j, const ObjectParse& parse,
                                            const std::string& parentPath, int depth,
                                            std::string& error) {
  return Parser(parse, error).object(j, parentPath, depth, Kind::Object);
}

std::unique_ptr<ObjectDesc> parsePatchDesc(const json& j, const ObjectParse& parse,
                                           const std::string& objectPath, std::string& error) {
  // A patch has no name of its own, so objectPath is used unchanged in messages; its depth is
  // counted from 0.
  return Parser(parse, error).object(j, objectPath, 0, Kind::Patch);
}

bool checkSiblingNames(const std::vector<std::unique_ptr<ObjectDesc>>& objects,
                       const std::string& where, const std::string& parentPath,
                       std::string& error) {
  // The views point into the descriptions' own names, which do not change during the call.
  std::set<std::string_view> names;
  for (const auto& o : objects)
    if (!names.insert(o->name).second) {
      error = where + ": object '" + (parentPath.empty() ? o->name : parentPath + "/" + o->name) +
              "': field 'name': two objects side by side are named '" + o->name + "'";
      return false;
    }
  return true;
}

// Children are owned through unique_ptr and so are cloned one by one, recursively, while the
// prefab pointer is copied and both descriptions refer to the same prefab. Members are copied by
// hand: one added to ObjectDesc keeps its default in the copy until it is listed here.
std::unique_ptr<ObjectDesc> cloneDesc(const ObjectDesc& desc) {
  auto copy = std::make_unique<ObjectDesc>();
  copy->name = desc.name;
  copy->hasName = desc.hasName;
  copy->props = desc.props;
  copy->components = desc.components;
  for (const auto& c : desc.children) copy->children.push_back(cloneDesc(*c));
  copy->prefab = desc.prefab;
  copy->overrides = desc.overrides;
  copy->hidden = desc.hidden;
  return copy;
}

}  // namespace qb
