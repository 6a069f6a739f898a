#pragma once

namespace qb {

class ScriptVerbs;

// The script line that picks a colour on a visible colour picker, as a player's pick would:
//   pick Canvas/Palette/Picker ff7f00
// (six hex digits: a '#' would start a comment).
void addPickerVerbs(ScriptVerbs& verbs);

}  // namespace qb
