/*
 * Draws a save failure message on ImGui's foreground list, above the windows, in a box sized to
 * its text.
 */
#include "platform/desktop/save_notice.hpp"

#include <imgui.h>

namespace qb {

void drawSaveNotice(const std::string& problem, float windowWidth) {
  if (problem.empty()) return;
  const std::string text = "Cannot save: " + problem;
  constexpr float kMargin = 12, kPad = 8;  // window pixels
  const ImVec2 size = ImGui::CalcTextSize(text.c_str());
  // Anchored right, growing leftwards: text 200 wide in an 800 window spans x 572 to 788.
  const ImVec2 min(windowWidth - size.x - 2 * kPad - kMargin, kMargin);
  const ImVec2 max(windowWidth - kMargin, kMargin + size.y + 2 * kPad);
  ImDrawList* draw = ImGui::GetForegroundDrawList();
  draw->AddRectFilled(min, max, IM_COL32(120, 20, 20, 220), 4);
  draw->AddText(ImVec2(min.x + kPad, min.y + kPad), IM_COL32(255, 255, 255, 255), text.c_str());
}

}  // namespace qb
