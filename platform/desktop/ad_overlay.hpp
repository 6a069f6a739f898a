#pragma once

namespace qb {

class Runtime;

// While a rewarded video plays, a full-screen panel over the game: the local network's
// "video" with its countdown to the reward, a close button and a button that follows the
// advert out of the game. Nothing while no video plays. Call between ImGui::NewFrame and
// ImGui::Render, after the game's widgets (so it lies over them and takes the clicks).
void drawAdOverlay(Runtime& runtime, float windowWidth, float windowHeight);

// A video plays and its overlay covers the game (the game's widgets get no pointer).
bool adOverlayShown(Runtime& runtime);

}  // namespace qb
