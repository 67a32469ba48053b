// Art in a slot's colors: indexed art at every bit depth by its PLTE
// entries alone (every other byte kept, the image data never decoded unless
// entries past 16 need counting), non-indexed art color for color from the
// slot it is drawn in, alpha kept, and the refusals.
#include "art_images.h"
#include "art_recolor.h"
#include "art_sheet.h"

#include <gtest/gtest.h>

namespace {

using art_images::indexed_art;
using art_images::indexed_png;

// Builds the colors of slot `s` so that they differ from those of art_colors, whose green is
// always 200 while a slot's green is 255 minus the entry's place; for s = 3, entry 0 is {48, 255,
// 31} and entry 1 is {49, 254, 31}.
slot_colors slot_of(int s)
{
    slot_colors colors{};
    for (std::size_t k = 0; k < colors.size(); ++k) {
        colors[k] = {static_cast<std::uint8_t>(s * 16 + static_cast<int>(k)),
                     static_cast<std::uint8_t>(255 - k), static_cast<std::uint8_t>(s * 10 + 1)};
    }
    return colors;
}

std::uint8_t at_rgb(const rgba_pixels& image, std::size_t pixel, std::size_t channel)
{
    // Decoded pixels are four bytes each, R G B A, so channel 3 is the alpha that the tests read.
    return image.pixels[pixel * 4 + channel];
}

rgb_color color_at(const rgba_pixels& image, std::size_t pixel)
{
    return {at_rgb(image, pixel, 0), at_rgb(image, pixel, 1), at_rgb(image, pixel, 2)};
}

struct depth_case {
    // Each case sets the bit depth, the number of PLTE entries and how many of the 35 pixels the
    // fill at the test's start gives an index of 16 or more, which recolor must report as outside.
    std::uint8_t depth;
    std::size_t entries;
    std::uint64_t past_16;  // pixels of index 16 and above
};

class RecolorsIndexedArt : public testing::TestWithParam<depth_case> {};

TEST_P(RecolorsIndexedArt, ByItsPaletteEntriesAlone)
{
    const depth_case& c = GetParam();
    indexed_art art;
    art.width = 7;  // rows that end inside a byte at depths below 8
    art.height = 5;
    art.depth = c.depth;
    art.palette = art_images::art_colors(c.entries);
    // Index 0 is fully transparent and index 1 half transparent; every index past the tRNS entries
    // decodes with alpha 255.
    art.alpha = {0, 128};
    // The tEXt chunks on both sides of the palette and image data must come through byte for byte.
    art.text = true;
    std::uint64_t past_16 = 0;
    for (std::size_t i = 0; i < std::size_t{art.width} * art.height; ++i) {
        // Indices step by 5 modulo the palette size; with 40 entries they cycle 0, 5, …, 35, four
        // of each eight at 16 or more, so 35 pixels give 4 × 4 + 0 (the tail 0, 5, 10) = 16; with
        // 256 entries i × 5 reaches 16 from i = 4, so 31 of them.
        art.indices.push_back(static_cast<std::uint8_t>((i * 5) % c.entries));
        past_16 += art.indices.back() >= 16 ? 1U : 0U;
    }
    // Checks the table against the fill, so that a wrong past_16 fails here and not as a puzzling
    // recolor count.
    ASSERT_EQ(past_16, c.past_16);
    const std::vector<std::uint8_t> png = indexed_png(art);
    const slot_colors to = slot_of(3);

    // Indexed art needs no source slot: its palette entries are swapped by place.
    const art_recoloring result = recolor_art(png, to, std::nullopt);
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.outside, c.past_16);
    // Recoloring indexed art only overwrites bytes, so the file keeps its length.
    ASSERT_EQ(result.bytes.size(), png.size());
    const png_chunks chunks = read_png_chunks(result.bytes);
    ASSERT_EQ(chunks.error, "");  // the PLTE chunk's CRC made anew
    const png_chunk& palette = chunks.chunks[chunks.palette];
    // Only the first 16 entries take slot colors; with 11 entries the 33 bytes after the PLTE
    // header change, and with 40 entries the last 24 keep their colors.
    const std::size_t swapped = std::min<std::size_t>(16, c.entries);
    for (std::size_t i = 0; i < png.size(); ++i) {
        // PLTE's data starts 8 bytes into the chunk (length and type), and its 4-byte CRC follows
        // the data; these are the only bytes allowed to differ.
        const bool entry = i >= palette.at + 8 && i < palette.at + 8 + 3 * swapped;
        const bool crc = i >= palette.at + 8 + palette.length && i < palette.at + 12 + palette.length;
        if (!entry && !crc) {
            // Comparing every other byte, IDAT included, shows that the image data was copied and
            // not re-encoded.
            ASSERT_EQ(result.bytes[i], png[i]) << "byte " << i;
        }
    }
    const std::vector<rgb_color> entries = art_palette(result.bytes, chunks);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i], i < 16 ? to[i] : art.palette[i]) << "entry " << i;
    }
    // Decoded, each pixel shows its index's color in the slot and its alpha.
    const rgba_pixels shown = decode_png_pixels(result.bytes);
    ASSERT_EQ(shown.error, "");
    for (std::size_t i = 0; i < art.indices.size(); ++i) {
        const std::size_t index = art.indices[i];
        EXPECT_EQ(color_at(shown, i), index < 16 ? to[index] : art.palette[index]) << "pixel " << i;
        // Alpha comes from tRNS by index, so recoloring must leave transparency exactly as it was.
        EXPECT_EQ(at_rgb(shown, i, 3), index < art.alpha.size() ? art.alpha[index] : 255) << "pixel " << i;
    }
}

// Depths 1, 2 and 4 fill their palettes, 4 with 11 entries leaves a palette short of its depth,
// and at 8 bits 40 and 256 entries put pixels past the 16 swapped ones.
INSTANTIATE_TEST_SUITE_P(Depths, RecolorsIndexedArt,
                         testing::Values(depth_case{1, 2, 0}, depth_case{2, 4, 0}, depth_case{4, 16, 0},
                                         depth_case{4, 11, 0}, depth_case{8, 16, 0}, depth_case{8, 40, 16},
                                         depth_case{8, 256, 31}));

// Malformed art that a reader could not open or that shows what its file
// does not say, each refused by recolor and sheet alike with one message:
// indexed art of 4 x 3 pixels, 8 bits, 16 palette entries, its PLTE at byte
// 33 and its image data's first byte at 101 (a stored block: the zlib
// header, 5 bytes of block header, 15 of rows, the Adler-32 at 123).
struct malformed_case {
    // Names the test instance through the name generator below, so it must be a valid test name.
    std::string name;
    std::vector<std::uint8_t> png;
    // The message expected from both recolor_art and art_sheet, with the byte offset it blames.
    std::string error;
};

indexed_art sixteen_colors()
{
    // Keeps the defaults, 4 × 3 pixels at 8 bits; indices 3 to 14 all fall within the 16 entries.
    indexed_art art;
    art.palette = art_images::art_colors(16);
    for (std::size_t i = 0; i < 12; ++i) {
        art.indices.push_back(static_cast<std::uint8_t>(i + 3));
    }
    return art;
}

std::vector<std::uint8_t> with_image_data(const std::vector<std::uint8_t>& data,
                                          const indexed_art& art = sixteen_colors())
{
    // Every IDAT of the art is replaced by a single one holding `data`, so a case controls the
    // whole zlib stream.
    return art_images::with_chunks(indexed_png(art), {'I', 'D', 'A', 'T'}, {{{'I', 'D', 'A', 'T'}, data}});
}

std::vector<std::uint8_t> rows_of(const indexed_art& art = sixteen_colors())
{
    // Three rows of a filter byte and four index bytes: 15 bytes, the second row's filter at
    // offset 5.
    return art_images::indexed_rows(art);
}

std::vector<malformed_case> malformed_cases()
{
    using art_images::stored_zlib;
    std::vector<malformed_case> cases;
    std::vector<std::uint8_t> rows = rows_of();
    // The error names the row counted from 1 but blames byte 101, where the image data starts.
    rows[5] = 9;  // the second row's filter byte
    cases.push_back({"bad_filter_byte", with_image_data(stored_zlib(rows)),
                     "byte 101: row 2 of the image data has filter type 9, which is none of PNG's (0 to 4)"});

    // `deflated` compresses, unlike stored_zlib, so dropping bytes cuts into Huffman-coded data
    // instead of raw rows.
    std::vector<std::uint8_t> cut = deflated(rows_of());
    cut.resize(cut.size() - 6);  // the Adler-32 and the last deflate bytes
    cases.push_back({"truncated_deflate", with_image_data(cut),
                     "byte 117: the image data cannot be inflated (bad huffman code)"});

    rows = rows_of();
    // Ten bytes are two of the three rows.
    rows.resize(10);
    cases.push_back(
        {"missing_rows", with_image_data(stored_zlib(rows)),
         "byte 101: the image data ends inside its rows: it inflates to 10 bytes, the 3 rows of the "
         "image's header take 15"});

    rows = rows_of();
    // Five more bytes are a whole fourth row: filter 0 and indices 1 to 4.
    rows.insert(rows.end(), {0, 1, 2, 3, 4});
    cases.push_back({"a_row_too_many", with_image_data(stored_zlib(rows)),
                     "byte 101: the image data inflates to more than the 3 rows of the image's header"});

    // ABCD goes in where IDAT began, at byte 93, and the real image data follows it.
    cases.push_back({"unknown_critical_chunk",
                     art_images::with_chunks(
                         indexed_png(sixteen_colors()), {'I', 'D', 'A', 'T'},
                         {{{'A', 'B', 'C', 'D'}, {1, 2, 3}}, {{'I', 'D', 'A', 'T'}, stored_zlib(rows_of())}}),
                     "byte 93: the ABCD chunk is critical (its type begins with a capital) and unknown: no "
                     "PNG reader can "
                     "show the image without it"});

    indexed_art transparent = sixteen_colors();
    // Written by indexed_png as it is, so tRNS follows PLTE at byte 93.
    transparent.alpha.assign(257, 128);
    cases.push_back(
        {"trns_longer_than_plte", indexed_png(transparent),
         "byte 93: the tRNS chunk holds 257 alpha values, more than the 16 entries of the palette"});

    indexed_art eleven = sixteen_colors();
    eleven.depth = 4;
    eleven.palette.resize(11);
    for (std::uint8_t& index : eleven.indices) {
        index = static_cast<std::uint8_t>(index % 11);
    }
    // Pixel 6 is the third of the second row; with 11 entries PLTE is 45 bytes long, so IDAT
    // starts at 78 and its data at 86.
    eleven.indices[6] = 12;
    cases.push_back({"index_past_plte_at_4_bits", indexed_png(eleven),
                     "byte 86: pixel 3 of row 2 has an index past the palette's 11 entries"});

    // Row 2 filtered Up: each byte adds to the one above, the third 11 to 5: 16.
    rows = rows_of();
    // Each byte of the row is now added to the byte above; the zeros keep the other three pixels
    // valid (3, 4 and 6), and the raw byte 11 is itself within the palette, so only unfiltering
    // reveals the 16.
    rows[5] = 2;
    std::fill(rows.begin() + 6, rows.begin() + 10, 0);
    rows[8] = 11;
    cases.push_back({"index_past_plte_once_unfiltered", with_image_data(stored_zlib(rows)),
                     "byte 101: pixel 3 of row 2 has an index past the palette's 16 entries"});

    std::vector<std::uint8_t> checked = stored_zlib(rows_of());
    // Flipping the low bit of the stream's last byte leaves only its Adler-32 wrong, at byte 123.
    checked.back() ^= 1U;
    cases.push_back({"wrong_adler32", with_image_data(checked),
                     "byte 123: the image data's Adler-32 is 0x025d0066, its inflated rows give 0x025d0067"});

    checked = stored_zlib(rows_of());
    // The stream ends at byte 126, so byte 127 is the first one past it.
    checked.insert(checked.end(), {0, 0});
    cases.push_back({"bytes_after_the_stream", with_image_data(checked),
                     "byte 127: 2 bytes of image data follow its zlib stream's end"});

    checked = stored_zlib(rows_of());
    // The split falls after ten bytes of the stream; the first IDAT and the tEXt of 3 bytes take
    // 22 and 15 bytes from 93, so the second IDAT starts at 130, the byte blamed.
    const std::vector<std::uint8_t> first(checked.begin(), checked.begin() + 10);
    const std::vector<std::uint8_t> second(checked.begin() + 10, checked.end());
    cases.push_back(
        {"image_data_split_by_another_chunk",
         art_images::with_chunks(indexed_png(sixteen_colors()), {'I', 'D', 'A', 'T'},
                                 {{{'I', 'D', 'A', 'T'}, first},
                                  {{'t', 'E', 'X', 't'}, {'a', 0, 'b'}},
                                  {{'I', 'D', 'A', 'T'}, second}}),
         "byte 130: the image data is split by another chunk: its IDAT chunks must follow one another"});
    return cases;
}

class RefusesMalformedArt : public testing::TestWithParam<malformed_case> {};

TEST_P(RefusesMalformedArt, BeforeAnythingIsMade)
{
    const malformed_case& c = GetParam();
    // The chunk reader itself refuses these three cases; every other case is found only once the
    // image data is examined.
    ASSERT_EQ(read_png_chunks(c.png).error.empty(), c.name != "unknown_critical_chunk" &&
                                                        c.name != "trns_longer_than_plte" &&
                                                        c.name != "image_data_split_by_another_chunk");
    const art_recoloring recolored = recolor_art(c.png, slot_of(1), std::nullopt);
    EXPECT_EQ(recolored.error, c.error);
    EXPECT_TRUE(recolored.bytes.empty());
    // A sheet of default slots is enough, because the art must be refused before any slot is used.
    every_slot slots{};
    const art_recoloring sheet = art_sheet(c.png, slots, std::nullopt);
    EXPECT_EQ(sheet.error, c.error);
    EXPECT_TRUE(sheet.bytes.empty());
}

INSTANTIATE_TEST_SUITE_P(Art, RefusesMalformedArt, testing::ValuesIn(malformed_cases()),
                         [](const testing::TestParamInfo<malformed_case>& param) {
                             // Names each instance after its case, so a failure reports which
                             // malformed file it was.
                             return param.param.name;
                         });

TEST(RefusesMalformedArt, ThatDoesNotOpenAsAZlibStream)
{
    // The palette size changes with the depth (2, 16, 16 entries), which moves IDAT, so only the
    // start and end of the message are checked below.
    for (const int depth : {1, 4, 8}) {
        indexed_art art = sixteen_colors();
        art.depth = static_cast<std::uint8_t>(depth);
        art.palette.resize(std::size_t{1} << std::min(depth, 4));
        // Index 1 lies within every one of these palettes, so the only fault left is the stream.
        std::fill(art.indices.begin(), art.indices.end(), 1);
        // Four 0xFF bytes cannot begin a zlib stream, whatever the depth.
        const std::vector<std::uint8_t> png = with_image_data({0xFF, 0xFF, 0xFF, 0xFF}, art);
        const art_recoloring no_stream = recolor_art(png, slot_of(1), std::nullopt);
        EXPECT_TRUE(no_stream.error.starts_with("byte ") &&
                    no_stream.error.ends_with(": the image data does not open as a zlib stream"))
            << no_stream.error;
        EXPECT_TRUE(no_stream.bytes.empty());
    }
}

TEST(RecolorsIndexedArt, InterlacedArtWhole)
{
    indexed_art art;
    art.width = 5;  // passes of every size, some with no pixels at all
    art.height = 3;
    art.palette = art_images::art_colors(16);
    for (std::size_t i = 0; i < 15; ++i) {
        // Steps of 7 modulo 16 keep every index below 16, so every pixel must show its slot color.
        art.indices.push_back(static_cast<std::uint8_t>((i * 7) % 16));
    }
    art.interlaced = true;
    const std::vector<std::uint8_t> png = indexed_png(art);
    const slot_colors to = slot_of(5);
    const art_recoloring result = recolor_art(png, to, std::nullopt);
    ASSERT_EQ(result.error, "");
    const rgba_pixels shown = decode_png_pixels(result.bytes);
    ASSERT_EQ(shown.error, "");
    for (std::size_t i = 0; i < art.indices.size(); ++i) {
        EXPECT_EQ(color_at(shown, i), to[art.indices[i]]) << "pixel " << i;
    }
    // Its last pass a byte short: the rows of its passes (2 + 2 + 2 + 4 + 6 + 6 bytes) are counted.
    std::vector<std::uint8_t> rows = art_images::interlaced_rows(art);
    rows.pop_back();
    const std::vector<std::uint8_t> short_png = art_images::with_chunks(
        png, {'I', 'D', 'A', 'T'}, {{{'I', 'D', 'A', 'T'}, art_images::stored_zlib(rows)}});
    // The header's rows are counted pass by pass: pass 3 starts at row 4 of a 3-row image and adds
    // none, so 7 rows and 22 bytes are expected.
    EXPECT_EQ(recolor_art(short_png, to, std::nullopt).error,
              "byte 101: the image data ends inside its rows: it inflates to 21 bytes, the 7 rows of the "
              "image's header take 22");
}

// Art of `channels` (1 to 4) made by the core's encoder from RGBA pixels.
std::vector<std::uint8_t> drawn_png(const std::vector<std::array<std::uint8_t, 4>>& pixels, int channels)
{
    rgba_pixels image;
    // All pixels go in a single row, as wide as the list.
    image.width = static_cast<std::uint32_t>(pixels.size());
    image.height = 1;
    for (const auto& p : pixels) {
        image.pixels.insert(image.pixels.end(), p.begin(), p.end());
    }
    return encode_png_pixels(image, channels);
}

std::uint8_t color_type(const std::vector<std::uint8_t>& png)
{
    return read_png_chunks(png).header.color_type;
}

TEST(RecolorsDrawnArt, ColorForColorFromTheSlotItIsDrawnIn)
{
    slot_colors from = slot_of(2);
    // from[9] equals from[4], so a pixel of that color must take to[4].
    from[9] = from[4];  // a repeated color maps as its first
    const slot_colors to = slot_of(7);
    const auto rgba = [](const rgb_color& c, std::uint8_t a) {
        return std::array<std::uint8_t, 4>{c.red, c.green, c.blue, a};
    };
    // A color of no entry is kept as it is and counted as outside.
    const rgb_color other{1, 2, 3};
    const std::vector<std::array<std::uint8_t, 4>> pixels = {
        rgba(from[0], 255), rgba(from[15], 255), rgba(from[9], 255), rgba(other, 255), rgba(from[3], 255)};

    const art_recoloring rgb = recolor_art(drawn_png(pixels, 3), to, from);
    ASSERT_EQ(rgb.error, "");
    EXPECT_EQ(rgb.outside, 1U);
    EXPECT_EQ(color_type(rgb.bytes), PNG_RGB);
    const rgba_pixels shown = decode_png_pixels(rgb.bytes);
    const std::vector<rgb_color> expected = {to[0], to[15], to[4], other, to[3]};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(color_at(shown, i), expected[i]) << "pixel " << i;
    }

    // Alpha is kept; a fully transparent pixel shows no color and is not counted.
    const std::vector<std::array<std::uint8_t, 4>> see_through = {rgba(from[1], 100), rgba(other, 0),
                                                                  rgba(other, 7), rgba(from[2], 0)};
    const art_recoloring with_alpha = recolor_art(drawn_png(see_through, 4), to, from);
    ASSERT_EQ(with_alpha.error, "");
    EXPECT_EQ(with_alpha.outside, 1U);
    EXPECT_EQ(color_type(with_alpha.bytes), PNG_RGBA);
    const rgba_pixels alpha_shown = decode_png_pixels(with_alpha.bytes);
    EXPECT_EQ(color_at(alpha_shown, 0), to[1]);
    EXPECT_EQ(color_at(alpha_shown, 2), other);
    EXPECT_EQ(color_at(alpha_shown, 3), to[2]);
    const std::vector<std::uint8_t> alphas = {100, 0, 7, 0};
    for (std::size_t i = 0; i < alphas.size(); ++i) {
        EXPECT_EQ(at_rgb(alpha_shown, i, 3), alphas[i]) << "pixel " << i;
    }
}

TEST(RecolorsDrawnArt, SixteenBitArtRoundedToTheNearest)
{
    // Two RGBA pixels of 16 bits a channel: slot 2's color 3 each channel
    // c as c * 257 - 100 (high byte c - 1, nearest c), opaque; then a
    // color of no slot with alpha 255 of 65535, nearest 1, not transparent.
    const slot_colors from = slot_of(2);
    const slot_colors to = slot_of(6);
    // One row: filter byte 0, then two pixels of four 16-bit channels.
    std::vector<std::uint8_t> rows = {0};
    const auto wide = [&rows](std::uint32_t value) { append_u16(rows, static_cast<std::uint16_t>(value)); };
    for (const std::uint8_t c : {from[3].red, from[3].green, from[3].blue}) {
        wide(c * 257U - 100U);
    }
    wide(65535);
    // Each value is rounded to 8 bits as value / 257: 1000 gives 3.89, so 4; 2000 gives 7.78, so
    // 8; 3000 gives 11.67, so 12; alpha 255 gives 0.99, so 1, and not 0.
    for (const std::uint32_t value : {1000U, 2000U, 3000U, 255U}) {
        wide(value);
    }
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    append_u32(header, 2);
    append_u32(header, 1);
    // 16 bits, RGBA, no interlacing: the header of two pixels in one row.
    header.insert(header.end(), {16, PNG_RGBA, 0, 0, 0});
    art_images::chunk(png, "IHDR", header);
    art_images::chunk(png, "IDAT", art_images::stored_zlib(rows));
    art_images::chunk(png, "IEND", {});

    const art_recoloring result = recolor_art(png, to, from);
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.outside, 1U);
    const rgba_pixels shown = decode_png_pixels(result.bytes);
    ASSERT_EQ(shown.error, "");
    EXPECT_EQ(color_at(shown, 0), to[3]);
    EXPECT_EQ(at_rgb(shown, 0, 3), 255);
    EXPECT_EQ(color_at(shown, 1), (rgb_color{4, 8, 12}));
    EXPECT_EQ(at_rgb(shown, 1, 3), 1);
}

TEST(RecolorsDrawnArt, GrayBecomesRgbAndGrayWithAlphaRgba)
{
    slot_colors from = slot_of(0);
    // Entry 5 is the gray 90; gray 91 matches no entry and counts as outside.
    from[5] = {90, 90, 90};
    const slot_colors to = slot_of(4);
    const std::vector<std::array<std::uint8_t, 4>> pixels = {{90, 90, 90, 255}, {91, 91, 91, 255}};
    const art_recoloring gray = recolor_art(drawn_png(pixels, 1), to, from);
    ASSERT_EQ(gray.error, "");
    EXPECT_EQ(color_type(gray.bytes), PNG_RGB);
    EXPECT_EQ(gray.outside, 1U);
    EXPECT_EQ(color_at(decode_png_pixels(gray.bytes), 0), to[5]);
    const art_recoloring gray_alpha = recolor_art(drawn_png(pixels, 2), to, from);
    ASSERT_EQ(gray_alpha.error, "");
    EXPECT_EQ(color_type(gray_alpha.bytes), PNG_RGBA);
}

TEST(RecolorsArt, RefusesWhatItCannotRecolor)
{
    const std::vector<std::uint8_t> rgb = drawn_png({{1, 2, 3, 255}}, 3);
    const art_recoloring no_from = recolor_art(rgb, slot_of(1), std::nullopt);
    // needs_from tells the caller that naming a source slot would let the art be recolored.
    EXPECT_EQ(no_from.error, "the art is RGB, not indexed: name the slot it is drawn in");
    EXPECT_TRUE(no_from.needs_from);
    EXPECT_EQ(recolor_art(drawn_png({{1, 2, 3, 255}}, 4), slot_of(1), std::nullopt).error,
              "the art is RGBA, not indexed: name the slot it is drawn in");

    indexed_art art;
    art.palette = art_images::art_colors(3);
    art.indices.assign(12, 2);
    // A source slot is refused for indexed art, which is recolored by its palette alone, and
    // needs_from stays false.
    const art_recoloring indexed_from = recolor_art(indexed_png(art), slot_of(1), slot_of(2));
    EXPECT_TRUE(indexed_from.error.starts_with("the art is indexed")) << indexed_from.error;
    EXPECT_FALSE(indexed_from.needs_from);

    std::vector<std::uint8_t> broken = indexed_png(art);
    // PLTE begins at byte 33 and its colors at 41, so flipping this byte leaves the stored CRC
    // wrong.
    broken[42] ^= 1U;  // the first color of PLTE
    const art_recoloring crc = recolor_art(broken, slot_of(1), std::nullopt);
    EXPECT_TRUE(crc.error.starts_with("byte ") && crc.error.find("PLTE chunk's CRC") != std::string::npos)
        << crc.error;
    // On any refusal no bytes are produced.
    EXPECT_TRUE(crc.bytes.empty());
}

}  // namespace
