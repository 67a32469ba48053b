// PNG palette images (format in png_palette.h). Deflating and decoding are
// png_pixels.h's; the chunks are framed and read here.
#include "png_palette.h"

#include "png_chunks.h"
#include "png_pixels.h"

#include "text_lines.h"

#include "byte_order.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr std::uint8_t INDEXED = 3;
constexpr std::uint8_t BIT_DEPTH = 8;
constexpr std::size_t CHUNK_FRAME_BYTES = 12;  // length, type, CRC
constexpr std::size_t IHDR_BYTES = 13;
constexpr std::size_t MAX_PALETTE_ENTRIES = 256;
constexpr std::size_t FIRST_CHUNK = PNG_SIGNATURE.size() + CHUNK_FRAME_BYTES + IHDR_BYTES;  // byte 33

bool is_type(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view type)
{
    return std::equal(type.begin(), type.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// A chunk type as a message shows it: it can be any bytes, so anything but
// printable ASCII is '?'.
std::string shown_reason(std::string_view reason)
{
    std::string out(reason);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c < ' ' || c > '~'; }, '?');
    return out;
}

// The distinct colors of the decoded RGBA pixels in order, fully
// transparent ones skipped.
std::vector<rgb_color> distinct_colors(std::span<const std::uint8_t> pixels)
{
    std::vector<bool> seen(std::size_t{1} << 24U);
    std::vector<rgb_color> colors;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        if (pixels[i + 3] == 0) {
            continue;
        }
        const std::size_t key =
            (std::size_t{pixels[i]} << 16U) | (std::size_t{pixels[i + 1]} << 8U) | pixels[i + 2];
        if (!seen[key]) {
            seen[key] = true;
            colors.push_back({pixels[i], pixels[i + 1], pixels[i + 2]});
        }
    }
    return colors;
}

palette_reading decoded_colors(std::span<const std::uint8_t> bytes)
{
    const rgba_pixels image = decode_png_pixels(bytes);
    if (!image.error.empty()) {
        return {{}, image.error};
    }
    palette_reading reading{distinct_colors(image.pixels), {}};
    if (reading.colors.empty()) {
        reading.error = "every pixel of the image is fully transparent";
    }
    return reading;
}

// Why the chunk at byte `at` is not whole in the file, or "" when it is.
std::string chunk_error(std::span<const std::uint8_t> bytes, std::size_t at)
{
    if (bytes.size() - at < CHUNK_FRAME_BYTES) {
        return byte_error(at, "the file ends inside a chunk's length, type and CRC");
    }
    const std::uint32_t length = u32_at(bytes, at);
    if (bytes.size() - at - CHUNK_FRAME_BYTES < length) {
        return byte_error(at,
                          "the chunk is " + std::to_string(length) + " bytes long, more than the file holds");
    }
    return {};
}

// Why the CRC of the whole chunk at byte `at` does not match its type and
// data, or "" when it does.
std::string crc_error(std::span<const std::uint8_t> bytes, std::size_t at)
{
    const std::uint32_t length = u32_at(bytes, at);
    if (png_crc(bytes.subspan(at + 4, 4 + std::size_t{length})) == u32_at(bytes, at + 8 + length)) {
        return {};
    }
    const std::string type(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
    return byte_error(at, "chunk " + shown_reason(type) + " is damaged (its CRC does not match its bytes)");
}

// Why a chunk from IHDR to IEND is not whole or is damaged, or "" when all
// are whole and their CRCs match. stb_image sizes its buffer for the image
// data by the lengths the chunks declare before it reads them: unchecked, a
// file of 100 bytes could have it ask for 2 GiB. A file cut inside IEND's
// CRC is taken, as decoders take it (they read only IEND's length and type).
std::string chunks_error(std::span<const std::uint8_t> bytes)
{
    std::size_t at = PNG_SIGNATURE.size();
    while (at < bytes.size()) {
        const bool end = bytes.size() - at >= 8 && is_type(bytes, at + 4, "IEND");
        if (end && bytes.size() - at < CHUNK_FRAME_BYTES) {
            return {};
        }
        std::string error = chunk_error(bytes, at);
        if (error.empty()) {
            error = crc_error(bytes, at);
        }
        if (!error.empty() || end) {
            return error;
        }
        at += CHUNK_FRAME_BYTES + u32_at(bytes, at);
    }
    return {};
}

// The PLTE chunk's entries of an indexed image.
palette_reading plte_entries(std::span<const std::uint8_t> bytes)
{
    std::size_t at = FIRST_CHUNK;
    while (at < bytes.size()) {
        std::string error = chunk_error(bytes, at);
        if (!error.empty()) {
            return {{}, std::move(error)};
        }
        const std::uint32_t length = u32_at(bytes, at);
        if (is_type(bytes, at + 4, "IDAT") || is_type(bytes, at + 4, "IEND")) {
            break;
        }
        if (is_type(bytes, at + 4, "PLTE")) {
            if (length == 0 || length % 3 != 0 || length / 3 > MAX_PALETTE_ENTRIES) {
                return {{},
                        byte_error(at, "a palette of " + std::to_string(length) +
                                           " bytes is not 1 to 256 colors of 3 bytes")};
            }
            palette_reading reading;
            for (std::size_t entry = at + 8; entry < at + 8 + length; entry += 3) {
                reading.colors.push_back({bytes[entry], bytes[entry + 1], bytes[entry + 2]});
            }
            return reading;
        }
        at += CHUNK_FRAME_BYTES + length;
    }
    return {{}, byte_error(at, "the indexed image has no palette (PLTE chunk) before its image data")};
}

// The palette index of each pixel of the indexed image `bytes`, whose
// palette `entries` are, rows top to bottom: the image decoded with a
// palette of 256 grays in place of its own. Empty when it cannot be decoded.
std::vector<std::uint8_t> pixel_indices(std::span<const std::uint8_t> bytes, std::size_t plte_at,
                                        std::size_t plte_length, std::uint32_t& width, std::uint32_t& height)
{
    std::vector<std::uint8_t> grays;
    for (std::size_t i = 0; i < MAX_PALETTE_ENTRIES; ++i) {
        grays.insert(grays.end(), 3, static_cast<std::uint8_t>(i));
    }
    std::vector<std::uint8_t> copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(plte_at));
    append_png_chunk(copy, {'P', 'L', 'T', 'E'}, grays);
    copy.insert(copy.end(),
                bytes.begin() + static_cast<std::ptrdiff_t>(plte_at + CHUNK_FRAME_BYTES + plte_length),
                bytes.end());
    const rgba_pixels image = decode_png_pixels(copy);
    if (!image.error.empty()) {
        return {};
    }
    width = image.width;
    height = image.height;
    std::vector<std::uint8_t> indices;
    indices.reserve(image.pixels.size() / 4);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        indices.push_back(image.pixels[i]);
    }
    return indices;
}

// The index of each square of a strip of equal squares, one index each, in
// a row (width a whole number of times its height) or a column: none when
// the image is no such strip of 2 squares or more.
std::vector<std::uint8_t> strip_squares(const std::vector<std::uint8_t>& indices, std::uint32_t width,
                                        std::uint32_t height)
{
    const bool row = width > height && width % height == 0;
    const bool column = height > width && height % width == 0;
    if (!row && !column) {
        return {};
    }
    const std::uint32_t side = row ? height : width;
    std::vector<std::uint8_t> squares;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::size_t square = row ? x / side : y / side;
            const std::uint8_t index = indices[std::size_t{y} * width + x];
            if (square == squares.size()) {
                squares.push_back(index);
            } else if (squares[square] != index) {
                return {};
            }
        }
    }
    return squares;
}

// The colors of an indexed image: a strip of squares whose squares show
// every palette entry gives them in its squares' order, whatever order PLTE
// holds them in (a warning says when they differ); any other image gives
// PLTE's entries in order.
palette_reading palette_entries(std::span<const std::uint8_t> bytes)
{
    palette_reading reading = plte_entries(bytes);
    if (!reading.error.empty()) {
        return reading;
    }
    std::size_t at = FIRST_CHUNK;
    while (!is_type(bytes, at + 4, "PLTE")) {
        at += CHUNK_FRAME_BYTES + u32_at(bytes, at);
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const std::vector<std::uint8_t> indices = pixel_indices(bytes, at, u32_at(bytes, at), width, height);
    if (indices.empty()) {
        return decoded_colors(bytes);  // its reason for refusing the image
    }
    const std::vector<std::uint8_t> squares = strip_squares(indices, width, height);
    std::vector<bool> shown(reading.colors.size());
    for (const std::uint8_t index : squares) {
        if (index >= reading.colors.size()) {
            return {{},
                    byte_error(at, "a square of the strip has index " + std::to_string(index) +
                                       ", past the palette's " + std::to_string(reading.colors.size()) +
                                       " entries")};
        }
        shown[index] = true;
    }
    if (squares.empty() || std::find(shown.begin(), shown.end(), false) != shown.end()) {
        return reading;  // no strip, or one that leaves a palette entry out: PLTE's order
    }
    std::vector<rgb_color> colors;
    colors.reserve(squares.size());
    for (const std::uint8_t index : squares) {
        colors.push_back(reading.colors[index]);
    }
    if (colors != reading.colors) {
        reading.warning = "the strip's squares show its colors in another order than its palette (PLTE "
                          "chunk) holds them: they were read in the squares' order";
    }
    reading.colors = std::move(colors);
    return reading;
}

}  // namespace

std::vector<std::uint8_t> format_png_palette(const slot_colors& colors, std::uint32_t pixels)
{
    const std::uint32_t width = static_cast<std::uint32_t>(colors.size()) * pixels;
    std::vector<std::uint8_t> out(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end());

    std::vector<std::uint8_t> header;
    append_u32(header, width);
    append_u32(header, pixels);
    header.insert(header.end(), {BIT_DEPTH, INDEXED, 0, 0, 0});
    append_png_chunk(out, {'I', 'H', 'D', 'R'}, header);

    std::vector<std::uint8_t> palette;
    for (const rgb_color& color : colors) {
        palette.insert(palette.end(), {color.red, color.green, color.blue});
    }
    append_png_chunk(out, {'P', 'L', 'T', 'E'}, palette);

    std::vector<std::uint8_t> rows;
    for (std::uint32_t y = 0; y < pixels; ++y) {
        rows.push_back(0);  // filter type None
        for (std::uint32_t x = 0; x < width; ++x) {
            rows.push_back(static_cast<std::uint8_t>(x / pixels));
        }
    }
    const std::vector<std::uint8_t> data = deflated(rows);
    if (data.empty()) {
        return {};
    }
    append_png_chunk(out, {'I', 'D', 'A', 'T'}, data);

    append_png_chunk(out, {'I', 'E', 'N', 'D'}, {});
    return out;
}

palette_reading read_png_palette(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < PNG_SIGNATURE.size() ||
        !std::equal(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end(), bytes.begin())) {
        return {{}, byte_error(0, "not a PNG image (its first 8 bytes are not the PNG signature)")};
    }
    if (bytes.size() < PNG_SIGNATURE.size() + CHUNK_FRAME_BYTES + IHDR_BYTES ||
        u32_at(bytes, PNG_SIGNATURE.size()) != IHDR_BYTES || !is_type(bytes, 12, "IHDR")) {
        return {{},
                byte_error(PNG_SIGNATURE.size(), "the image does not begin with its 13-byte header (IHDR)")};
    }
    const std::uint32_t width = u32_at(bytes, 16);
    const std::uint32_t height = u32_at(bytes, 20);
    if (width == 0 || height == 0 || width > PNG_LARGEST_SIDE || height > PNG_LARGEST_SIDE) {
        return {{},
                byte_error(16, "the image is " + std::to_string(width) + " x " + std::to_string(height) +
                                   " pixels, this reads 1 x 1 to 4096 x 4096")};
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return {{}, "the image file is too large to read (over 2 GiB)"};
    }
    std::string error = chunks_error(bytes);
    if (!error.empty()) {
        return {{}, std::move(error)};
    }
    if (bytes[25] == INDEXED) {
        return palette_entries(bytes);
    }
    return decoded_colors(bytes);
}
