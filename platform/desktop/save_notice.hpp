#pragma once

#include <string>

namespace qb {

// While saving fails, a small notice in the top-right corner of the window: "Cannot save: the
// save folder is full". Draws nothing when `problem` is empty. Call between ImGui::NewFrame and
// ImGui::Render.
void drawSaveNotice(const std::string& problem, float windowWidth);

}  // namespace qb
