// The check of a slot's colors: each kind of finding on a slot made to hold
// it and on one that holds none, the colors art uses, and the lines and the
// JSON document.
#include "art_images.h"
#include "png_pixels.h"
#include "slot_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// 16 grays, 0 to 255 in steps of 17: every two far apart for every viewer,
// lighter and lighter.
slot_colors grays()
{
    slot_colors colors{};
    for (std::size_t i = 0; i < SLOT_COLORS; ++i) {
        const auto v = static_cast<std::uint8_t>(i * 17);
        colors[i] = {v, v, v};
    }
    return colors;
}

double oklab_distance(const rgb_color& p, const rgb_color& q)
{
    const oklab_color a = oklab_from_rgb(p);
    const oklab_color b = oklab_from_rgb(q);
    return std::hypot(a.lightness - b.lightness, a.a - b.a, a.b - b.b);
}

bool has(const std::vector<slot_finding>& found, finding_kind kind, std::vector<std::size_t> colors,
         std::optional<vision> deficiency = std::nullopt)
{
    return std::any_of(found.begin(), found.end(), [&](const slot_finding& f) {
        return f.kind == kind && f.colors == colors && f.deficiency == deficiency;
    });
}

TEST(SlotCheck, GraysFarApartGiveNothing)
{
    check_settings settings;
    settings.ramp = color_range{0, 15};
    EXPECT_TRUE(check_slot(4, grays(), settings, std::array<bool, SLOT_COLORS>{[] {
                               std::array<bool, SLOT_COLORS> all{};
                               all.fill(true);
                               return all;
                           }()})
                    .empty());
}

TEST(SlotCheck, NearDuplicatesAreCloserThanTheThreshold)
{
    slot_colors colors = grays();
    colors[3] = {35, 34, 34};
    colors[9] = {34, 35, 33};
    const std::vector<slot_finding> found = check_slot(2, colors, {}, std::nullopt);
    ASSERT_EQ(found.size(), 3U);
    for (const auto& [f, pair] : {std::pair{found[0], std::vector<std::size_t>{2, 3}},
                                  std::pair{found[1], std::vector<std::size_t>{2, 9}},
                                  std::pair{found[2], std::vector<std::size_t>{3, 9}}}) {
        EXPECT_EQ(f.slot, 2);
        EXPECT_EQ(f.kind, finding_kind::near_duplicate);
        EXPECT_EQ(f.colors, pair);
        EXPECT_NEAR(*f.distance, oklab_distance(colors[pair[0]], colors[pair[1]]), 1e-12);
    }
    // A larger threshold finds more, a smaller one fewer.
    check_settings wide;
    wide.threshold = 0.1;
    EXPECT_GT(check_slot(2, colors, wide, std::nullopt).size(), found.size());
    check_settings narrow;
    narrow.threshold = 0.003;
    const std::vector<slot_finding> fewer = check_slot(2, colors, narrow, std::nullopt);
    EXPECT_LT(std::count_if(fewer.begin(), fewer.end(),
                            [](const slot_finding& f) { return f.kind == finding_kind::near_duplicate; }),
              3);
}

// A color and what a dichromat sees of it: far apart for normal vision, one
// for that viewer.
TEST(SlotCheck, VisionNamesTheDeficiencyThatConfusesTwoColors)
{
    for (const vision view : {vision::protan, vision::deutan, vision::tritan}) {
        slot_colors colors = grays();
        // A red for protans and deutans, a blue for tritans.
        const rgb_color saturated = view == vision::tritan ? rgb_color{40, 60, 220} : rgb_color{200, 30, 60};
        colors[6] = saturated;
        colors[12] = seen_color(saturated, view);
        SCOPED_TRACE(vision_name(view));
        ASSERT_GT(oklab_distance(colors[6], colors[12]), 0.05);
        const std::vector<slot_finding> found = check_slot(7, colors, {}, std::nullopt);
        EXPECT_TRUE(has(found, finding_kind::vision, {6, 12}, view));
        EXPECT_FALSE(has(found, finding_kind::near_duplicate, {6, 12}));
        for (const slot_finding& f : found) {
            EXPECT_EQ(f.kind, finding_kind::vision);
            EXPECT_LT(*f.distance, CHECK_THRESHOLD);
        }
    }
}

TEST(SlotCheck, RampStepsAgainstTheWayOfItsEnds)
{
    slot_colors colors = grays();
    std::swap(colors[10], colors[11]);
    colors[5] = colors[4];
    check_settings settings;
    settings.ramp = color_range{2, 13};
    const std::vector<slot_finding> found = check_slot(0, colors, settings, std::nullopt);
    const auto ramp = [&found] {
        std::vector<slot_finding> steps;
        std::copy_if(found.begin(), found.end(), std::back_inserter(steps),
                     [](const slot_finding& f) { return f.kind == finding_kind::ramp; });
        return steps;
    }();
    ASSERT_EQ(ramp.size(), 2U);
    EXPECT_EQ(ramp[0].colors, (std::vector<std::size_t>{4, 5}));
    EXPECT_EQ(*ramp[0].distance, 0.0);  // level
    // A level step of a rising ramp is 0, never -0: its line and its JSON
    // say "0.0000", not "-0.0000".
    EXPECT_FALSE(std::signbit(*ramp[0].distance));
    EXPECT_NE(finding_line(ramp[0], settings).find("lightness 0.0000 "), std::string::npos)
        << finding_line(ramp[0], settings);
    EXPECT_EQ(ramp[1].colors, (std::vector<std::size_t>{10, 11}));
    EXPECT_NEAR(*ramp[1].distance,
                oklab_from_rgb(colors[10]).lightness - oklab_from_rgb(colors[11]).lightness, 1e-12);
    // Dark to light reversed: a falling ramp, whose one rising step is found.
    const slot_colors rising = grays();
    slot_colors reversed{};
    std::reverse_copy(rising.begin(), rising.end(), reversed.begin());
    std::swap(reversed[7], reversed[8]);
    settings.ramp = color_range{0, 15};
    const std::vector<slot_finding> falling = check_slot(0, reversed, settings, std::nullopt);
    ASSERT_EQ(falling.size(), 1U);
    EXPECT_EQ(falling[0].colors, (std::vector<std::size_t>{7, 8}));
    // Outside the ramp, nothing is a step.
    settings.ramp = color_range{12, 15};
    EXPECT_TRUE(check_slot(0, reversed, settings, std::nullopt).empty());
}

TEST(SlotCheck, UnusedColorsAndTheNearestUsed)
{
    const slot_colors colors = grays();
    std::array<bool, SLOT_COLORS> used{};
    used[0] = used[9] = used[15] = true;
    const std::vector<slot_finding> found = check_slot(1, colors, {}, used);
    ASSERT_EQ(found.size(), 13U);
    EXPECT_EQ(found[0].colors, std::vector<std::size_t>{1});
    EXPECT_NEAR(*found[0].distance, oklab_distance(colors[1], colors[0]), 1e-12);
    EXPECT_EQ(found[7].colors, std::vector<std::size_t>{8});
    EXPECT_NEAR(*found[7].distance, oklab_distance(colors[8], colors[9]), 1e-12);
    const std::vector<slot_finding> none = check_slot(1, colors, {}, std::array<bool, SLOT_COLORS>{});
    ASSERT_EQ(none.size(), 16U);
    EXPECT_FALSE(none[3].distance.has_value());
}

TEST(SlotCheck, ColorsArtUsesByIndexOrByColor)
{
    art_images::indexed_art art;
    art.depth = 4;
    art.indices = {0, 3, 3, 7, 1, 1, 0, 14, 3, 3, 3, 3};
    art.palette = art_images::art_colors(16);
    const art_use indexed = colors_art_uses(art_images::indexed_png(art));
    ASSERT_EQ(indexed.error, "");
    const std::array<bool, SLOT_COLORS> by_index = colors_used(indexed, grays());
    for (std::size_t i = 0; i < SLOT_COLORS; ++i) {
        EXPECT_EQ(by_index[i], i == 0 || i == 1 || i == 3 || i == 7 || i == 14) << i;
    }
    // RGBA art: a color is used by a pixel of it that shows (alpha above 0).
    rgba_pixels image;
    image.width = 3;
    image.height = 1;
    image.channels = 4;
    image.pixels = {34, 34, 34, 255, 51, 51, 51, 1, 68, 68, 68, 0};
    const art_use drawn = colors_art_uses(encode_png_pixels(image, 4));
    ASSERT_EQ(drawn.error, "");
    const std::array<bool, SLOT_COLORS> by_color = colors_used(drawn, grays());
    for (std::size_t i = 0; i < SLOT_COLORS; ++i) {
        EXPECT_EQ(by_color[i], i == 2 || i == 3) << i;
    }
    std::vector<std::uint8_t> broken = art_images::indexed_png(art);
    broken[broken.size() - 20] ^= 1U;
    EXPECT_NE(colors_art_uses(broken).error, "");
}

TEST(SlotCheck, LinesAndJsonNameSlotColorsKindAndDistance)
{
    check_settings settings;
    settings.ramp = color_range{4, 9};
    const std::vector<slot_finding> found = {
        {3, finding_kind::near_duplicate, {4, 9}, std::nullopt, 0.01234},
        {3, finding_kind::vision, {2, 5}, vision::tritan, 0.00806},
        {3, finding_kind::ramp, {6, 7}, std::nullopt, 0.03},
        {3, finding_kind::unused, {12}, std::nullopt, 0.102},
        {4, finding_kind::unused, {0}, std::nullopt, std::nullopt},
    };
    std::string lines;
    for (const slot_finding& f : found) {
        lines += finding_line(f, settings);
    }
    EXPECT_EQ(lines, "slot 3: colors 4 and 9: near-duplicate, distance 0.0123\n"
                     "slot 3: colors 2 and 5: vision (tritan), distance 0.0081\n"
                     "slot 3: colors 6 and 7: ramp 4-9, lightness 0.0300 against the way its ends go\n"
                     "slot 3: color 12: unused by the art, distance 0.1020 to the nearest used\n"
                     "slot 4: color 0: unused by the art, which uses none of the slot's colors\n");
    EXPECT_EQ(findings_json("a \"b\".bin", found),
              "{\"file\": \"a \\\"b\\\".bin\", \"findings\": [\n"
              "  {\"slot\": 3, \"kind\": \"near-duplicate\", \"colors\": [4, 9], \"distance\": 0.0123},\n"
              "  {\"slot\": 3, \"kind\": \"vision\", \"colors\": [2, 5], \"vision\": \"tritan\", "
              "\"distance\": 0.0081},\n"
              "  {\"slot\": 3, \"kind\": \"ramp\", \"colors\": [6, 7], \"distance\": 0.0300},\n"
              "  {\"slot\": 3, \"kind\": \"unused\", \"colors\": [12], \"distance\": 0.1020},\n"
              "  {\"slot\": 4, \"kind\": \"unused\", \"colors\": [0], \"distance\": null}\n"
              "]}\n");
    EXPECT_EQ(findings_json("x.bin", {}), "{\"file\": \"x.bin\", \"findings\": []}\n");
}

}  // namespace
