// A PNG file as its chunks, every one checked: the reader under the art
// recoloring, which changes a chunk or two and keeps every other byte.
//
//   byte 0    89 50 4E 47 0D 0A 1A 0A      PNG signature
//   byte 8    a chunk:
//               +0   length   32-bit big-endian, at most 2^31 - 1
//               +4   type     4 letters ("IHDR", "PLTE", "tRNS", "IDAT", ...)
//               +8   data     `length` bytes
//               +8+length     CRC-32 of type and data, big-endian
//             then the next chunk, and so on to IEND:
//   IHDR      first, 13 bytes: width, height (32-bit big-endian, here 1 to
//             4096 each), bit depth, color type (0 gray, 2 RGB, 3 indexed,
//             4 gray and alpha, 6 RGBA), compression 0, filter 0,
//             interlace 0 or 1 (Adam7)
//   PLTE      at most one, before the first IDAT; 1 to 256 colors of
//             3 bytes (R G B); an indexed image needs it
//   tRNS      optional, before IDAT: for an indexed image one alpha byte
//             an entry, after PLTE and at most as many as its entries; for
//             gray one 2-byte sample, for RGB three; none with alpha
//   IDAT      one or more, one after another: the image data, deflated (zlib)
//   IEND      last, empty; bytes after it belong to no chunk and are kept
//   others    a type beginning with a small letter is ancillary, one a
//             reader may skip; one beginning with a capital is critical,
//             and only the four above are known
//
// The reader refuses a file before anything is decoded when any chunk's
// CRC is wrong, a chunk runs past the file's end, the header is not a valid
// one, the image is larger than 4096 x 4096 pixels, a critical chunk is
// unknown, a tRNS is not the image's, or the chunks are out of order; its
// message names the byte and the chunk. The image data itself is checked by
// png_image_data.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr std::size_t PNG_CHUNK_FRAME_BYTES = 12;  // length, type, CRC
inline constexpr std::uint32_t PNG_LARGEST_SIDE = 4096;   // pixels, the most read
inline constexpr std::uint8_t PNG_GRAY = 0;
inline constexpr std::uint8_t PNG_RGB = 2;
inline constexpr std::uint8_t PNG_INDEXED = 3;
inline constexpr std::uint8_t PNG_GRAY_ALPHA = 4;
inline constexpr std::uint8_t PNG_RGBA = 6;

struct png_chunk {
    std::size_t at;            // the byte of its length field
    std::uint32_t length;      // of its data
    std::array<char, 4> type;  // "IDAT"
};

struct png_header {
    std::uint32_t width;
    std::uint32_t height;
    std::uint8_t bit_depth;   // 1, 2, 4, 8 or 16, as the color type allows
    std::uint8_t color_type;  // PNG_GRAY ... PNG_RGBA
    std::uint8_t interlace;   // 0 none, 1 Adam7
};

struct png_chunks {
    png_header header{};
    std::vector<png_chunk> chunks;  // IHDR first, IEND last
    std::size_t palette = 0;        // the index of PLTE in `chunks`; 0 when there is none
    std::string error;              // "byte 41: the PLTE chunk's CRC ..."; empty when read
};

// The chunks of `bytes`, checked as above.
png_chunks read_png_chunks(std::span<const std::uint8_t> bytes);

// The CRC-32 a chunk ends with, of its type and data bytes.
std::uint32_t png_crc(std::span<const std::uint8_t> type_and_data);

// The CRC of `chunk` of `png` made anew, after its data was changed.
void renew_png_crc(std::vector<std::uint8_t>& png, const png_chunk& chunk);

// The chunk of `type` and `data`, framed: length, type, data, CRC.
void append_png_chunk(std::vector<std::uint8_t>& out, const std::array<char, 4>& type,
                      std::span<const std::uint8_t> data);
