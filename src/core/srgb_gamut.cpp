// Gamut mapping by chroma at fixed lightness and hue (see srgb_gamut.h).
#include "srgb_gamut.h"

#include <algorithm>

// No fused multiply-adds: the bytes must not depend on the compiler or the
// machine. clang (Emscripten too) takes this pragma; g++ has none, and the
// build turns contraction off for it (CMakeLists.txt).
#ifdef __clang__
#pragma clang fp contract(off)
#endif

namespace {

bool channel_inside(double value)
{
    return value >= -GAMUT_TOLERANCE && value <= 1.0 + GAMUT_TOLERANCE;
}

oklab_color scaled_chroma(const oklab_color& color, double factor)
{
    return {color.lightness, color.a * factor, color.b * factor};
}

bool inside(const linear_rgb& color)
{
    return channel_inside(color.red) && channel_inside(color.green) && channel_inside(color.blue);
}

// gamut_mapped's color, and in `linear` its linear channels.
oklab_color mapped(const oklab_color& color, linear_rgb& linear)
{
    const oklab_color clamped{std::clamp(color.lightness, 0.0, 1.0), color.a, color.b};
    if (clamped.a == 0.0 && clamped.b == 0.0) {
        // A gray: its three channels one value, not three sums that may
        // differ in their last bits and so round apart.
        const double gray = clamped.lightness * clamped.lightness * clamped.lightness;
        linear = {gray, gray, gray};
        return clamped;
    }
    linear = linear_from_oklab(clamped);
    if (inside(linear)) {
        return clamped;
    }
    // A gray (factor 0) of lightness 0..1 is inside; the color (factor 1)
    // is not. 40 halvings leave the edge within 2^-40 of the chroma.
    double inside_factor = 0.0;
    double outside_factor = 1.0;
    for (int step = 0; step < 40; ++step) {
        const double middle = (inside_factor + outside_factor) / 2.0;
        if (inside(linear_from_oklab(scaled_chroma(clamped, middle)))) {
            inside_factor = middle;
        } else {
            outside_factor = middle;
        }
    }
    const oklab_color edge = scaled_chroma(clamped, inside_factor);
    linear = linear_from_oklab(edge);
    return edge;
}

}  // namespace

bool in_srgb_gamut(const linear_rgb& color)
{
    return inside(color);
}

oklab_color gamut_mapped(const oklab_color& color)
{
    linear_rgb linear{};
    return mapped(color, linear);
}

rgb_color rgb_from_oklab(const oklab_color& color)
{
    linear_rgb linear{};
    mapped(color, linear);
    return {srgb8_from_linear(linear.red), srgb8_from_linear(linear.green), srgb8_from_linear(linear.blue)};
}
