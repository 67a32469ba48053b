// Oklab and OKLCH, the perceptual color space Björn Ottosson published in
// 2020, and their conversions from and to sRGB: 8-bit sRGB, linear sRGB
// (each channel 0 to 1) and CIE XYZ (D65).
//
//   8-bit sRGB --decode--> linear sRGB --M1--> LMS --cube root--> L'M'S' --M2--> Oklab (L, a, b)
//   Oklab (L, a, b) <--> OKLCH (L, C = |a, b|, h = angle of a, b in degrees)
//
// L is lightness, 0 (black) to 1 (white); a and b, and so C and h, the
// color's chroma and hue. Everything that leads to bytes (decoding, the cube
// root, powers, the sine and cosine of a hue shift, rounding to 8 bits) is
// done here with +, -, *, / alone, which IEEE 754 rounds exactly, so that
// g++, clang and Emscripten give the same bits: no result depends on a C
// library's cbrt, pow, sin or cos. (The files are built with contraction into
// fused multiply-adds off, for the same reason.) Only oklch_from_oklab, which
// is for showing a color's hue, uses the library's atan2.
#pragma once

#include "palette.h"

#include <cstdint>

struct linear_rgb {
    double red;
    double green;
    double blue;
};

struct xyz_color {
    double x;
    double y;
    double z;
};

struct oklab_color {
    double lightness;  // L
    double a;
    double b;
};

struct oklch_color {
    double lightness;  // L
    double chroma;     // C, 0 or more
    double hue;        // h, degrees: 0 up to 360
};

// An 8-bit sRGB channel as linear light, 0 to 1: the sRGB transfer function.
double linear_from_srgb8(std::uint8_t value);

// The 8-bit sRGB channel nearest to `linear` in the sRGB encoding, a value
// exactly halfway between two rounding up; below 0 gives 0, above 1 gives
// 255. It is exactly the inverse of linear_from_srgb8 on its 256 values.
std::uint8_t srgb8_from_linear(double linear);

linear_rgb linear_from_rgb(const rgb_color& color);

oklab_color oklab_from_linear(const linear_rgb& color);
linear_rgb linear_from_oklab(const oklab_color& color);

// CIE XYZ with D65 white (Y 1 for white) to Oklab, by Ottosson's own matrix.
oklab_color oklab_from_xyz(const xyz_color& color);

// The Oklab color of an 8-bit sRGB color. A gray (red, green and blue
// equal) has a and b exactly 0: by the published matrices it would keep a
// chroma of up to 3.7e-8 (b is their last row's sum, 0.0000000373, times L,
// give or take the last bits of the sums), noise far below the chroma of
// any other 8-bit color (0.00106 at least, #feffff's), that a chroma factor
// of a million would turn into yellow.
oklab_color oklab_from_rgb(const rgb_color& color);

// The polar form. The hue of a gray (a and b both 0) is 0.
oklch_color oklch_from_oklab(const oklab_color& color);
oklab_color oklab_from_oklch(const oklch_color& color);

// `color` with its hue turned by `degrees` (any finite number; positive from
// a towards b), its lightness and chroma unchanged.
oklab_color hue_turned(const oklab_color& color, double degrees);

// The cube root, to within an ulp or so, by Newton's method from the
// exponent's third: the same bits on every IEEE 754 machine.
double cube_root(double x);
