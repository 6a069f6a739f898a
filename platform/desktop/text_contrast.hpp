#pragma once

// Text that reads on any background: every label is drawn over an outline of the colour below,
// dark behind light text and light behind dark text, so its contrast does not hang on the sky or
// the picture behind it. Contrast is the WCAG ratio of relative luminances (1 to 21).

#include "platform/core/math.hpp"

namespace qb {

// Relative luminance of an sRGB colour (its alpha ignored), 0 to 1.
float relativeLuminance(Color c);
// (lighter + 0.05) / (darker + 0.05).
float contrastRatio(Color a, Color b);
// `top` blended over an opaque `below` by top's alpha.
Color over(Color top, Color below);
// The outline drawn around text of colour `text`.
Color outlineFor(Color text);

}  // namespace qb
