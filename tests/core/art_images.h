// PNG art made byte by byte for the art tests: indexed images at any bit
// depth, their image data deflated as stored blocks, so that every byte of a
// fixture is known; and a file's chunks as the tests compare them.
#pragma once

#include "byte_order.h"
#include "palette.h"
#include "png_chunks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace art_images {

// `raw` as a zlib stream of stored (uncompressed) deflate blocks.
inline std::vector<std::uint8_t> stored_zlib(std::span<const std::uint8_t> raw)
{
    std::vector<std::uint8_t> out = {0x78, 0x01};
    constexpr std::size_t BLOCK = 65535;
    std::size_t at = 0;
    do {
        const std::size_t size = std::min(BLOCK, raw.size() - at);
        out.push_back(at + size == raw.size() ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(size & 0xFFU));
        out.push_back(static_cast<std::uint8_t>(size >> 8U));
        out.push_back(static_cast<std::uint8_t>(~size & 0xFFU));
        out.push_back(static_cast<std::uint8_t>((~size >> 8U) & 0xFFU));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    } while (at < raw.size());
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : raw) {
        a = (a + byte) % 65521U;
        b = (b + a) % 65521U;
    }
    append_u32(out, (b << 16U) | a);
    return out;
}

struct indexed_art {
    std::uint32_t width = 4;
    std::uint32_t height = 3;
    std::uint8_t depth = 8;
    std::vector<std::uint8_t> indices;  // one a pixel, rows top to bottom
    std::vector<rgb_color> palette;
    std::vector<std::uint8_t> alpha;  // tRNS, when not empty
    bool text = false;                // a tEXt chunk before PLTE and one after IDAT
    bool interlaced = false;          // Adam7, its seven passes' rows (8 bits only)
};

inline void chunk(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> data)
{
    append_png_chunk(out, {type[0], type[1], type[2], type[3]}, data);
}

inline std::vector<std::uint8_t> indexed_rows(const indexed_art& art);
inline std::vector<std::uint8_t> interlaced_rows(const indexed_art& art);

inline std::vector<std::uint8_t> indexed_png(const indexed_art& art)
{
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    append_u32(header, art.width);
    append_u32(header, art.height);
    header.insert(header.end(),
                  {art.depth, PNG_INDEXED, 0, 0, static_cast<std::uint8_t>(art.interlaced ? 1 : 0)});
    chunk(out, "IHDR", header);
    const std::vector<std::uint8_t> words = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'};
    if (art.text) {
        chunk(out, "tEXt", words);
    }
    std::vector<std::uint8_t> palette;
    for (const rgb_color& c : art.palette) {
        palette.insert(palette.end(), {c.red, c.green, c.blue});
    }
    chunk(out, "PLTE", palette);
    if (!art.alpha.empty()) {
        chunk(out, "tRNS", art.alpha);
    }
    chunk(out, "IDAT", stored_zlib(art.interlaced ? interlaced_rows(art) : indexed_rows(art)));
    if (art.text) {
        chunk(out, "tEXt", words);
    }
    chunk(out, "IEND", {});
    return out;
}

// The rows of `art`'s image data, each a filter byte 0 and its pixels'
// indices packed at its depth, as indexed_png deflates them.
inline std::vector<std::uint8_t> indexed_rows(const indexed_art& art)
{
    std::vector<std::uint8_t> rows;
    const std::size_t per_byte = 8U / art.depth;
    for (std::uint32_t y = 0; y < art.height; ++y) {
        rows.push_back(0);
        for (std::uint32_t x = 0; x < art.width; x += static_cast<std::uint32_t>(per_byte)) {
            std::uint8_t byte = 0;
            for (std::size_t k = 0; k < per_byte; ++k) {
                const std::size_t i = std::size_t{y} * art.width + x + k;
                const std::uint8_t index = x + k < art.width ? art.indices[i] : 0;
                byte = static_cast<std::uint8_t>(byte | (index << (8U - art.depth * (k + 1))));
            }
            rows.push_back(byte);
        }
    }
    return rows;
}

// The rows of 8-bit `art` interlaced: Adam7's seven passes, each pass's
// pixels from its first column and row by its steps across and down, a
// pass with no pixels holding no rows.
inline std::vector<std::uint8_t> interlaced_rows(const indexed_art& art)
{
    constexpr std::array<std::array<std::uint32_t, 4>, 7> ADAM7 = {
        {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
    std::vector<std::uint8_t> rows;
    for (const auto& [left, top, across, down] : ADAM7) {
        if (left >= art.width) {
            continue;
        }
        for (std::uint32_t y = top; y < art.height; y += down) {
            rows.push_back(0);
            for (std::uint32_t x = left; x < art.width; x += across) {
                rows.push_back(art.indices[std::size_t{y} * art.width + x]);
            }
        }
    }
    return rows;
}

// `png` with the chunks of `types` (IDAT: every one) replaced by the chunks
// `with`, each a type and its data, in their place.
struct new_chunk {
    std::array<char, 4> type;
    std::vector<std::uint8_t> data;
};

inline std::vector<std::uint8_t> with_chunks(std::span<const std::uint8_t> png,
                                             const std::array<char, 4>& type,
                                             const std::vector<new_chunk>& with)
{
    const png_chunks chunks = read_png_chunks(png);
    std::vector<std::uint8_t> out(png.begin(), png.begin() + 8);
    bool placed = false;
    for (const png_chunk& c : chunks.chunks) {
        if (c.type != type) {
            out.insert(out.end(), png.begin() + static_cast<std::ptrdiff_t>(c.at),
                       png.begin() + static_cast<std::ptrdiff_t>(c.at + PNG_CHUNK_FRAME_BYTES + c.length));
            continue;
        }
        for (const new_chunk& n : placed ? std::vector<new_chunk>{} : with) {
            append_png_chunk(out, n.type, n.data);
        }
        placed = true;
    }
    return out;
}

// `count` colors that all differ from those of any slot the tests use.
inline std::vector<rgb_color> art_colors(std::size_t count)
{
    std::vector<rgb_color> colors;
    for (std::size_t i = 0; i < count; ++i) {
        colors.push_back({static_cast<std::uint8_t>(i), 200, static_cast<std::uint8_t>(255 - i)});
    }
    return colors;
}

}  // namespace art_images
