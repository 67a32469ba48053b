// Bringing an Oklab color into the sRGB gamut, and so to 8-bit sRGB: a color
// outside it keeps its lightness (clamped to 0..1) and its hue, and loses
// only as much chroma as it must: the interval of chroma is halved 40 times,
// which finds the gamut's edge to within 2^-40 of the color's own chroma. No
// channel is ever clipped: the color that is rounded lies in the gamut
// already, to within GAMUT_TOLERANCE, so rounding to 8 bits moves each
// channel by at most half a step.
#pragma once

#include "oklab.h"
#include "palette.h"

// How far past 0 or 1 a linear channel may lie and still count as inside:
// above the error of the conversions there and back (the published matrices
// have ten decimals: up to 1.3e-7 over all 8-bit colors), far below the
// smallest half step of 8-bit sRGB (1.5e-4, at black), so that every 8-bit
// color is inside.
inline constexpr double GAMUT_TOLERANCE = 1e-6;

// True when every linear channel is within 0..1, give or take GAMUT_TOLERANCE.
bool in_srgb_gamut(const linear_rgb& color);

// `color` with its lightness clamped to 0..1 and, when it is still outside
// the gamut, its a and b scaled down together (the same hue) to the largest
// chroma inside, to within 2^-40 of the chroma it had.
oklab_color gamut_mapped(const oklab_color& color);

// The 8-bit sRGB color of `color`, brought into the gamut first: each channel
// as srgb8_from_linear rounds it. A color whose a and b are both 0 is a
// gray, its three channels equal: each is L^3 (the matrices' rows sum to 1).
rgb_color rgb_from_oklab(const oklab_color& color);
