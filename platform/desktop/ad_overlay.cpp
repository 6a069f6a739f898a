/*
 * Draws a full-window panel over the game while a rewarded video plays, and passes its button
 * presses back to the video object. It holds no state: each frame reads the playback afresh, so
 * the panel goes away once playing turns false.
 */
#include "platform/desktop/ad_overlay.hpp"

#include <imgui.h>

#include <cmath>
#include <cstdio>

#include "platform/ads/rewarded_video.hpp"
#include "platform/engine/runtime.hpp"

namespace qb {

bool adOverlayShown(Runtime& runtime) {
  // Uses find, so merely asking does not create the video object.
  auto* video = runtime.services().find<RewardedVideo>();
  return video && video->playback().playing;
}

void drawAdOverlay(Runtime& runtime, float windowWidth, float windowHeight) {
  auto* video = runtime.services().find<RewardedVideo>();
  if (!video) return;
  const AdPlayback p = video->playback();
  if (!p.playing) return;

  // These settings apply to the next Begin, so they must come before it.
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(windowWidth, windowHeight));
  ImGui::SetNextWindowBgAlpha(0.96f);
  ImGui::SetNextWindowFocus();
  const ImGuiWindowFlags flags =
      ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings;
  if (ImGui::Begin("##advert", nullptr, flags)) {
    char line[64];
    // Rounds up, so 0.3 seconds left still reads 1 and the countdown never shows 0.
    if (p.secondsLeft > 0)
      std::snprintf(line, sizeof line, "Reward in %d s",
                    static_cast<int>(std::ceil(p.secondsLeft)));
    else
      std::snprintf(line, sizeof line, "Reward earned");
    const char* title = "Advert";
    const float mid = windowWidth * 0.5f;
    ImGui::SetCursorPos(ImVec2(mid - ImGui::CalcTextSize(title).x * 0.5f, windowHeight * 0.4f));
    ImGui::TextUnformatted(title);
    ImGui::SetCursorPos(ImVec2(mid - ImGui::CalcTextSize(line).x * 0.5f, windowHeight * 0.4f + 32));
    ImGui::TextUnformatted(line);

    constexpr float kButtonW = 120, kButtonH = 40, kMargin = 16;  // window pixels
    ImGui::SetCursorPos(ImVec2(windowWidth - kButtonW - kMargin, kMargin));
    // The button is not even drawn until closing is allowed.
    if (p.canClose && ImGui::Button("Close", ImVec2(kButtonW, kButtonH))) video->close();
    ImGui::SetCursorPos(ImVec2(mid - kButtonW, windowHeight * 0.4f + 80));
    if (ImGui::Button("Visit advertiser", ImVec2(2 * kButtonW, kButtonH)))
      video->leaveApplication();
  }
  // ImGui needs End after every Begin, even one that returned false.
  ImGui::End();
}

}  // namespace qb
