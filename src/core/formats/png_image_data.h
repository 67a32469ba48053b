// A PNG's image data checked whole, as every reader must be able to decode
// it: the IDAT chunks' bytes, one after another, are one zlib stream (2-byte
// header, deflate blocks, the Adler-32 of what they inflate to, nothing
// after it) that inflates to exactly the rows the header gives, each a
// filter type byte of 0 to 4 and its pixels; an indexed image's indices all
// lie within its PLTE. Interlaced (Adam7) images hold the rows of their
// seven passes, each pass as a smaller image. Nothing is kept but the
// inflated rows of the check, so its cost is inflating the image data.
#pragma once

#include "png_chunks.h"

#include <cstdint>
#include <span>
#include <string>

// Why the image data of `png`, whose chunks read_png_chunks read as `chunks`
// without error, is not whole and valid: "byte 101: row 2 of the image data
// has filter type 9, ..."; empty when it is. With `from_16`, the pixels of
// index 16 and above of an 8-bit indexed image are counted into it.
std::string png_image_data_error(std::span<const std::uint8_t> png, const png_chunks& chunks,
                                 std::uint64_t* from_16 = nullptr);

// The chunks of `png` read into `chunks` and, when they read, its image
// data checked: why the PNG is not whole, empty when it is.
std::string whole_png_error(std::span<const std::uint8_t> png, png_chunks& chunks);
