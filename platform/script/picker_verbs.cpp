#include "platform/script/picker_verbs.hpp"

#include "platform/engine/runtime.hpp"
#include "platform/script/script.hpp"
#include "platform/ui/widgets.hpp"

namespace qb {

namespace {

// Six hex digits without the '#', which starts a comment in a script.
std::optional<Color> pickedColor(const std::string& word) {
  if (word.size() != 6) return std::nullopt;
  return parseHexColorText("#" + word);
}

std::optional<std::string> checkPick(const std::vector<std::string>& a) {
  if (pickedColor(a.back())) return std::nullopt;
  return "pick takes a colour of six hex digits last (ff8000); got '" + a.back() + "'";
}

// The words before the colour are the path, which may contain spaces.
std::optional<std::string> runPick(Runtime& rt, const std::vector<std::string>& a) {
  std::string path = a[0];
  for (std::size_t i = 1; i + 1 < a.size(); ++i) path += " " + a[i];
  GameObject* o = rt.find(path);
  if (!o) return "no visible object '" + path + "'";
  auto* picker = o->getComponent<ColorPicker>();
  if (!picker || !picker->live()) return "'" + path + "' is not a live colour picker";
  picker->pick(*pickedColor(a.back()));
  return std::nullopt;
}

}  // namespace

void addPickerVerbs(ScriptVerbs& verbs) {
  verbs.add("pick", {"pick PATH RRGGBB    pick a colour on a visible colour picker, as six hex\n"
                     "                      digits without '#' (pick Canvas/Palette/Picker ff8000)",
                     2, 32, checkPick, runPick, nullptr});
}

}  // namespace qb
