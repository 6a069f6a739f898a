#include "platform/desktop/text_contrast.hpp"

#include <algorithm>
#include <cmath>

namespace qb {

namespace {
float linear(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}
}  // namespace

float relativeLuminance(Color c) {
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float contrastRatio(Color a, Color b) {
  const float la = relativeLuminance(a), lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color over(Color top, Color below) {
  const float t = std::clamp(top.a, 0.0f, 1.0f);
  return {below.r + (top.r - below.r) * t, below.g + (top.g - below.g) * t,
          below.b + (top.b - below.b) * t, 1};
}

Color outlineFor(Color text) {
  // Mid luminance (0.18) is where black and white give the same contrast. Faded text keeps a
  // firmer outline, so what shows through it does not wash the edge out.
  const float alpha = std::min(1.0f, 2 * text.a);
  if (relativeLuminance(text) >= 0.18f) return {0.04f, 0.04f, 0.06f, alpha};
  return {1, 1, 1, alpha};
}

}  // namespace qb
