// The time of making a 16-color palette from a picture in process, for
// bench/quantize.sh: built natively and with Emscripten (run by Node, the
// page's engine, V8), it prints for each PNG named the median of 5 runs,
// in milliseconds, of the whole of palette_from_picture (the PNG checked
// whole, decoded and quantized) and of palette_of_pixels alone (from the
// decoded pixels), then the figure and the colors, so that the two builds'
// results can be compared byte for byte.
//
//   quantize_timing PNG...
#include "picture_palette.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)),
                                            std::istreambuf_iterator<char>());
        if (!in.is_open() || png.empty()) {
            std::fprintf(stderr, "quantize_timing: %s: cannot be read\n", argv[i]);
            return 1;
        }
        std::vector<double> whole;
        std::vector<double> quantized;
        picture_palette made;
        const rgba_pixels pixels = decode_png_pixels(png);
        for (int run = 0; run < 5; ++run) {
            auto start = std::chrono::steady_clock::now();
            made = palette_from_picture(png, PICTURE_PALETTE_MAX_COLORS);
            whole.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            start = std::chrono::steady_clock::now();
            const picture_palette again = palette_of_pixels(pixels, PICTURE_PALETTE_MAX_COLORS);
            quantized.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (again.colors != made.colors) {
                std::fprintf(stderr, "quantize_timing: %s: two runs gave two palettes\n", argv[i]);
                return 1;
            }
        }
        if (!made.error.empty()) {
            std::fprintf(stderr, "quantize_timing: %s: %s\n", argv[i], made.error.c_str());
            return 1;
        }
        std::sort(whole.begin(), whole.end());
        std::sort(quantized.begin(), quantized.end());
        std::printf("%s %.1f ms whole, %.1f ms from pixels, mean error %.17g:", argv[i], whole[2],
                    quantized[2], made.mean_error);
        for (const rgb_color& c : made.colors) {
            std::printf(" %02x%02x%02x", c.red, c.green, c.blue);
        }
        std::printf("\n");
    }
    return 0;
}
