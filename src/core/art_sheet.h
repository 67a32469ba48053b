// The art in every slot at once: a sheet of 4 columns by 4 rows of tiles, the
// art recolored by slot n (as art_recolor.h recolors it) at
//
//   x = (n mod 4) * (W + 1),   y = floor(n / 4) * (H + 1)
//
// for art of W x H pixels, with one fully transparent pixel between tiles:
// an 8-bit RGBA PNG of (4W + 3) x (4H + 3) pixels. Art up to 1024 x 1024
// pixels makes a sheet (4099 x 4099 pixels at most). With a view, the
// sheet is drawn as that viewer sees it (art_vision.h), before it is
// written: a sheet may be larger than any PNG read back.
#pragma once

#include "art_recolor.h"
#include "color_vision.h"
#include "palette.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

inline constexpr std::uint32_t ART_SHEET_LARGEST_SIDE = 1024;

using every_slot = std::array<slot_colors, SLOT_COUNT>;

// The sheet of `art` in `slots`; `from` as recolor_art takes it. `outside`
// counts the pixels of one tile (the same in every tile) left in the art's
// own colors.
art_recoloring art_sheet(std::span<const std::uint8_t> art, const every_slot& slots,
                         const std::optional<slot_colors>& from);

// The same sheet as `view` sees it: a function of its own, so that what
// draws only real colors (the page) carries none of the viewers' code.
art_recoloring art_sheet(std::span<const std::uint8_t> art, const every_slot& slots,
                         const std::optional<slot_colors>& from, vision view);
