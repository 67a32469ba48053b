// The check of a slot's colors, as a palette's maker reviews it before
// players see it:
//
// - near-duplicate: two colors closer than the threshold in Oklab (the
//   Euclidean distance in L, a and b), which no player tells apart;
// - vision: two colors that are no near-duplicates but closer than the
//   threshold as protanopes, deuteranopes or tritanopes see them
//   (color_vision.h, each seen color's Oklab from its linear light);
// - ramp: within colors A to B that the maker means as a ramp, each step
//   whose Oklab lightness does not move the way the ramp's ends do (rising
//   when B is at least as light as A, else falling), strictly;
// - unused: with art, each color of the slot that no pixel uses (indexed
//   art: no pixel of that index; other art: no pixel of that color whose
//   alpha is above 0).
//
// Each finding names its slot and colors (0 to 15) and a distance: the
// Oklab distance of the two colors (for vision, as that deficiency sees
// them); for a ramp's step, how far its lightness moves against the ramp
// (0 for a step that stays level); for an unused color, the Oklab distance
// to the nearest color the art uses, none when it uses none. The findings
// come slot by slot, each slot's in the order of the kinds above (vision by
// protan, deutan, tritan), then by their colors.
#pragma once

#include "color_vision.h"
#include "palette.h"
#include "png_pixels.h"
#include "slot_variants.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr double CHECK_THRESHOLD = 0.02;

enum class finding_kind {
    near_duplicate,
    vision,
    ramp,
    unused,
};

struct slot_finding {
    int slot = 0;
    finding_kind kind = finding_kind::near_duplicate;
    std::vector<std::size_t> colors;   // two colors (one for unused)
    std::optional<vision> deficiency;  // for kind vision alone
    std::optional<double> distance;
};

struct check_settings {
    double threshold = CHECK_THRESHOLD;
    std::optional<color_range> ramp;
};

// What the pixels of art use: indexed art its indices, other art its
// colors (of the pixels whose alpha is above 0).
struct art_use {
    bool indexed = false;
    std::array<bool, 256> indices{};
    std::vector<std::uint32_t> colors;  // 0xRRGGBB, sorted, each once
    std::string error;                  // "byte 89: ..."; empty when the art was read
};

// What the PNG `art` uses, the art checked whole first as art_recolor.h
// checks it.
art_use colors_art_uses(std::span<const std::uint8_t> art);

// What art already decoded uses: `image` as art_indices gives indexed art
// (`indexed`), or as decode_png_pixels gives any other.
art_use colors_pixels_use(const rgba_pixels& image, bool indexed);

// Which colors of `colors` the art uses.
std::array<bool, SLOT_COLORS> colors_used(const art_use& use, const slot_colors& colors);

// The findings of slot `slot`, of `colors`; `used` with art.
std::vector<slot_finding> check_slot(int slot, const slot_colors& colors, const check_settings& settings,
                                     const std::optional<std::array<bool, SLOT_COLORS>>& used);

// "near-duplicate", "vision", "ramp" or "unused".
std::string_view finding_kind_name(finding_kind kind);

// One line, ending in "\n":
//   "slot 3: colors 4 and 9: near-duplicate, distance 0.0123"
//   "slot 3: colors 2 and 5: vision (protan), distance 0.0081"
//   "slot 3: colors 6 and 7: ramp 4-9, lightness 0.0300 against the way its ends go"
//   "slot 3: color 12: unused by the art, distance 0.1020 to the nearest used"
std::string finding_line(const slot_finding& finding, const check_settings& settings);

// The findings as one JSON document and a line end: {"file": NAME,
// "findings": [{"slot", "kind", "colors", "vision" (for vision alone),
// "distance" (null for an unused color when the art uses none)}]}.
std::string findings_json(std::string_view file_name, const std::vector<slot_finding>& findings);
