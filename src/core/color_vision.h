// What a dichromat sees of a color, and a color's lightness alone: the views
// of a palette that players with protanopia, deuteranopia or tritanopia see,
// and the gray that shows a color's value.
//
// The model works in the LMS space of the cone excitations, from linear sRGB:
//
//   linear sRGB --(IEC 61966-2-1, D65)--> CIE XYZ --(Smith & Pokorny 1975)--> LMS
//
//   X = 0.4124 R + 0.3576 G + 0.1805 B      L =  0.15514 X + 0.54312 Y - 0.03286 Z
//   Y = 0.2126 R + 0.7152 G + 0.0722 B      M = -0.15514 X + 0.45684 Y + 0.03286 Z
//   Z = 0.0193 R + 0.1192 G + 0.9505 B      S =  0.00801 Z
//
// the cone fundamentals that Viénot, Brettel and Mollon (1999) and Brettel,
// Viénot and Mollon (1997) use. A dichromat lacks one kind of cone, and sees
// each color as the color that it cannot tell from on a surface of LMS
// through the neutral axis (the LMS of white, R = G = B = 1) and the
// spectral colors such observers see as normal observers do; the color is
// moved along the missing cone's axis onto that surface, the other two
// excitations kept. The spectral anchors are the LMS of the CIE 1931 2°
// observer's color-matching functions at their wavelength (x̄, ȳ, z̄: 485 nm
// 0.05795, 0.1693, 0.6162; 575 nm 0.8425, 0.9154, 0.0018; 660 nm 0.1649,
// 0.061, 0).
//
// - protan (no L cones) and deutan (no M cones), Viénot, Brettel and Mollon
//   (1999): one plane, through the neutral axis and the 575 nm anchor; the
//   color's L (or M) is replaced by the one that puts it on the plane.
// - tritan (no S cones), Brettel, Viénot and Mollon (1997): two half-planes
//   bounded by the neutral axis, one through the 485 nm anchor and one
//   through the 660 nm anchor. A color is moved along S onto the half-plane
//   on its side of the plane through the neutral axis and the S axis (the
//   sign of L * Mw - M * Lw for white's Lw, Mw): the half-plane it meets,
//   so the two views meet along the neutral axis and no color lands on the
//   other half-plane's extension.
// - value: the gray of the color's Oklab lightness (oklab.h), linear
//   L * L * L, as a value study shows a palette.
//
// The matrices from linear sRGB to LMS and back, and the planes' normals
// (cross products of white's and the anchors' LMS), are worked out here
// from the constants above, with +, -, * and / alone and no fused
// multiply-add (as oklab.h), so that g++, clang and Emscripten give the
// same bits. The result is clamped to linear 0..1 per channel. A neutral
// color (red, green and blue equal) is every viewer's own, and is given
// back exactly, without the rounding the matrices would add.
#pragma once

#include "oklab.h"
#include "palette.h"

#include <optional>
#include <string_view>

enum class vision {
    protan,
    deutan,
    tritan,
    value,
};

// "protan", "deutan", "tritan" or "value".
std::string_view vision_name(vision view);

// The view of that name; none for any other word.
std::optional<vision> vision_named(std::string_view name);

// `color` as `view` sees it, each channel 0 to 1.
linear_rgb seen_linear(const linear_rgb& color, vision view);

// The same for an 8-bit sRGB color, rounded to 8 bits as oklab.h rounds.
rgb_color seen_color(const rgb_color& color, vision view);
