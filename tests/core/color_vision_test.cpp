// The dichromats' views and the value view: every neutral color unchanged,
// each view on the surface its paper defines (worked out here from the
// published constants, apart from the code under test), and a digest of the
// bytes for every compiler.
#include "color_vision.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace {

using vec = std::array<double, 3>;

// Linear sRGB to LMS by the published matrices, multiplied out term by term:
// IEC 61966-2-1's XYZ, then Smith and Pokorny's LMS.
constexpr vec lms_of(const linear_rgb& c)
{
    const double x = 0.4124 * c.red + 0.3576 * c.green + 0.1805 * c.blue;
    const double y = 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue;
    const double z = 0.0193 * c.red + 0.1192 * c.green + 0.9505 * c.blue;
    return {0.15514 * x + 0.54312 * y - 0.03286 * z, -0.15514 * x + 0.45684 * y + 0.03286 * z, 0.00801 * z};
}

constexpr vec lms_of_xyz(double x, double y, double z)
{
    return {0.15514 * x + 0.54312 * y - 0.03286 * z, -0.15514 * x + 0.45684 * y + 0.03286 * z, 0.00801 * z};
}

double determinant(const vec& p, const vec& q, const vec& r)
{
    return p[0] * (q[1] * r[2] - q[2] * r[1]) - p[1] * (q[0] * r[2] - q[2] * r[0]) +
           p[2] * (q[0] * r[1] - q[1] * r[0]);
}

constexpr vec WHITE = lms_of({1.0, 1.0, 1.0});
constexpr vec A485 = lms_of_xyz(0.05795, 0.1693, 0.6162);
constexpr vec A575 = lms_of_xyz(0.8425, 0.9154, 0.0018);
constexpr vec A660 = lms_of_xyz(0.1649, 0.061, 0.0);

bool inside(const linear_rgb& c)
{
    return c.red > 0.0 && c.red < 1.0 && c.green > 0.0 && c.green < 1.0 && c.blue > 0.0 && c.blue < 1.0;
}

TEST(ColorVision, EveryNeutralColorIsSeenAsItselfExactly)
{
    for (const vision view : {vision::protan, vision::deutan, vision::tritan, vision::value}) {
        for (int v = 0; v < 256; ++v) {
            const auto g = static_cast<std::uint8_t>(v);
            const rgb_color seen = seen_color({g, g, g}, view);
            EXPECT_EQ(seen.red, g) << vision_name(view) << " " << v;
            EXPECT_EQ(seen.green, g) << vision_name(view) << " " << v;
            EXPECT_EQ(seen.blue, g) << vision_name(view) << " " << v;
            const double linear = linear_from_srgb8(g);
            const linear_rgb l = seen_linear({linear, linear, linear}, view);
            EXPECT_TRUE(l.red == linear && l.green == linear && l.blue == linear)
                << vision_name(view) << " " << v;
        }
    }
}

// Protan and deutan keep the two cone excitations they have and land on the
// plane through white and 575 nm; tritan keeps L and M and lands on the
// half-plane through white and 485 nm or 660 nm that it meets: u W + v A,
// v at least 0, in L and M, with S the same combination's.
TEST(ColorVision, EachViewLiesWhereItsPaperPutsIt)
{
    int checked = 0;
    for (int r = 0; r < 256; r += 15) {
        for (int g = 0; g < 256; g += 15) {
            for (int b = 0; b < 256; b += 15) {
                const linear_rgb color =
                    linear_from_rgb({static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                     static_cast<std::uint8_t>(b)});
                const vec q = lms_of(color);
                for (const vision view : {vision::protan, vision::deutan, vision::tritan}) {
                    const linear_rgb seen = seen_linear(color, view);
                    if (!inside(seen)) {
                        continue;  // clamped: off the surface by design
                    }
                    ++checked;
                    const vec p = lms_of(seen);
                    SCOPED_TRACE(testing::Message() << vision_name(view) << " " << r << " " << g << " " << b);
                    if (view == vision::tritan) {
                        EXPECT_NEAR(p[0], q[0], 1e-12);
                        EXPECT_NEAR(p[1], q[1], 1e-12);
                        bool on_one = false;
                        for (const vec& a : {A485, A660}) {
                            const double d = WHITE[0] * a[1] - WHITE[1] * a[0];
                            const double u = (q[0] * a[1] - q[1] * a[0]) / d;
                            const double v = (WHITE[0] * q[1] - WHITE[1] * q[0]) / d;
                            on_one =
                                on_one || (v >= -1e-12 && std::abs(u * WHITE[2] + v * a[2] - p[2]) < 1e-12);
                        }
                        EXPECT_TRUE(on_one);
                    } else {
                        const std::size_t kept = view == vision::protan ? 1 : 0;
                        EXPECT_NEAR(p[kept], q[kept], 1e-12);
                        EXPECT_NEAR(p[2], q[2], 1e-12);
                        EXPECT_NEAR(determinant(WHITE, A575, p), 0.0, 1e-15);
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 3000);
}

TEST(ColorVision, ValueIsTheGrayOfTheOklabLightness)
{
    for (const rgb_color c :
         {rgb_color{255, 0, 0}, rgb_color{0, 255, 0}, rgb_color{0, 0, 255}, rgb_color{200, 120, 40}}) {
        const double l = oklab_from_rgb(c).lightness;
        const std::uint8_t gray = srgb8_from_linear(l * l * l);
        const rgb_color seen = seen_color(c, vision::value);
        EXPECT_EQ(seen.red, gray);
        EXPECT_EQ(seen.green, gray);
        EXPECT_EQ(seen.blue, gray);
    }
}

TEST(ColorVision, ViewsAreNamed)
{
    for (const vision view : {vision::protan, vision::deutan, vision::tritan, vision::value}) {
        EXPECT_EQ(vision_named(vision_name(view)), view);
    }
    EXPECT_FALSE(vision_named("Protan"));
    EXPECT_FALSE(vision_named(""));
}

// FNV-1a over the 8-bit views of 4096 colors and the bits of the linear
// views of 512, in every view.
std::uint64_t views_digest()
{
    std::uint64_t hash = 14695981039346656037ULL;
    const auto mix = [&hash](std::uint8_t byte) { hash = (hash ^ byte) * 1099511628211ULL; };
    for (const vision view : {vision::protan, vision::deutan, vision::tritan, vision::value}) {
        for (int i = 0; i < 4096; ++i) {
            const rgb_color c{static_cast<std::uint8_t>(i % 16 * 17),
                              static_cast<std::uint8_t>(i / 16 % 16 * 17),
                              static_cast<std::uint8_t>(i / 256 * 17)};
            const rgb_color seen = seen_color(c, view);
            mix(seen.red);
            mix(seen.green);
            mix(seen.blue);
        }
        for (int i = 0; i < 512; ++i) {
            const int red = i % 8;
            const int green = i / 8 % 8;
            const int blue = i / 64;
            const linear_rgb seen = seen_linear({red / 7.0, green / 7.0 * 0.9, blue / 7.0 * 0.8 + 0.1}, view);
            for (const double channel : {seen.red, seen.green, seen.blue}) {
                std::uint64_t bits = 0;
                std::memcpy(&bits, &channel, sizeof bits);
                for (int k = 0; k < 8; ++k) {
                    mix(static_cast<std::uint8_t>(bits >> (8 * k)));
                }
            }
        }
    }
    return hash;
}

// The same bits from every compiler the project builds with: this digest
// came out the same from g++ 12 and clang 14 (x86-64, and with FMA) and
// Emscripten (under Node). A change that moves it changes what check finds
// and what --vision writes.
TEST(ColorVision, GiveTheSameBitsOnEveryCompiler)
{
    EXPECT_EQ(views_digest(), 0xf30b11194e365344ULL);
}

}  // namespace
