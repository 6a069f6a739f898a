#include "platform/script/picker_verbs.hpp"

#include "platform/engine/runtime.hpp"
#include "platform/script/script.hpp"
#include "platform/ui/widgets.hpp"

namespace qb {

namespace {

std::optional<std::string> checkPick(const std::vector<std::string>& a) {
  if (parseHexColorText(a.back())) return std::nullopt;
  return "pick takes a colour #rrggbb last; got '" + a.back() + "'";
}

// The words before the colour are the path, which may contain spaces.
std::optional<std::string> runPick(Runtime& rt, const std::vector<std::string>& a) {
  std::string path = a[0];
  for (std::size_t i = 1; i + 1 < a.size(); ++i) path += " " + a[i];
  GameObject* o = rt.find(path);
  if (!o) return "no visible object '" + path + "'";
  auto* picker = o->getComponent<ColorPicker>();
  if (!picker || !picker->live()) return "'" + path + "' is not a live colour picker";
  picker->pick(*parseHexColorText(a.back()));
  return std::nullopt;
}

}  // namespace

void addPickerVerbs(ScriptVerbs& verbs) {
  verbs.add("pick", {"pick PATH #rrggbb    pick a colour on a visible colour picker", 2, 32,
                     checkPick, runPick, nullptr});
}

}  // namespace qb
