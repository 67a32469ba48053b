// PNG palette strips: the exact header, palette and end of a slot's strip
// at each size, the images the reader takes (indexed or not, made by
// another encoder), and every error, naming the byte.
#include "format_cases.h"
#include "palette_format.h"
#include "png_palette.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Signature, then IHDR for the strip's width and height (its CRC last),
// then PLTE with the fixture's 16 colors.
constexpr std::string_view SIGNATURE_AND_IHDR_1 =
    "89504e470d0a1a0a0000000d4948445200000010000000010803000000e0a7de6d";
constexpr std::string_view SIGNATURE_AND_IHDR_8 =
    "89504e470d0a1a0a0000000d49484452000000800000000808030000000603074c";
constexpr std::string_view SIGNATURE_AND_IHDR_32 =
    "89504e470d0a1a0a0000000d4948445200000200000000200803000000539530d7";
constexpr std::string_view FIXTURE_PLTE = "00000030504c544500ff0011ee0122dd0933cc0a44bb6355aa646699807788c888"
                                          "77fe9966ffaa5507bb442acc3340dd22aaee1103"
                                          "ff004d5dfbc97d";
constexpr std::string_view IEND = "0000000049454e44ae426082";

struct strip_case {
    palette_format format;
    std::string_view header;
};

class WritesPngStrip : public testing::TestWithParam<strip_case> {};

TEST_P(WritesPngStrip, IndexedWithTheSlotsPalette)
{
    const std::vector<std::uint8_t> png = format_slot(GetParam().format, fixture_file(), 3, "ramps");
    const std::vector<std::uint8_t> head =
        from_hex(std::string(GetParam().header) + std::string(FIXTURE_PLTE));
    const std::vector<std::uint8_t> end = from_hex(IEND);

    ASSERT_GT(png.size(), head.size() + 12 + end.size());
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(head.size())),
              head);
    EXPECT_EQ(std::vector<std::uint8_t>(png.end() - static_cast<std::ptrdiff_t>(end.size()), png.end()), end);
    // One IDAT chunk in between, its length what is left.
    const std::size_t idat = head.size();
    const std::size_t length = (std::size_t{png[idat]} << 24U) | (std::size_t{png[idat + 1]} << 16U) |
                               (std::size_t{png[idat + 2]} << 8U) | png[idat + 3];
    EXPECT_EQ(as_text({png.begin() + static_cast<std::ptrdiff_t>(idat + 4),
                       png.begin() + static_cast<std::ptrdiff_t>(idat + 8)}),
              "IDAT");
    EXPECT_EQ(idat + 12 + length + end.size(), png.size());
    EXPECT_EQ(read_png_palette(png).colors, fixture_colors(16));
    EXPECT_EQ(read_png_palette(png).warning, "");  // its squares in PLTE's order
}

INSTANTIATE_TEST_SUITE_P(Sizes, WritesPngStrip,
                         testing::Values(strip_case{palette_format::png_1, SIGNATURE_AND_IHDR_1},
                                         strip_case{palette_format::png_8, SIGNATURE_AND_IHDR_8},
                                         strip_case{palette_format::png_32, SIGNATURE_AND_IHDR_32}));

class ReadsPng : public testing::TestWithParam<read_case> {};

TEST_P(ReadsPng, Colors)
{
    const palette_reading reading = read_png_palette(byte_span(GetParam().bytes));

    EXPECT_EQ(reading.error, "");
    EXPECT_EQ(reading.colors, GetParam().colors);
}

// Images made by another encoder (Python's zlib and struct).
INSTANTIATE_TEST_SUITE_P(
    Images, ReadsPng,
    testing::Values(
        read_case{"rgb_distinct_in_reading_order",
                  as_text(from_hex(
                      "89504e470d0a1a0a0000000d49484452000000030000000208020000001216f14d0000001949444154"
                      "789c6360646266616503920cec1c9c401617370f0002ea0064dbad4f6c0000000049454e44ae426082")),
                  {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}},
        // The same image with an empty IDAT chunk before the one that holds the data.
        read_case{"rgb_empty_image_data_chunk_first",
                  as_text(from_hex(
                      "89504e470d0a1a0a0000000d49484452000000030000000208020000001216f14d0000000049444154"
                      "35af061e0000001949444154789c6360646266616503920cec1c9c401617370f0002ea0064dbad4f6c"
                      "0000000049454e44ae426082")),
                  {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}},
        // The same image cut short inside IEND's CRC, which decoders do not read.
        read_case{"rgb_without_the_end_chunks_crc",
                  as_text(from_hex(
                      "89504e470d0a1a0a0000000d49484452000000030000000208020000001216f14d0000001949444154"
                      "789c6360646266616503920cec1c9c401617370f0002ea0064dbad4f6c0000000049454e44")),
                  {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}},
        read_case{"rgba_fully_transparent_skipped",
                  as_text(from_hex(
                      "89504e470d0a1a0a0000000d494844520000000200000002080600000072b60d240000001849444154"
                      "789c63e0e4e464606462fecfc0c2cac608e200000cbb014cf10fbc9e0000000049454e44ae426082")),
                  {{1, 2, 3}, {4, 5, 6}}},
        read_case{"gray",
                  as_text(from_hex(
                      "89504e470d0a1a0a0000000d4948445200000002000000010800000000d14920560000000b49444154"
                      "789c636038010000cb00c969c8c36c0000000049454e44ae426082")),
                  {{0, 0, 0}, {200, 200, 200}}},
        read_case{"sixteen_bits_a_channel",
                  as_text(from_hex(
                      "89504e470d0a1a0a0000000d4948445200000001000000011002000000c0e78f9d0000000f49444154"
                      "789c631032f9cfc0c0080005740147b3622c460000000049454e44ae426082")),
                  {{0x12, 0xFE, 0x00}}},  // 0x1234, 0xFF00, 0x0001 rounded
        // A 16-bit strip of 16 colors as GIMP exports one, each channel
        // rounded to the nearest (v * 255 + 32767) / 65535: 6 of them differ
        // from the 16-bit values' high bytes.
        read_case{"sixteen_bits_rounded_to_the_nearest",
                  as_text(from_hex(
                      "89504e470d0a1a0a0000000d4948445200000010000000011002000000088b654b000000614944415478da"
                      "05c1411180201404d0c5a35e1c13382470c60218820a1e35c25f636004538849b0810958dfc3f0813223"
                      "4173706a8eca2a619ed735a51e232600121918b4e0beb3e5a765878e9efef016e375418545af25249dd8"
                      "b863a7a3b36a3fc46f29f977a06d0f0000000049454e44ae426082")),
                  {{19, 0, 255},
                   {127, 128, 128},
                   {1, 2, 2},
                   {254, 254, 254},
                   {51, 102, 153},
                   {16, 32, 48},
                   {0, 255, 128},
                   {64, 65, 65},
                   {192, 193, 193},
                   {10, 11, 11},
                   {34, 34, 34},
                   {85, 170, 1},
                   {224, 224, 225},
                   {152, 153, 153},
                   {110, 111, 111},
                   {1, 1, 254}}},
        // 16-bit RGBA: alpha 255 of 65535 is not fully transparent, 0 is.
        read_case{"sixteen_bits_alpha_255_is_seen",
                  as_text(from_hex(
                      "89504e470d0a1a0a0000000d49484452000000030000000110060000004b70c8f70000001b4944415478da"
                      "63103209ab98b587e1ffffff0c10d00082ffff03006bfa08e609c2a4ad0000000049454e44ae426082")),
                  {{18, 86, 154}, {0, 0, 0}}},
        read_case{"indexed_4_bits_text_chunk_first",
                  as_text(from_hex(
                      "89504e470d0a1a0a0000000d4948445200000002000000010403000000060c62b90000000a74455874"
                      "436f6d6d656e74006869a2a2586600000009504c5445010203040506070809258556f00000000a4944"
                      "4154789c6310020000140013021d7bdb0000000049454e44ae426082")),
                  {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}}),
    case_name<read_case>);

// Strips of slot 3 and 5 of examples/ramps.bin (written by unpack at 1 and
// 8 pixels a color) run through pngquant, which reorders PLTE, or merges
// it to fewer colors: read in the squares' order, with a warning.
struct strip_order_case {
    std::string_view name;
    std::string_view hex;
    std::vector<rgb_color> colors;
};

std::vector<rgb_color> blue_ramp()
{
    std::vector<rgb_color> colors;
    colors.reserve(16);
    for (int k = 0; k < 16; ++k) {
        colors.push_back({0, 0, static_cast<std::uint8_t>(16 * k + 15)});
    }
    return colors;
}

std::vector<rgb_color> merged_ramp()
{
    const std::vector<rgb_color> plte = {{0, 39, 39},   {0, 208, 208}, {0, 95, 95},
                                         {0, 248, 248}, {0, 135, 135}, {0, 167, 167}};
    std::vector<rgb_color> colors;
    colors.reserve(16);
    for (const int index : {0, 0, 0, 0, 2, 2, 2, 4, 4, 5, 5, 1, 1, 1, 3, 3}) {
        colors.push_back(plte[static_cast<std::size_t>(index)]);
    }
    return colors;
}

class ReadsPngStrip : public testing::TestWithParam<strip_order_case> {};

TEST_P(ReadsPngStrip, InItsSquaresOrder)
{
    const palette_reading reading = read_png_palette(from_hex(GetParam().hex));
    EXPECT_EQ(reading.error, "");
    EXPECT_EQ(reading.colors, GetParam().colors);
    EXPECT_EQ(reading.warning, "the strip's squares show its colors in another order than its palette (PLTE "
                               "chunk) holds them: they were read in the squares' order");
}

INSTANTIATE_TEST_SUITE_P(
    Pngquant, ReadsPngStrip,
    testing::Values(
        strip_order_case{
            "reordered_16_by_1",
            "89504e470d0a1a0a0000000d49484452000000100000000104030000002557336c00000030504c544500009f00001f00"
            "008f0000ff00000f00007f0000ef00006f0000df00005f0000cf00004f0000bf00003f0000af00002fbb398b070000"
            "00114944415408d76370fcbbb354e1cd8a64001492048468a3e2900000000049454e44ae426082",
            blue_ramp()},
        strip_order_case{
            "reordered_128_by_8",
            "89504e470d0a1a0a0000000d4948445200000080000000080403000000c3f3ea4d00000030504c544500009f00001f00"
            "008f0000ff00000f00007f0000ef00006f0000df00005f0000cf00004f0000bf00003f0000af00002fbb398b070000"
            "00384944415428cf637001024120f80f047781603710cc04827220080502252060008277407006085601410710a401"
            "813110308c1a301c0c0000d0b5ff013ca97d490000000049454e44ae426082",
            blue_ramp()},
        strip_order_case{
            "merged_to_6_colors",
            "89504e470d0a1a0a0000000d49484452000000100000000104030000002557336c00000012504c544500272700d0d000"
            "5f5f00f8f800878700a7a70bbe9301000000114944415408d76360605052710d1434060003e501214193c06a000000"
            "0049454e44ae426082",
            merged_ramp()}),
    case_name<strip_order_case>);

class RefusesPng : public testing::TestWithParam<error_case> {};

TEST_P(RefusesPng, NamingTheByte)
{
    const palette_reading reading = read_png_palette(byte_span(GetParam().bytes));

    EXPECT_EQ(reading.error, GetParam().error);
    EXPECT_TRUE(reading.colors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Images, RefusesPng,
    testing::Values(
        error_case{"not_png", "GIF89a",
                   "byte 0: not a PNG image (its first 8 bytes are not the PNG signature)"},
        error_case{"signature_only", as_text(from_hex("89504e470d0a1a0a")),
                   "byte 8: the image does not begin with its 13-byte header (IHDR)"},
        // Only a header: a larger image is refused before any decoding.
        error_case{"5000_x_5000",
                   as_text(from_hex("89504e470d0a1a0a0000000d4948445200001388000013880802000000d2fa109c")),
                   "byte 16: the image is 5000 x 5000 pixels, this reads 1 x 1 to 4096 x 4096"},
        error_case{"4097_wide",
                   as_text(from_hex("89504e470d0a1a0a0000000d4948445200001001000000010803000000863df070")),
                   "byte 16: the image is 4097 x 1 pixels, this reads 1 x 1 to 4096 x 4096"},
        error_case{"zero_wide",
                   as_text(from_hex("89504e470d0a1a0a0000000d4948445200000000000000010803000000c7095f85")),
                   "byte 16: the image is 0 x 1 pixels, this reads 1 x 1 to 4096 x 4096"},
        error_case{
            "indexed_without_palette",
            as_text(from_hex("89504e470d0a1a0a0000000d494844520000000100000001080300000028cb34bb0000000a4944"
                             "4154789c636000000002000148afa4710000000049454e44ae426082")),
            "byte 33: the indexed image has no palette (PLTE chunk) before its image data"},
        error_case{
            "palette_of_4_bytes",
            as_text(from_hex("89504e470d0a1a0a0000000d494844520000000100000001080300000028cb34bb00000004504c"
                             "54450102030423db8aab0000000a49444154789c636000000002000148afa471")),
            "byte 33: a palette of 4 bytes is not 1 to 256 colors of 3 bytes"},
        error_case{
            "chunk_past_the_end",
            as_text(from_hex("89504e470d0a1a0a0000000d494844520000000100000001080300000028cb34bb00000100504c"
                             "544501020304050607")),
            "byte 33: the chunk is 256 bytes long, more than the file holds"},
        error_case{
            "ends_inside_a_chunk",
            as_text(from_hex("89504e470d0a1a0a0000000d494844520000000100000001080300000028cb34bb00000100504c"
                             "5445010203")),
            "byte 33: the file ends inside a chunk's length, type and CRC"},
        // Image data that claims 2 GiB is refused before anything is decoded.
        error_case{
            "rgb_image_data_past_the_end",
            as_text(from_hex("89504e470d0a1a0a0000000d49484452000000030000000208020000001216f14d7fffffff4944"
                             "4154789c6360646266616503920cec1c9c401617370f0002ea0064dbad4f6c")),
            "byte 33: the chunk is 2147483647 bytes long, more than the file holds"},
        error_case{"rgb_ends_inside_a_chunk",
                   as_text(from_hex(
                       "89504e470d0a1a0a0000000d49484452000000030000000208020000001216f14d0000001949444154"
                       "789c6360646266616503920cec1c9c401617370f0002ea0064dbad4f6c00000000494e")),
                   "byte 70: the file ends inside a chunk's length, type and CRC"},
        error_case{
            "fully_transparent",
            as_text(from_hex("89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944"
                             "4154789c63606462660000001500072caa204e0000000049454e44ae426082")),
            "every pixel of the image is fully transparent"}),
    case_name<error_case>);

// A damaged chunk is refused, naming it and its first byte, whether the
// colors come from the palette or from the pixels: a flipped byte of the
// writer's strip (indexed) and of another encoder's RGB image.
TEST(ReadsPng, RefusesAChunkWhoseCrcDoesNotMatch)
{
    const std::vector<std::uint8_t> strip = format_slot(palette_format::png_8, fixture_file(), 3, "ramps");
    const std::vector<std::uint8_t> rgb =
        from_hex("89504e470d0a1a0a0000000d49484452000000030000000208020000001216f14d0000001949444154"
                 "789c6360646266616503920cec1c9c401617370f0002ea0064dbad4f6c0000000049454e44ae426082");
    struct damage_case {
        const char* name;
        const std::vector<std::uint8_t>& png;
        std::size_t flipped;
        std::string error;
    };
    const damage_case cases[] = {
        {"a palette color", strip, 41, "byte 33: chunk PLTE is damaged (its CRC does not match its bytes)"},
        {"the palette's CRC", strip, 92, "byte 33: chunk PLTE is damaged (its CRC does not match its bytes)"},
        {"the header's bit depth", strip, 24,
         "byte 8: chunk IHDR is damaged (its CRC does not match its bytes)"},
        {"the strip's image data", strip, 110,
         "byte 93: chunk IDAT is damaged (its CRC does not match its bytes)"},
        {"the strip's end", strip, strip.size() - 1,
         "byte " + std::to_string(strip.size() - 12) +
             ": chunk IEND is damaged (its CRC does not match its bytes)"},
        {"an RGB pixel", rgb, 50, "byte 33: chunk IDAT is damaged (its CRC does not match its bytes)"},
    };
    for (const damage_case& c : cases) {
        std::vector<std::uint8_t> png = c.png;
        png[c.flipped] ^= 0x01U;
        const palette_reading reading = read_png_palette(png);
        EXPECT_EQ(reading.error, c.error) << c.name;
        EXPECT_TRUE(reading.colors.empty()) << c.name;
    }
}

// What stb_image says when it cannot decode an image, in printable ASCII
// even when it quotes a chunk type of other bytes.
TEST(ReadsPng, RefusesImageDataThatDoesNotDecode)
{
    const std::string rgb_header = "89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de";
    for (const std::string& rest : {std::string("0000000349444154010203533717ad"),  // IDAT not deflated
                                    std::string("0000000087878787b2ae4494")}) {     // unknown chunk
        const palette_reading reading = read_png_palette(from_hex(rgb_header + rest + std::string(IEND)));

        EXPECT_TRUE(reading.error.starts_with("the image cannot be decoded (")) << reading.error;
        EXPECT_TRUE(std::all_of(reading.error.begin(), reading.error.end(), [](char c) {
            return c >= ' ' && c <= '~';
        })) << reading.error;
        EXPECT_TRUE(reading.colors.empty());
    }
}

}  // namespace
