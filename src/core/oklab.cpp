// Oklab and OKLCH conversions (see oklab.h). The matrices are Ottosson's, as
// he published them with the space.
#include "oklab.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>

// No fused multiply-adds: the bytes must not depend on the compiler or the
// machine. clang (Emscripten too) takes this pragma; g++ has none, and the
// build turns contraction off for it (CMakeLists.txt).
#ifdef __clang__
#pragma clang fp contract(off)
#endif

namespace {

constexpr int CHANNEL_VALUES = 256;

// x to the power 1/5, by Newton's method from 1, for x in (0, 1]: from above
// the steps only fall, so they stop where they no longer do.
double fifth_root(double x)
{
    double y = 1.0;
    for (int step = 0; step < 200; ++step) {
        const double y2 = y * y;
        const double next = (4.0 * y + x / (y2 * y2)) / 5.0;
        if (!(next < y)) {
            break;
        }
        y = next;
    }
    return y;
}

// The sRGB transfer function, encoded value (0 to 1) to linear light.
double decoded(double encoded)
{
    if (encoded <= 0.04045) {
        return encoded / 12.92;
    }
    const double x = (encoded + 0.055) / 1.055;
    const double root = fifth_root(x);
    return x * x * (root * root);  // x to the power 2.4 = 2 + 2/5
}

struct srgb_tables {
    std::array<double, CHANNEL_VALUES> linear{};                // each 8-bit value decoded
    std::array<double, CHANNEL_VALUES - 1> midpoints_linear{};  // value k + 1/2 decoded, k = 0..254
};

const srgb_tables& tables()
{
    static const srgb_tables made = [] {
        srgb_tables t;
        for (std::size_t k = 0; k < t.linear.size(); ++k) {
            t.linear[k] = decoded(static_cast<double>(k) / 255.0);
        }
        for (std::size_t k = 0; k < t.midpoints_linear.size(); ++k) {
            t.midpoints_linear[k] = decoded((static_cast<double>(k) + 0.5) / 255.0);
        }
        return t;
    }();
    return made;
}

struct sine_cosine {
    double sine;
    double cosine;
};

// sin and cos of `x` radians, |x| at most pi/4, by their Taylor series.
sine_cosine taylor(double x)
{
    const double x2 = x * x;
    double sine = 1.0;
    double cosine = 1.0;
    // Horner's rule from the last terms kept: x^21/21! and x^20/20! are below 1e-21.
    for (int n = 10; n >= 1; --n) {
        const auto k = static_cast<double>(2 * n);
        sine = 1.0 - x2 / (k * (k + 1.0)) * sine;
        cosine = 1.0 - x2 / ((k - 1.0) * k) * cosine;
    }
    return {x * sine, cosine};
}

// sin and cos of `degrees`: reduced to 0..90 exactly where it can be, so
// that multiples of 90 give exactly 0 and 1.
sine_cosine sine_cosine_of_degrees(double degrees)
{
    double r = std::fmod(degrees, 360.0);  // exact
    if (r < 0.0) {
        r += 360.0;
    }
    if (r >= 360.0) {
        r -= 360.0;
    }
    int quadrant = 0;
    while (r >= 90.0) {
        r -= 90.0;
        ++quadrant;
    }
    constexpr double RADIANS_A_DEGREE = std::numbers::pi / 180.0;
    sine_cosine in_quadrant{};
    if (r <= 45.0) {
        in_quadrant = taylor(r * RADIANS_A_DEGREE);
    } else {
        const sine_cosine complement = taylor((90.0 - r) * RADIANS_A_DEGREE);
        in_quadrant = {complement.cosine, complement.sine};
    }
    const auto [s, c] = in_quadrant;
    switch (quadrant) {
    case 1:
        return {c, -s};
    case 2:
        return {-s, -c};
    case 3:
        return {-c, s};
    default:
        return {s, c};
    }
}

double cube(double x)
{
    return x * x * x;
}

}  // namespace

double cube_root(double x)
{
    if (x == 0.0 || !std::isfinite(x)) {
        return x;
    }
    const bool negative = x < 0.0;
    double v = negative ? -x : x;
    // Below 2^-900 (subnormals among them) the exponent trick fails: scale
    // by 2^300 first and the root back by 2^-100, both exact.
    const bool tiny = v < 0x1p-900;
    if (tiny) {
        v *= 0x1p300;
    }
    // A first guess within a few percent: the bits' third, whose exponent
    // is the exponent's third, plus the bias that keeps it in place.
    // (Copied byte for byte: Emscripten's library has no std::bit_cast.)
    constexpr std::uint64_t BIAS = std::uint64_t{715094163} << 32U;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    bits = bits / 3U + BIAS;
    double y = 0.0;
    std::memcpy(&y, &bits, sizeof y);
    constexpr double THIRD = 1.0 / 3.0;
    for (int step = 0; step < 4; ++step) {
        y = (2.0 * y + v / (y * y)) * THIRD;  // the error squares with each step: 4% to below 1e-16 in 4
    }
    if (tiny) {
        y *= 0x1p-100;
    }
    return negative ? -y : y;
}

double linear_from_srgb8(std::uint8_t value)
{
    return tables().linear[value];
}

std::uint8_t srgb8_from_linear(double linear)
{
    const double* const midpoints = tables().midpoints_linear.data();
    // The 8-bit value is how many midpoints lie at or below the value: the
    // first of the 255 above it, found by halving.
    std::size_t low = 0;
    std::size_t high = CHANNEL_VALUES - 1;
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (midpoints[middle] <= linear) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return static_cast<std::uint8_t>(low);
}

linear_rgb linear_from_rgb(const rgb_color& color)
{
    return {linear_from_srgb8(color.red), linear_from_srgb8(color.green), linear_from_srgb8(color.blue)};
}

namespace {

// From the cone responses' cube roots to Oklab.
oklab_color oklab_from_lms_roots(double l, double m, double s)
{
    return {
        0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
        1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
        0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s,
    };
}

}  // namespace

oklab_color oklab_from_linear(const linear_rgb& color)
{
    const auto [r, g, b] = color;
    const double l = 0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b;
    const double m = 0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b;
    const double s = 0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b;
    return oklab_from_lms_roots(cube_root(l), cube_root(m), cube_root(s));
}

linear_rgb linear_from_oklab(const oklab_color& color)
{
    const auto [lightness, a, b] = color;
    const double l = cube(lightness + 0.3963377774 * a + 0.2158037573 * b);
    const double m = cube(lightness - 0.1055613458 * a - 0.0638541728 * b);
    const double s = cube(lightness - 0.0894841775 * a - 1.2914855480 * b);
    return {
        4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
        -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
        -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s,
    };
}

oklab_color oklab_from_xyz(const xyz_color& color)
{
    const auto [x, y, z] = color;
    const double l = 0.8189330101 * x + 0.3618667424 * y - 0.1288597137 * z;
    const double m = 0.0329845436 * x + 0.9293118715 * y + 0.0361456387 * z;
    const double s = 0.0482003018 * x + 0.2643662691 * y + 0.6338517070 * z;
    return oklab_from_lms_roots(cube_root(l), cube_root(m), cube_root(s));
}

oklab_color oklab_from_rgb(const rgb_color& color)
{
    const oklab_color lab = oklab_from_linear(linear_from_rgb(color));
    if (color.red == color.green && color.green == color.blue) {
        return {lab.lightness, 0.0, 0.0};  // a gray's a and b are the matrices' rounding alone
    }
    return lab;
}

oklch_color oklch_from_oklab(const oklab_color& color)
{
    const double chroma = std::sqrt(color.a * color.a + color.b * color.b);
    double hue = chroma == 0.0 ? 0.0 : std::atan2(color.b, color.a) * (180.0 / std::numbers::pi);
    if (hue < 0.0) {
        hue += 360.0;
    }
    return {color.lightness, chroma, hue >= 360.0 ? 0.0 : hue};
}

oklab_color oklab_from_oklch(const oklch_color& color)
{
    const sine_cosine turn = sine_cosine_of_degrees(color.hue);
    return {color.lightness, color.chroma * turn.cosine, color.chroma * turn.sine};
}

oklab_color hue_turned(const oklab_color& color, double degrees)
{
    const sine_cosine turn = sine_cosine_of_degrees(degrees);
    return {color.lightness, color.a * turn.cosine - color.b * turn.sine,
            color.a * turn.sine + color.b * turn.cosine};
}
