// Art as a viewer sees it: a PNG that recolor_art made (art_recolor.h), or
// the pixels of a sheet (art_sheet.h) before they are written, its colors as
// a dichromat or a value study sees them (color_vision.h). Indexed art keeps every byte but its palette:
// each PLTE entry, all of them, becomes the color seen, the chunk's CRC made
// anew, so the pixels keep their indices. Other art (the 8-bit RGB or RGBA
// the recoloring writes) has each pixel's color replaced by the one seen,
// its alpha kept, and is written again with its own channels.
#pragma once

#include "art_recolor.h"
#include "color_vision.h"
#include "png_pixels.h"

// `made` with its colors seen by `view`; `made` itself when it holds an
// error. Its count of pixels outside the slot's colors is kept.
art_recoloring seen_art(const art_recoloring& made, vision view);

// Each pixel's color as `view` sees it, its alpha kept.
void see_pixels(rgba_pixels& image, vision view);
