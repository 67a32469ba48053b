// What every palette reader gives: the colors a file holds, in its order, or
// one message saying what is wrong and where (a line or a byte offset); and
// a warning of what was read, though not as the file's bytes alone say.
#pragma once

#include "palette.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

struct palette_reading {
    std::vector<rgb_color> colors;  // 1 or more colors; empty after an error
    std::string error;              // "line 7: ..." or "byte 40: ..."; empty when read
    std::string warning;            // what the reader noticed but read all the same; mostly empty

    // {colors, error} as every reader gives it, the warning empty unless set.
    palette_reading(std::vector<rgb_color> read = {}, std::string why = {}, std::string noticed = {})
        : colors(std::move(read)), error(std::move(why)), warning(std::move(noticed))
    {
    }
};

// The 16 colors of one slot, entry 1 first, as a palette file holds them.
using slot_colors = std::array<rgb_color, SLOT_COLORS>;
