#pragma once

namespace qb {

class ScriptVerbs;

// The script line that sets the player's culture, as a device's region setting would:
//   locale tr-TR     dates read and are written the Turkish way from the next frame on
void addLocaleVerbs(ScriptVerbs& verbs);

}  // namespace qb
