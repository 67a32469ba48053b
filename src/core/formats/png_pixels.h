// PNG images as pixels, for the art recoloring: any PNG that read_png_chunks
// took, decoded into 8-bit RGBA pixels (16-bit channels rounded to the
// nearest, v * 255 / 65535), and RGBA pixels encoded as a PNG of 8 bits a
// channel, its rows unfiltered; and a zlib stream inflated into a buffer of
// a known size. Decoding, inflating and deflating are stb_image's and
// stb_image_write's; no allocation of the decoder may exceed 256 MiB, so a
// small file that inflates without end is refused, not followed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct rgba_pixels {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int channels = 0;                  // the file's own: 1 gray, 2 gray and alpha, 3 RGB, 4 RGBA
    std::vector<std::uint8_t> pixels;  // rows top to bottom, 4 bytes a pixel: R G B A
    std::string error;                 // "the image cannot be decoded (...)"; empty when decoded
};

// The pixels of `png`, which read_png_chunks must have taken without error.
// An indexed image shows its palette's colors, its tRNS alpha included.
rgba_pixels decode_png_pixels(std::span<const std::uint8_t> png);

struct inflation {
    std::size_t size = 0;      // the bytes the stream gave
    std::size_t consumed = 0;  // its bytes read, up to the end of its last deflate block
    bool overflows = false;    // it gives more than `out` holds
    std::string error;         // stb_image's reason ("bad huffman code"); empty when inflated
};

// The deflate blocks of the zlib stream `in`, its 2-byte header checked,
// inflated into `out`; the Adler-32 after them is neither read nor checked.
inflation inflate_zlib(std::span<const std::uint8_t> in, std::span<std::uint8_t> out);

// `bytes` deflated as a zlib stream, at stb_image_write's own level for PNG;
// empty when there is no memory to deflate them.
std::vector<std::uint8_t> deflated(std::span<const std::uint8_t> bytes);

// `image`'s pixels as a PNG with `channels` (1 to 4) of its R G B A bytes a
// pixel (1: R as gray, 2: R and A, 3: R G B, 4: all); empty when there is no
// memory to deflate it.
std::vector<std::uint8_t> encode_png_pixels(const rgba_pixels& image, int channels);
