#include "garage/menu_script.hpp"

#include "platform/engine/runtime.hpp"

namespace qb {

void MenuScript::DriftMode() { runtime().loadScene("DriftArena"); }
void MenuScript::DriftMode2() { runtime().loadScene("DriftArena1"); }
void MenuScript::DriftMode3() { runtime().loadScene("DriftArena2"); }

}  // namespace qb
