// A PNG's image data checked whole (png_image_data.h): inflated by
// png_pixels.h's inflater into a buffer of the rows' size, then each row's
// filter type and, when the palette holds fewer entries than the bit depth
// can name, each pixel's index.
#include "png_image_data.h"

#include "palette.h"
#include "png_pixels.h"

#include "text_lines.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint8_t LAST_FILTER = 4;  // Paeth

// The image data's IDAT chunks as one stream: where each chunk's data lies
// in the file and in the stream.
struct image_data {
    std::vector<std::uint8_t> joined;      // the stream, when more than one chunk holds it
    std::span<const std::uint8_t> stream;  // the stream itself
    std::vector<std::size_t> file_at;      // each IDAT's first data byte in the file
    std::vector<std::size_t> stream_at;    // and in the stream
};

image_data joined_image_data(std::span<const std::uint8_t> png, const png_chunks& chunks)
{
    image_data data;
    std::size_t total = 0;
    for (const png_chunk& chunk : chunks.chunks) {
        if (chunk.type == std::array<char, 4>{'I', 'D', 'A', 'T'}) {
            data.file_at.push_back(chunk.at + 8);
            data.stream_at.push_back(total);
            total += chunk.length;
        }
    }
    if (data.file_at.size() == 1) {
        data.stream = png.subspan(data.file_at[0], total);
        return data;
    }
    data.joined.reserve(total);
    for (std::size_t i = 0; i < data.file_at.size(); ++i) {
        const std::size_t end = i + 1 < data.stream_at.size() ? data.stream_at[i + 1] : total;
        const auto from = png.begin() + static_cast<std::ptrdiff_t>(data.file_at[i]);
        data.joined.insert(data.joined.end(), from,
                           from + static_cast<std::ptrdiff_t>(end - data.stream_at[i]));
    }
    data.stream = data.joined;
    return data;
}

// The file's byte of the stream's byte `at` (its end: the last IDAT's end).
std::size_t file_byte(const image_data& data, std::size_t at)
{
    const auto after = std::upper_bound(data.stream_at.begin(), data.stream_at.end(), at);
    const auto chunk = static_cast<std::size_t>(after - data.stream_at.begin()) - 1;
    return data.file_at[chunk] + (at - data.stream_at[chunk]);
}

std::uint32_t adler32(std::span<const std::uint8_t> bytes)
{
    constexpr std::uint32_t MODULUS = 65521;
    constexpr std::size_t RUN = 5552;  // the most bytes before the sums can overflow 32 bits
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    const std::uint8_t* at = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const std::size_t run = std::min(left, RUN);
        for (const std::uint8_t* const end = at + run; at != end; ++at) {
            a += *at;
            b += a;
        }
        a %= MODULUS;
        b %= MODULUS;
        left -= run;
    }
    return (b << 16U) | a;
}

// Whether the stream opens as a zlib stream a PNG may hold (deflate, a
// window of at most 32 KiB, no preset dictionary, the header's check).
bool opens_as_zlib(std::span<const std::uint8_t> stream)
{
    constexpr unsigned DEFLATE = 8;
    constexpr unsigned LARGEST_WINDOW = 7;
    constexpr unsigned PRESET_DICTIONARY = 0x20;
    if (stream.size() < 2) {
        return false;
    }
    return (stream[0] & 0x0FU) == DEFLATE && (stream[0] >> 4U) <= LARGEST_WINDOW &&
           (stream[1] & PRESET_DICTIONARY) == 0 && (stream[0] * 256U + stream[1]) % 31U == 0;
}

// One image the rows are of: the whole image, or one pass of Adam7.
struct pass {
    std::uint32_t width;
    std::uint32_t height;
};

std::vector<pass> passes_of(const png_header& header)
{
    if (header.interlace == 0) {
        return {{header.width, header.height}};
    }
    // Each pass's first column and row, and its steps across and down.
    constexpr std::array<std::array<std::uint32_t, 4>, 7> ADAM7 = {
        {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
    std::vector<pass> passes;
    for (const auto& [x, y, across, down] : ADAM7) {
        const std::uint32_t width = header.width > x ? (header.width - x + across - 1) / across : 0;
        const std::uint32_t height = header.height > y ? (header.height - y + down - 1) / down : 0;
        if (width > 0 && height > 0) {
            passes.push_back({width, height});
        }
    }
    return passes;
}

std::size_t channels_of(std::uint8_t color_type)
{
    switch (color_type) {
    case PNG_RGB:
        return 3;
    case PNG_GRAY_ALPHA:
        return 2;
    case PNG_RGBA:
        return 4;
    default:
        return 1;
    }
}

// Undoes the filter of `row` (row_bytes bytes after its filter byte) in
// place, given the row above (null for a pass's first) and `step`, the bytes
// of a whole pixel (at least 1).
void unfilter(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* above, std::size_t row_bytes,
              std::size_t step)
{
    for (std::size_t i = 0; i < row_bytes; ++i) {
        const int left = i >= step ? row[i - step] : 0;
        const int up = above != nullptr ? above[i] : 0;
        const int up_left = above != nullptr && i >= step ? above[i - step] : 0;
        int predicted = 0;
        switch (filter) {
        case 1:
            predicted = left;
            break;
        case 2:
            predicted = up;
            break;
        case 3:
            predicted = (left + up) / 2;
            break;
        default: {
            const int p = left + up - up_left;
            const int to_left = p > left ? p - left : left - p;
            const int to_up = p > up ? p - up : up - p;
            const int to_up_left = p > up_left ? p - up_left : up_left - p;
            predicted = to_left <= to_up && to_left <= to_up_left ? left : to_up <= to_up_left ? up : up_left;
            break;
        }
        }
        row[i] = static_cast<std::uint8_t>(row[i] + predicted);
    }
}

// The first pixel of `row` (`width` pixels of `depth` bits) whose index is
// `entries` or more; `width` when there is none.
std::uint32_t first_past_palette(const std::uint8_t* row, std::uint32_t width, std::uint8_t depth,
                                 std::size_t entries)
{
    const unsigned per_byte = 8U / depth;
    const unsigned mask = (1U << depth) - 1U;
    for (std::uint32_t x = 0; x < width; ++x) {
        const unsigned shift = 8U - depth * (x % per_byte + 1);
        if (((row[x / per_byte] >> shift) & mask) >= entries) {
            return x;
        }
    }
    return width;
}

// True when a byte of a row holds an index past the palette: a table by
// byte, so that a row is checked a byte at a time.
std::array<bool, 256> bytes_past_palette(std::uint8_t depth, std::size_t entries)
{
    std::array<bool, 256> past{};
    const unsigned per_byte = 8U / depth;
    const unsigned mask = (1U << depth) - 1U;
    for (unsigned byte = 0; byte < past.size(); ++byte) {
        for (unsigned k = 0; k < per_byte; ++k) {
            past[byte] = past[byte] || ((byte >> (depth * k)) & mask) >= entries;
        }
    }
    return past;
}

// The first pixel of `row` (`width` pixels in `row_bytes` bytes) whose
// index is past the palette; `width` when there is none. The row is checked
// a byte at a time but for its last byte, which may end in unused bits.
std::uint32_t index_past_palette(const std::uint8_t* row, std::uint32_t width, std::size_t row_bytes,
                                 std::uint8_t depth, std::size_t entries, const std::array<bool, 256>& past)
{
    const std::uint8_t* const last = row + row_bytes - 1;
    if (std::any_of(row, last, [&past](std::uint8_t byte) { return past[byte]; })) {
        return first_past_palette(row, width, depth, entries);
    }
    const auto before = static_cast<std::uint32_t>((row_bytes - 1) * (8U / depth));
    return before + first_past_palette(last, width - before, depth, entries);
}

// Why the inflated rows are not the image's: a filter type past 4, or an
// index past the palette; empty when they are. With `from_16`, the pixels of
// index 16 and above of 8-bit indexed rows are counted into it.
std::string rows_error(std::uint8_t* rows, const png_chunks& chunks, std::size_t first_byte,
                       std::uint64_t* from_16)
{
    const png_header& header = chunks.header;
    const std::size_t bits = std::size_t{header.bit_depth} * channels_of(header.color_type);
    const std::size_t step = std::max<std::size_t>(1, bits / 8);
    const bool indexed = header.color_type == PNG_INDEXED;
    const std::size_t entries = indexed ? chunks.chunks[chunks.palette].length / 3 : 0;
    const bool check_indices = indexed && entries < (std::size_t{1} << header.bit_depth);
    const bool count = from_16 != nullptr && indexed && header.bit_depth == 8 && entries > 16;
    const std::array<bool, 256> past =
        check_indices ? bytes_past_palette(header.bit_depth, entries) : std::array<bool, 256>{};
    const std::vector<pass> passes = passes_of(header);
    std::size_t at = 0;
    for (std::size_t p = 0; p < passes.size(); ++p) {
        const std::size_t row_bytes = (std::size_t{passes[p].width} * bits + 7) / 8;
        const std::string where = passes.size() > 1 ? " of pass " + std::to_string(p + 1) : std::string();
        const std::uint8_t* above = nullptr;
        for (std::uint32_t y = 0; y < passes[p].height; ++y, at += row_bytes + 1) {
            const std::uint8_t filter = rows[at];
            std::uint8_t* const row = rows + at + 1;
            if (filter > LAST_FILTER) {
                return byte_error(first_byte, "row " + std::to_string(y + 1) + where +
                                                  " of the image data has filter type " +
                                                  std::to_string(filter) +
                                                  ", which is none of PNG's (0 to 4)");
            }
            if ((check_indices || count) && filter != 0) {
                unfilter(filter, row, above, row_bytes, step);
            }
            if (count) {
                *from_16 += static_cast<std::uint64_t>(std::count_if(
                    row, row + row_bytes, [](std::uint8_t index) { return index >= SLOT_COLORS; }));
            }
            if (check_indices) {
                const std::uint32_t x =
                    index_past_palette(row, passes[p].width, row_bytes, header.bit_depth, entries, past);
                if (x < passes[p].width) {
                    return byte_error(first_byte,
                                      "pixel " + std::to_string(x + 1) + " of row " + std::to_string(y + 1) +
                                          where + " has an index past the palette's " +
                                          std::to_string(entries) + (entries == 1 ? " entry" : " entries"));
                }
            }
            above = row;
        }
    }
    return {};
}

}  // namespace

std::string png_image_data_error(std::span<const std::uint8_t> png, const png_chunks& chunks,
                                 std::uint64_t* from_16)
{
    const image_data data = joined_image_data(png, chunks);
    const std::size_t first_byte = data.file_at[0];
    if (!opens_as_zlib(data.stream)) {
        return byte_error(first_byte, "the image data does not open as a zlib stream");
    }
    const png_header& header = chunks.header;
    const std::size_t bits = std::size_t{header.bit_depth} * channels_of(header.color_type);
    std::size_t expected = 0;
    std::size_t rows = 0;
    for (const pass& p : passes_of(header)) {
        expected += std::size_t{p.height} * ((std::size_t{p.width} * bits + 7) / 8 + 1);
        rows += p.height;
    }
    // Left uninitialized: the inflater writes every byte that is read.
    const std::unique_ptr<std::uint8_t[]> inflated(new std::uint8_t[expected]);
    const inflation made = inflate_zlib(data.stream, std::span(inflated.get(), expected));
    if (made.overflows) {
        return byte_error(first_byte, "the image data inflates to more than the " + std::to_string(rows) +
                                          " rows of the image's header");
    }
    if (!made.error.empty()) {
        return byte_error(file_byte(data, std::min(made.consumed, data.stream.size() - 1)),
                          "the image data cannot be inflated (" + made.error + ")");
    }
    if (made.size < expected) {
        return byte_error(first_byte, "the image data ends inside its rows: it inflates to " +
                                          std::to_string(made.size) + " bytes, the " + std::to_string(rows) +
                                          " rows of the image's header take " + std::to_string(expected));
    }
    const std::size_t left = data.stream.size() - made.consumed;
    const std::size_t check_at = file_byte(data, std::min(made.consumed, data.stream.size() - 1));
    if (left < 4) {
        return byte_error(check_at, "the image data's zlib stream ends before its Adler-32 check");
    }
    const std::uint32_t stored = (std::uint32_t{data.stream[made.consumed]} << 24U) |
                                 (std::uint32_t{data.stream[made.consumed + 1]} << 16U) |
                                 (std::uint32_t{data.stream[made.consumed + 2]} << 8U) |
                                 data.stream[made.consumed + 3];
    const std::uint32_t computed = adler32(std::span(inflated.get(), expected));
    if (stored != computed) {
        return byte_error(check_at, "the image data's Adler-32 is " + hex32(stored) +
                                        ", its inflated rows give " + hex32(computed));
    }
    if (left > 4) {
        return byte_error(file_byte(data, made.consumed + 4),
                          std::to_string(left - 4) + " bytes of image data follow its zlib stream's end");
    }
    return rows_error(inflated.get(), chunks, first_byte, from_16);
}

std::string whole_png_error(std::span<const std::uint8_t> png, png_chunks& chunks)
{
    chunks = read_png_chunks(png);
    return chunks.error.empty() ? png_image_data_error(png, chunks) : chunks.error;
}
