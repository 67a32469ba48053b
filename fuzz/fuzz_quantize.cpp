// libFuzzer target: any bytes as a PNG made into a palette
// (picture_palette.h), checking what it promises: one printable ASCII
// message or exactly as many colors as asked, never both; the colors dark
// to light; a figure of 0 or more, finite, the one mean_palette_error gives
// for them; art of no more distinct opaque colors than asked given exactly
// them, at a figure of 0; and the same palette a second time.
//
// Input layout: byte 0 chooses the number of colors, 1 + (byte 0 mod 16);
// the rest is the picture. Pictures of more than 256 x 256 pixels are only
// read, so that each run stays short.
#include "fuzz_input.h"
#include "oklab.h"
#include "picture_palette.h"
#include "png_chunks.h"
#include "png_image_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace {

bool printable(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::size_t count = 1 + data[0] % 16U;
    const std::span<const std::uint8_t> png(data + 1, size - 1);
    const png_chunks chunks = read_png_chunks(png);
    if (!chunks.error.empty()) {
        require(palette_from_picture(png, count).error == chunks.error);
        return 0;
    }
    if (std::uint64_t{chunks.header.width} * chunks.header.height > std::uint64_t{256} * 256) {
        return 0;
    }
    const picture_palette made = palette_from_picture(png, count);
    require(printable(made.error));
    require(made.error.empty() != made.colors.empty());
    if (!made.error.empty()) {
        return 0;
    }
    require(png_image_data_error(png, chunks).empty());
    require(made.colors.size() == count);
    for (std::size_t i = 1; i < made.colors.size(); ++i) {
        require(oklab_from_rgb(made.colors[i - 1]).lightness <= oklab_from_rgb(made.colors[i]).lightness);
    }
    require(std::isfinite(made.mean_error) && made.mean_error >= 0.0);
    const rgba_pixels pixels = decode_png_pixels(png);
    require(pixels.error.empty());
    require(made.mean_error == mean_palette_error(pixels, made.colors));
    if (made.distinct <= count) {
        require(made.mean_error == 0.0);
        for (std::size_t i = 0; i + 3 < pixels.pixels.size(); i += 4) {
            const rgb_color c{pixels.pixels[i], pixels.pixels[i + 1], pixels.pixels[i + 2]};
            require(pixels.pixels[i + 3] < PICTURE_OPAQUE_ALPHA ||
                    std::find(made.colors.begin(), made.colors.end(), c) != made.colors.end());
        }
    }
    const picture_palette again = palette_of_pixels(pixels, count);
    require(again.colors == made.colors && again.mean_error == made.mean_error);
    return 0;
}
