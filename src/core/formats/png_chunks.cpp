// A PNG file as its chunks (layout in png_chunks.h): every chunk framed,
// its CRC checked and its place in the file checked, nothing decoded.
#include "png_chunks.h"

#include "byte_order.h"
#include "text_lines.h"

#include <algorithm>
#include <climits>
#include <string_view>

namespace {

// Every PNG opens with these 8 bytes; read_png_chunks compares them before anything else and
// reports byte 0 when they differ.
constexpr std::array<std::uint8_t, 8> SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The IHDR data: width (4 bytes), height (4), then depth, color type, compression, filter and
// interlace (1 each), 4 + 4 + 5 = 13.
constexpr std::uint32_t IHDR_BYTES = 13;
// A length field above 2^31 - 1 is refused even when the file holds that many bytes.
constexpr std::uint32_t LONGEST_CHUNK = 0x7FFFFFFFU;
// A PLTE of 771 bytes (257 colors) is refused by this bound.
constexpr std::size_t LARGEST_PALETTE = 256;

// CRC-32 tables for eight bytes a step: TABLES[0] is the byte-wise table,
// TABLES[k] the CRC of a byte followed by k zero bytes.
using crc_tables = std::array<std::array<std::uint32_t, 256>, 8>;

// Built at compile time: table 0 bit by bit from the reflected polynomial 0xEDB88320, each later
// table from the one before it.
constexpr crc_tables make_crc_tables()
{
    crc_tables tables{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) {
            // One bit a step: when the low bit is set, shift and xor the polynomial; otherwise
            // shift only.
            c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1U) : c >> 1U;
        }
        tables[0][n] = c;
    }
    for (std::size_t k = 1; k < tables.size(); ++k) {
        for (std::size_t n = 0; n < 256; ++n) {
            const std::uint32_t before = tables[k - 1][n];
            // Feeding one zero byte to the CRC `before`: the low byte drops out and is folded
            // through table 0, as (c >> 8) ^ table[c & 0xFF] with a zero input byte.
            tables[k][n] = (before >> 8U) ^ tables[0][before & 0xFFU];
        }
    }
    return tables;
}

constexpr crc_tables CRC_TABLES = make_crc_tables();

// Little-endian, so the first of the four bytes lands in the low bits, where a reflected CRC takes
// its next input byte.
std::uint32_t little_u32(const std::uint8_t* at)
{
    return std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8U) | (std::uint32_t{at[2]} << 16U) |
           (std::uint32_t{at[3]} << 24U);
}

// ASCII letters only: a type holding a digit, space or any other byte fails.
bool is_letter(std::uint8_t byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// The type is four chars with no terminating null, so its size is given explicitly.
bool is(const png_chunk& chunk, std::string_view type)
{
    return std::string_view(chunk.type.data(), chunk.type.size()) == type;
}

// "the PLTE chunk", the subject the messages open with.
std::string named(const png_chunk& chunk)
{
    return "the " + std::string(chunk.type.data(), chunk.type.size()) + " chunk";
}

// Why `header` is no PNG header this reads; empty when it is one.
std::string header_error(const png_header& header, std::span<const std::uint8_t> data)
{
    // Size is checked first, so a 0 x 10 or 5000 x 1 image is refused before its color type is
    // looked at.
    if (header.width == 0 || header.height == 0 || header.width > PNG_LARGEST_SIDE ||
        header.height > PNG_LARGEST_SIDE) {
        return "the image is " + std::to_string(header.width) + " x " + std::to_string(header.height) +
               " pixels, this reads 1 x 1 to 4096 x 4096";
    }
    const std::uint8_t depth = header.bit_depth;
    bool valid = false;
    // An unknown color type returns at once, so its depth is never judged; gray takes any depth,
    // indexed at most 8, the others 8 or 16.
    switch (header.color_type) {
    case PNG_GRAY:
        valid = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        break;
    case PNG_INDEXED:
        valid = depth == 1 || depth == 2 || depth == 4 || depth == 8;
        break;
    case PNG_RGB:
    case PNG_GRAY_ALPHA:
    case PNG_RGBA:
        valid = depth == 8 || depth == 16;
        break;
    default:
        return "color type " + std::to_string(header.color_type) + " is none of PNG's (0, 2, 3, 4 or 6)";
    }
    if (!valid) {
        return "bit depth " + std::to_string(depth) + " is not one of color type " +
               std::to_string(header.color_type);
    }
    // `data` is the IHDR's 13 data bytes; bytes 10 and 11, compression and filter method, are read
    // here because png_header does not keep them.
    if (data[10] != 0 || data[11] != 0) {
        return "compression and filter method must be 0";
    }
    if (header.interlace > 1) {
        return "interlace method " + std::to_string(header.interlace) + " is neither 0 nor 1";
    }
    return {};
}

// Why `chunk`, at its place among the chunks read so far, is out of order;
// empty when it is in order. `seen` is what came before it.
struct seen_chunks {
    bool palette = false;
    // PLTE length / 3, the most alpha bytes an indexed image's tRNS may hold.
    std::size_t palette_entries = 0;
    bool transparency = false;
    bool image_data = false;
    bool after_image_data = false;  // a chunk other than IDAT after IDAT
};

// Why a tRNS chunk is none that `header`'s image may have: an indexed
// image's after PLTE, before IDAT, one alpha byte for at most each palette
// entry; a gray image's one 2-byte sample, an RGB image's three; none for
// an image with alpha.
std::string transparency_error(const png_chunk& chunk, const png_header& header, const seen_chunks& seen)
{
    // For a palette of 4 entries, a tRNS of 0 to 4 bytes passes and one of 5 is refused.
    switch (header.color_type) {
    case PNG_INDEXED:
        if (!seen.palette || seen.image_data) {
            return named(chunk) + " of an indexed image must come after PLTE and before IDAT";
        }
        if (chunk.length > seen.palette_entries) {
            return named(chunk) + " holds " + std::to_string(chunk.length) + " alpha values, more than the " +
                   std::to_string(seen.palette_entries) + " entries of the palette";
        }
        return {};
    case PNG_GRAY:
    case PNG_RGB: {
        // Gray has one 16-bit sample (2 bytes), RGB three (6 bytes), whatever the image's bit
        // depth.
        const std::uint32_t length = header.color_type == PNG_GRAY ? 2 : 6;
        if (seen.image_data) {
            return named(chunk) + " must come before the image data";
        }
        if (chunk.length != length) {
            return named(chunk) + " of " + std::string(header.color_type == PNG_GRAY ? "a gray" : "an RGB") +
                   " image is " + std::to_string(length) + " bytes, not " + std::to_string(chunk.length);
        }
        return {};
    }
    // Gray with alpha and RGBA, the only other types header_error lets through, already carry
    // alpha.
    default:
        return named(chunk) + " is not allowed in an image with an alpha channel";
    }
}

// Judges every chunk after the first, returning the first rule it breaks: a second IHDR, PLTE's
// place and size, tRNS through transparency_error, an indexed image's IDAT without PLTE, IDAT
// chunks split apart, then an unknown critical type. A PLTE that passes its own checks falls
// through to the later ones, none of which refuse it.
std::string order_error(const png_chunk& chunk, const png_header& header, const seen_chunks& seen)
{
    if (is(chunk, "IHDR")) {
        return named(chunk) + " appears twice";
    }
    if (is(chunk, "PLTE")) {
        if (seen.palette) {
            return named(chunk) + " appears twice";
        }
        if (seen.image_data || seen.transparency) {
            return named(chunk) + " comes after the image data or its transparency";
        }
        // 768 bytes (256 colors) passes; 0, 770 (not a multiple of 3) and 771 do not.
        if (chunk.length == 0 || chunk.length % 3 != 0 || chunk.length / 3 > LARGEST_PALETTE) {
            return "a palette of " + std::to_string(chunk.length) +
                   " bytes is not 1 to 256 colors of 3 bytes";
        }
    }
    if (is(chunk, "tRNS")) {
        return transparency_error(chunk, header, seen);
    }
    if (is(chunk, "IDAT") && header.color_type == PNG_INDEXED && !seen.palette) {
        return "the indexed image has no palette (PLTE chunk) before its image data";
    }
    // IDAT, tEXt, IDAT is refused at the second IDAT: the tEXt set after_image_data.
    if (is(chunk, "IDAT") && seen.after_image_data) {
        return "the image data is split by another chunk: its IDAT chunks must follow one another";
    }
    // A capital first letter marks a critical chunk; ancillary ones such as tEXt pass unread.
    if (chunk.type[0] >= 'A' && chunk.type[0] <= 'Z' && !is(chunk, "PLTE") && !is(chunk, "IDAT") &&
        !is(chunk, "IEND")) {
        return named(chunk) + " is critical (its type begins with a capital) and unknown: no PNG reader can "
                              "show the image without it";
    }
    return {};
}

}  // namespace

// Eight bytes a step: the running CRC is xored into the first four, each of the eight bytes is
// looked up in the table for how many bytes follow it in the block (the first in table 7, the last
// in table 0), and the eight lookups xored give the CRC after all eight. Leftover bytes go one at
// a time; the start value of all ones and the final inversion are CRC-32's.
std::uint32_t png_crc(std::span<const std::uint8_t> type_and_data)
{
    const crc_tables& t = CRC_TABLES;
    std::uint32_t c = 0xFFFFFFFFU;
    const std::uint8_t* at = type_and_data.data();
    std::size_t left = type_and_data.size();
    for (; left >= 8; left -= 8, at += 8) {
        const std::uint32_t one = c ^ little_u32(at);
        const std::uint32_t two = little_u32(at + 4);
        c = t[7][one & 0xFFU] ^ t[6][(one >> 8U) & 0xFFU] ^ t[5][(one >> 16U) & 0xFFU] ^ t[4][one >> 24U] ^
            t[3][two & 0xFFU] ^ t[2][(two >> 8U) & 0xFFU] ^ t[1][(two >> 16U) & 0xFFU] ^ t[0][two >> 24U];
    }
    for (; left > 0; --left, ++at) {
        c = t[0][(c ^ *at) & 0xFFU] ^ (c >> 8U);
    }
    return c ^ 0xFFFFFFFFU;
}

void renew_png_crc(std::vector<std::uint8_t>& png, const png_chunk& chunk)
{
    // The chunk's type sits at at + 4 and its CRC at at + 8 + length; chunk.length must still be
    // the data's length, since the length field is not rewritten.
    const std::uint32_t crc = png_crc(std::span(png).subspan(chunk.at + 4, 4 + std::size_t{chunk.length}));
    // Written to a scratch vector, then copied over the old four CRC bytes, so png keeps its size.
    std::vector<std::uint8_t> bytes;
    append_u32(bytes, crc);
    std::copy(bytes.begin(), bytes.end(),
              png.begin() + static_cast<std::ptrdiff_t>(chunk.at + 8 + chunk.length));
}

void append_png_chunk(std::vector<std::uint8_t>& out, const std::array<char, 4>& type,
                      std::span<const std::uint8_t> data)
{
    append_u32(out, static_cast<std::uint32_t>(data.size()));
    // The CRC starts at the type, leaving out the length field appended before it.
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    append_u32(out, png_crc(std::span(out).subspan(start)));
}

png_chunks read_png_chunks(std::span<const std::uint8_t> bytes)
{
    png_chunks read;
    if (bytes.size() < SIGNATURE.size() || !std::equal(SIGNATURE.begin(), SIGNATURE.end(), bytes.begin())) {
        read.error = byte_error(0, "not a PNG image (its first 8 bytes are not the PNG signature)");
        return read;
    }
    // Larger files are refused before any chunk is framed.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        read.error = "the image file is too large to read (over 2 GiB)";
        return read;
    }
    seen_chunks seen;
    // `at` is always the length field of the next chunk, advanced by 12 plus the data length.
    std::size_t at = SIGNATURE.size();
    while (true) {
        // Exactly at the end means no IEND came; otherwise fewer than 12 bytes remain for a
        // chunk's frame.
        if (bytes.size() - at < PNG_CHUNK_FRAME_BYTES) {
            read.error =
                byte_error(at, at == bytes.size() ? "the file ends before its IEND chunk"
                                                  : "the file ends inside a chunk's length, type and CRC");
            return read;
        }
        png_chunk chunk{at, u32_at(bytes, at), {}};
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4), 4, chunk.type.begin());
        if (!std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                         bytes.begin() + static_cast<std::ptrdiff_t>(at + 8), is_letter)) {
            read.error = byte_error(at + 4, "a chunk's type is not 4 letters: this is no PNG chunk");
            return read;
        }
        // At least 12 bytes are known to remain, so the subtraction cannot wrap: a 100-byte file
        // with a chunk at 33 leaves 100 - 33 - 12 = 55 bytes, too few for length 60.
        if (chunk.length > LONGEST_CHUNK || bytes.size() - at - PNG_CHUNK_FRAME_BYTES < chunk.length) {
            read.error = byte_error(at, named(chunk) + " is " + std::to_string(chunk.length) +
                                            " bytes long, more than the file holds");
            return read;
        }
        const std::uint32_t stored = u32_at(bytes, at + 8 + chunk.length);
        // The CRC is checked before the chunk's meaning, so a damaged IHDR is reported by its CRC,
        // not its contents.
        const std::uint32_t computed = png_crc(bytes.subspan(at + 4, 4 + std::size_t{chunk.length}));
        if (stored != computed) {
            read.error = byte_error(at + 8 + chunk.length, named(chunk) + "'s CRC is " + hex32(stored) +
                                                               ", its type and data give " + hex32(computed));
            return read;
        }
        // Only the first chunk is taken here, so order_error sees every later one and any IHDR it
        // meets is a second.
        if (read.chunks.empty()) {
            if (!is(chunk, "IHDR") || chunk.length != IHDR_BYTES) {
                read.error = byte_error(at, "the image does not begin with its 13-byte header (IHDR)");
                return read;
            }
            const std::span<const std::uint8_t> data = bytes.subspan(at + 8, IHDR_BYTES);
            // Width at 0, height at 4, bit depth at 8, color type at 9, interlace at 12.
            read.header = {u32_at(data, 0), u32_at(data, 4), data[8], data[9], data[12]};
            std::string error = header_error(read.header, data);
            if (!error.empty()) {
                read.error = byte_error(at + 8, error);
                return read;
            }
        } else {
            std::string error = order_error(chunk, read.header, seen);
            if (!error.empty()) {
                read.error = byte_error(at, error);
                return read;
            }
        }
        // Taken before the push, so it is PLTE's index; IHDR is always index 0, which is why 0 can
        // mean none.
        if (is(chunk, "PLTE")) {
            read.palette = read.chunks.size();
        }
        if (is(chunk, "PLTE")) {
            seen.palette_entries = chunk.length / 3;
        }
        // Updated only after this chunk passed order_error, so `seen` describes the chunks before
        // the next one; image_data is still the old value here, so the first IDAT does not set
        // after_image_data.
        seen.after_image_data = seen.after_image_data || (seen.image_data && !is(chunk, "IDAT"));
        seen.palette = seen.palette || is(chunk, "PLTE");
        seen.transparency = seen.transparency || is(chunk, "tRNS");
        seen.image_data = seen.image_data || is(chunk, "IDAT");
        read.chunks.push_back(chunk);
        at += PNG_CHUNK_FRAME_BYTES + chunk.length;
        // Any bytes after IEND are never read.
        if (is(chunk, "IEND")) {
            break;
        }
    }
    // chunks holds at least IHDR and IEND here; IHDR then IEND alone fails, with chunks and header
    // still filled in.
    if (!seen.image_data) {
        read.error =
            byte_error(read.chunks.back().at, "the image has no image data (IDAT chunk) before IEND");
    }
    return read;
}
