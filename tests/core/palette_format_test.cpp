// The set of formats: names and download names, a slot's download in each,
// the format found from a file's content alone, and the round trip of
// every slot through every format.
#include "format_cases.h"
#include "palette_format.h"
#include "png_chunks.h"
#include "png_palette.h"
#include "slot_cases.h"
#include "slot_conversion.h"
#include "slot_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

struct name_case {
    palette_format format;
    std::string_view name;
    std::string_view suffix_of_slot_3;
};

class NamesFormat : public testing::TestWithParam<name_case> {};

TEST_P(NamesFormat, AsThePageDoes)
{
    const name_case& c = GetParam();
    EXPECT_EQ(palette_format_name(c.format), c.name);
    EXPECT_EQ(palette_format_named(c.name), c.format);
    EXPECT_EQ(download_suffix(c.format, 3), c.suffix_of_slot_3);
}

INSTANTIATE_TEST_SUITE_P(Formats, NamesFormat,
                         testing::Values(name_case{palette_format::pal, "pal", "-3.pal"},
                                         name_case{palette_format::gpl, "gpl", "-3.gpl"},
                                         name_case{palette_format::act, "act", "-3.act"},
                                         name_case{palette_format::ase, "ase", "-3.ase"},
                                         name_case{palette_format::txt, "txt", "-3.txt"},
                                         name_case{palette_format::hex, "hex", "-3.hex"},
                                         name_case{palette_format::png_1, "png-1", "-3.png"},
                                         name_case{palette_format::png_8, "png-8", "-3-8x.png"},
                                         name_case{palette_format::png_32, "png-32", "-3-32x.png"},
                                         name_case{palette_format::riff, "riff", "-3.pal"},
                                         name_case{palette_format::aco, "aco", "-3.aco"},
                                         name_case{palette_format::json, "json", "-3.json"}));

TEST(PaletteFormatNamed, NoneForOtherNames)
{
    for (const std::string_view name : {"", "PAL", "png", "png-16", "gpl ", "jasc"}) {
        EXPECT_EQ(palette_format_named(name), std::nullopt) << name;
    }
    EXPECT_EQ(download_suffix(palette_format::png_32, 15), "-15-32x.png");
}

TEST(FormatSlot, PalIsWhatPalconvWrites)
{
    // palconv's text, built here from the buffer the slot fills: the
    // header, 17 entries as "red green blue", then 239 black ones, CR LF.
    for (const slot_case& c : slot_cases) {
        const std::vector<std::uint8_t> file = numbered_file(c.file_size);
        const buffer_bytes buffer = expected_buffer(c, file);
        std::string expected = "JASC-PAL\r\n0100\r\n256\r\n";
        for (std::size_t entry = 0; entry < 17; ++entry) {
            expected += std::to_string(buffer[entry * 4 + 2]) + ' ' + std::to_string(buffer[entry * 4 + 1]) +
                        ' ' + std::to_string(buffer[entry * 4]) + "\r\n";
        }
        expected += repeated("0 0 0\r\n", 239);

        EXPECT_EQ(as_text(format_slot(palette_format::pal, file, c.slot, "x")), expected)
            << slot_case_name({c, 0});
    }
}

TEST(FormatSlot, SlotPastTheEndHoldsTheStartingState)
{
    const std::vector<std::uint8_t> file(70, 0x11);  // slot 1 has 6 bytes, slot 2 none

    EXPECT_EQ(as_text(format_slot(palette_format::hex, file, 2, "x")), "0000ff\n" + repeated("000000\n", 15));
    EXPECT_EQ(as_text(format_slot(palette_format::hex, file, 1, "x")),
              "111111\n001111\n" + repeated("000000\n", 14));
    EXPECT_EQ(as_text(format_slot(palette_format::hex, {}, 0, "x")), "0000ff\n" + repeated("000000\n", 15));
}

TEST(FormatSlot, NamesThePaletteBaseAndSlot)
{
    const std::vector<std::uint8_t> file = fixture_file();
    EXPECT_TRUE(as_text(format_slot(palette_format::gpl, file, 12, "my ramps"))
                    .starts_with("GIMP Palette\nName: my ramps-12\n"));
    EXPECT_TRUE(as_text(format_slot(palette_format::txt, file, 0, "x"))
                    .starts_with(";paint.net Palette File\r\n;Palette Name: x-0\r\n"));
    // A line end in the name would end the name line early.
    EXPECT_TRUE(as_text(format_slot(palette_format::gpl, file, 1, "a\nb\rc"))
                    .starts_with("GIMP Palette\nName: a?b?c-1\n"));
    // A name's bytes that are not UTF-8 (a file name in Latin-1), in every
    // format that writes the name, are '?'; its UTF-8 is kept.
    const std::string latin1 = "caf\xE9 \xC3\xA9t\xE9\xA9s";
    EXPECT_TRUE(as_text(format_slot(palette_format::gpl, file, 1, latin1))
                    .starts_with("GIMP Palette\nName: caf? \xC3\xA9t??s-1\n"));
    EXPECT_TRUE(as_text(format_slot(palette_format::txt, file, 1, latin1))
                    .starts_with(";paint.net Palette File\r\n;Palette Name: caf? \xC3\xA9t??s-1\r\n"));
    EXPECT_TRUE(as_text(format_slot(palette_format::json, file, 1, latin1))
                    .starts_with("{\"name\": \"caf? \xC3\xA9t??s-1\", "));
}

struct found_case {
    std::string_view name;
    std::string bytes;
    std::optional<palette_format> format;
};

void PrintTo(const found_case& c, std::ostream* out)
{
    *out << c.name;
}

class FindsFormat : public testing::TestWithParam<found_case> {};

TEST_P(FindsFormat, FromTheContent)
{
    EXPECT_EQ(find_palette_format(byte_span(GetParam().bytes)), GetParam().format);
}

std::string download(palette_format format)
{
    return as_text(format_slot(format, fixture_file(), 3, "ramps"));
}

// A color table of 256 colors whose first color's red is ';' (59): binary,
// so not a Paint.NET comment.
std::string table_starting_with_semicolon()
{
    std::string table(768, '\0');
    table[0] = ';';
    return table;
}

// A Paint.NET palette of a color table's size, its name in Latin-1 and no
// ";paint.net" line, as a user saves one; `last` its last color line.
std::string paint_net_of_768_bytes_in_latin1(std::string_view last = "FF0A0B0C")
{
    std::string text =
        ";Palette Name: Caf\xE9\r\n" + repeated("FF0A0B0C\r\n", 73) + std::string(last) + "\r\n";
    text.resize(768, '\n');
    return text;
}

// `text` with spaces after it to a color table's size.
std::string pad_to_768(std::string text)
{
    text.resize(768, ' ');
    return text;
}

// The same with its first color wrong: lines of text, so no table.
std::string paint_net_of_768_bytes_in_latin1_with_a_bad_first_color()
{
    std::string text = paint_net_of_768_bytes_in_latin1();
    text[text.find("FF0A0B0C") + 7] = 'G';
    return text;
}

// A JSON palette of a color table's size, its name in Latin-1 or its
// second color wrong.
std::string json_of_768_bytes(std::string_view name, std::string_view second)
{
    std::string text = "{\"name\": \"" + std::string(name) + "\", \"colors\": [\"0a0b0c\", \"" +
                       std::string(second) + "\"]}";
    text.resize(768, ' ');
    return text;
}

// A color table of 256 colors whose every channel is printable, 40 to 120
// ('(' to 'x'), opening with `start`: Krita reads such a table, and so does
// this, whatever its first bytes spell.
std::string printable_table(std::string_view start)
{
    std::string table(start);
    for (std::size_t i = table.size(); i < 768; ++i) {
        table += static_cast<char>(40 + (i * 37) % 81);
    }
    return table;
}

// Text palettes of a color table's size, each with one bad line.
std::string jasc_pal_of_768_bytes_with_a_bad_line()
{
    std::string text = "JASC-PAL\r\n0100\r\n16\r\n300 1 2\r\n" + repeated("0 0 0\r\n", 15);
    text.resize(768, '\n');
    return text;
}

std::string hex_list_of_768_bytes_with_a_bad_line()
{
    return repeated("0a0b0c\r\n", 95) + "0a0b0g\r\n";
}

// A Photoshop swatch file of `size` bytes (an even size of 22 or more), as
// Photoshop writes one: version 2, one RGB color (200, 30, 40) whose name
// of 'a's, in UTF-16 and ended by a zero, fills the rest.
std::string swatch_file_of(std::size_t size)
{
    const std::size_t name_units = (size - 18) / 2;
    std::string file = as_text(from_hex("00020001"
                                        "0000c8c81e1e28280000"));
    for (const std::size_t value : {name_units >> 16U, name_units & 0xFFFFU}) {
        file += static_cast<char>(value >> 8U);
        file += static_cast<char>(value & 0xFFU);
    }
    file += repeated(std::string("\0a", 2), name_units - 1) + std::string(2, '\0');
    return file;
}

INSTANTIATE_TEST_SUITE_P(
    Files, FindsFormat,
    testing::Values(
        found_case{"pal", download(palette_format::pal), palette_format::pal},
        found_case{"gpl", download(palette_format::gpl), palette_format::gpl},
        found_case{"act", download(palette_format::act), palette_format::act},
        found_case{"ase", download(palette_format::ase), palette_format::ase},
        found_case{"txt", download(palette_format::txt), palette_format::txt},
        found_case{"hex", download(palette_format::hex), palette_format::hex},
        found_case{"png_1", download(palette_format::png_1), palette_format::png_1},
        found_case{"png_32", download(palette_format::png_32), palette_format::png_1},
        found_case{"riff", download(palette_format::riff), palette_format::riff},
        found_case{"aco", download(palette_format::aco), palette_format::aco},
        found_case{"json", download(palette_format::json), palette_format::json},
        found_case{"aco_version_2_alone", as_text(from_hex("00020001000000000000000000000000000100000000")),
                   palette_format::aco},
        found_case{"aco_of_a_cmyk_color", as_text(from_hex("0001000100020000000000000000")),
                   palette_format::aco},
        // An Autodesk Animator .col of 768 bytes (6-bit values) cannot be told from a table.
        found_case{"animator_col_of_768_bytes", repeated(std::string("\x00\x3f\x10", 3), 256),
                   palette_format::act},
        // A table's first colors may spell a swatch file's start: 768 bytes are a table.
        found_case{"act_768_opening_as_aco", as_text(from_hex("0001000100000000")) + std::string(760, '\x01'),
                   palette_format::act},
        // A swatch file read to its last byte is one, whatever its size.
        found_case{"aco_of_768_bytes", swatch_file_of(768), palette_format::aco},
        found_case{"aco_of_772_bytes", swatch_file_of(772), palette_format::aco},
        found_case{"json_with_bom_and_white_space", "\xEF\xBB\xBF \r\n{\"colors\": []}",
                   palette_format::json},
        found_case{"riff_wave", as_text(from_hex("524946460400000057415645")), std::nullopt},
        found_case{"gpl_rgba", "GIMP Palette\nChannels: RGBA\n1 2 3 4\n", palette_format::gpl},
        found_case{"hex_rrggbbaa_mixed", "00ff00ff\n11ee01\n", palette_format::hex},
        found_case{"pal_with_bom_and_blanks", "\xEF\xBB\xBF JASC-PAL\n0100\n1\n0 0 0\n", palette_format::pal},
        found_case{"gpl_with_bom_crlf", "\xEF\xBB\xBFGIMP Palette\r\n0 0 0\r\n", palette_format::gpl},
        // GIMP, and the JASC-PAL and GIMP readers, take the signature only first.
        found_case{"gimp_signature_not_first", "\r\nGIMP Palette\r\n", std::nullopt},
        found_case{"txt_after_empty_lines", "\r\n\r\n;x\r\nFF000000\r\n", palette_format::txt},
        found_case{"txt_any_comment", ";Downloaded from a palette site\nFF000000\n", palette_format::txt},
        found_case{"hex_with_hash", "#ffffff\n#000000\n", palette_format::hex},
        found_case{"hex_with_a_bad_line", "ffffff\nnot a color\n", palette_format::hex},
        found_case{"act_768_zeros", std::string(768, '\0'), palette_format::act},
        found_case{"act_starting_with_semicolon", table_starting_with_semicolon(), palette_format::act},
        // 768 or 772 bytes are a color table unless a text palette's reader
        // reads a first color from them, whatever bytes they hold.
        found_case{"act_768_printable", printable_table(""), palette_format::act},
        found_case{"act_768_printable_opening_as_a_comment", printable_table(";Palette Name: "),
                   palette_format::act},
        found_case{"act_768_printable_opening_as_json", printable_table("{\"colors\": [\"0a0b"),
                   palette_format::act},
        found_case{"act_768_printable_opening_as_hex", printable_table("0a0b0c"), palette_format::act},
        found_case{"act_768_letters", std::string(768, 'a'), palette_format::act},
        found_case{"act_772_utf8_text", repeated("\xC3\xA9", 386), palette_format::act},
        found_case{"act_768_bytes_not_utf8", std::string(768, '\xE9'), palette_format::act},
        found_case{"hex_list_of_768_bytes", repeated("0a0b0c\r\n", 96), palette_format::hex},
        found_case{"paint_net_of_768_bytes_in_latin1", paint_net_of_768_bytes_in_latin1(),
                   palette_format::txt},
        found_case{"paint_net_of_768_bytes_in_latin1_with_a_bad_line",
                   paint_net_of_768_bytes_in_latin1("FF0A0B0G"), palette_format::txt},
        found_case{"paint_net_of_768_bytes_in_latin1_with_a_bad_first_color",
                   paint_net_of_768_bytes_in_latin1_with_a_bad_first_color(), palette_format::txt},
        found_case{"json_of_768_bytes_in_latin1", json_of_768_bytes("Caf\xE9", "0d0e0f"),
                   palette_format::json},
        found_case{"json_of_768_bytes_with_a_bad_color", json_of_768_bytes("x", "0d0e0g"),
                   palette_format::json},
        found_case{"json_in_latin1", "{\"name\": \"Caf\xE9\", \"colors\": [\"0a0b0c\"]}",
                   palette_format::json},
        found_case{"jasc_pal_of_768_bytes_with_a_bad_line", jasc_pal_of_768_bytes_with_a_bad_line(),
                   palette_format::pal},
        found_case{"hex_list_of_768_bytes_with_a_bad_line", hex_list_of_768_bytes_with_a_bad_line(),
                   palette_format::hex},
        found_case{"empty", "", std::nullopt}, found_case{"text", "hello\nworld\n", std::nullopt},
        found_case{"gif", "GIF89a", std::nullopt},
        found_case{"771_bytes", std::string(771, '\0'), std::nullopt}),
    case_name<found_case>);

TEST(ReadPalette, RefusesAFileOfNoFormatListingThoseRead)
{
    const std::string text = "hello\n";
    const palette_reading reading = read_palette(byte_span(text));

    EXPECT_EQ(reading.error,
              "not a palette file this reads: JASC-PAL (.pal), GIMP palette (.gpl), Photoshop color "
              "table (.act), Adobe swatch exchange (.ase), Paint.NET palette (.txt), hex list (.hex), "
              "PNG (.png), RIFF palette (.pal), Photoshop swatches (.aco) or JSON palette (.json)");
    EXPECT_TRUE(reading.colors.empty());
}

// The message names every format of the table, with the extension its
// downloads carry.
TEST(ReadPalette, TheRefusalNamesEveryFormat)
{
    const std::string message = not_a_palette_message();
    for (const palette_format format : PALETTE_FORMATS) {
        const std::string suffix = download_suffix(format, 0);
        const std::string extension = suffix.substr(suffix.rfind('.'));
        EXPECT_NE(message.find(std::string(palette_format_title(format)) + ' '), std::string_view::npos)
            << palette_format_name(format);
        EXPECT_NE(message.find("(" + extension + ")"), std::string_view::npos) << palette_format_name(format);
    }
}

TEST(ReadPalette, GivesTheFormatsReaderError)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"JASC-PAL\r\n0100\r\n1\r\n256 0 0\r\n", "line 4: 256 is not a color value (0 to 255)"},
        {"GIMP Palette\n1 2\n", "line 2: a color line needs three values (red, green, blue), this has 2"},
        {"00ff00\n00ff0g\n", "line 2: \"00ff0g\" is not a color (rrggbb in hexadecimal)"},
        {";x\nFF\n", "line 2: \"FF\" is not a color (AARRGGBB in hexadecimal)"},
        {"ASEF", "byte 4: the file ends inside the swatch file's 12-byte header"},
        {as_text(from_hex("524946461000000050414c20")),
         "byte 4: the RIFF size says 16 bytes follow, the file has 4"},
        {as_text(from_hex("0001000100020000000000000000")),
         "byte 4: color 0 is a CMYK color, only RGB colors are read"},
        {"{\"colors\": [\"00ff0g\"]}",
         "line 1, column 13: \"00ff0g\" is not a color (rrggbb in hexadecimal)"},
        // Text of a color table's size is read as the text it is.
        {jasc_pal_of_768_bytes_with_a_bad_line(), "line 4: 300 is not a color value (0 to 255)"},
        {hex_list_of_768_bytes_with_a_bad_line(),
         "line 96: \"0a0b0g\" is not a color (rrggbb in hexadecimal)"},
        {paint_net_of_768_bytes_in_latin1("FF0A0B0G"),
         "line 75: \"FF0A0B0G\" is not a color (AARRGGBB in hexadecimal)"},
        {paint_net_of_768_bytes_in_latin1_with_a_bad_first_color(),
         "line 2: \"FF0A0B0G\" is not a color (AARRGGBB in hexadecimal)"},
        // Lines of text opening as JSON are JSON, whatever comes before the first color.
        {pad_to_768("{\n  \"colors\": [\"0a0b0g\"]\n}"),
         "line 2, column 14: \"0a0b0g\" is not a color (rrggbb in hexadecimal)"},
        {json_of_768_bytes("x", "0d0e0g"),
         "line 1, column 36: \"0d0e0g\" is not a color (rrggbb in hexadecimal)"},
        // JSON is UTF-8: the first byte that is not is named by its place.
        {json_of_768_bytes("Caf\xE9", "0d0e0f"),
         "line 1, column 14: a byte that is not UTF-8 inside a string"},
        {"{\"colors\": [\"0a0b0c\"],\n \"name\": \"Caf\xE9\"}",
         "line 2, column 14: a byte that is not UTF-8 inside a string"},
        {"{\"colors\": [\"0a0b0c\"], \"name\": \"\xC3\xA9\xE9\"}",
         "line 1, column 34: a byte that is not UTF-8 inside a string"},
        {"{\"colors\": [\"0a0b0c\"] \xE9}",
         "line 1, column 23: expected \",\" or \"}\" in an object, found a byte that is not UTF-8"},
        {repeated("\xC3\xA9", 386), "byte 768: 50089 is not a number of colors (1 to 256)"},
    };
    for (const auto& [text, error] : cases) {
        const palette_reading reading = read_palette(byte_span(text));
        EXPECT_EQ(reading.error, error) << text;
        EXPECT_TRUE(reading.colors.empty()) << text;
    }
}

// A text palette of a color table's size is read as the text it is, a
// byte in Latin-1 in a comment skipped as Paint.NET skips it; a table whose
// bytes are all printable is read as the table it is.
TEST(ReadPalette, ReadsTextOfATablesSizeAsTextAndAnyOtherAsATable)
{
    const palette_reading text = read_palette(byte_span(paint_net_of_768_bytes_in_latin1()));
    EXPECT_EQ(text.error, "");
    EXPECT_EQ(text.colors, std::vector<rgb_color>(74, rgb_color{10, 11, 12}));

    for (const std::string_view start : {"", ";Palette Name: ", "{\"colors\": [\"0a0b", "0a0b0c"}) {
        const std::string table = printable_table(start);
        const palette_reading reading = read_palette(byte_span(table));
        EXPECT_EQ(reading.error, "") << start;
        ASSERT_EQ(reading.colors.size(), 256U) << start;
        for (std::size_t i = 0; i < 256; ++i) {
            const rgb_color expected{static_cast<std::uint8_t>(table[i * 3]),
                                     static_cast<std::uint8_t>(table[i * 3 + 1]),
                                     static_cast<std::uint8_t>(table[i * 3 + 2])};
            ASSERT_EQ(reading.colors[i], expected) << start << " color " << i;
        }
    }
}

// Any PNG up to 4096 x 4096 pixels is read, and such an image may be far
// larger than a palette of 256 colors: the limit is PALETTE_MAX_BYTES.
TEST(ReadPalette, ReadsAPaletteOfMegabytesAndRefusesOneOverTheLimit)
{
    // The writer's strip with a private ancillary chunk of 2 MiB before IEND,
    // as large as a 16-color 2048 x 2048 image that does not compress.
    std::vector<std::uint8_t> png = format_slot(palette_format::png_8, fixture_file(), 3, "ramps");
    const std::vector<std::uint8_t> end(png.end() - 12, png.end());
    png.resize(png.size() - 12);
    std::vector<std::uint8_t> chunk = {0x00, 0x20, 0x00, 0x00, 'p', 'r', 'V', 't'};
    chunk.resize(chunk.size() + (std::size_t{2} << 20U), 0x5A);
    const std::uint32_t crc = png_crc(std::span(chunk).subspan(4));
    chunk.insert(chunk.end(), {static_cast<std::uint8_t>(crc >> 24U), static_cast<std::uint8_t>(crc >> 16U),
                               static_cast<std::uint8_t>(crc >> 8U), static_cast<std::uint8_t>(crc)});
    png.insert(png.end(), chunk.begin(), chunk.end());
    png.insert(png.end(), end.begin(), end.end());
    ASSERT_GT(png.size(), std::size_t{2} << 20U);

    const palette_reading large = read_palette(png);
    EXPECT_EQ(large.error, "");
    EXPECT_EQ(large.colors, fixture_colors(16));

    png.resize(PALETTE_MAX_BYTES + 1, 0);
    const palette_reading too_large = read_palette(png);
    EXPECT_EQ(too_large.error, "larger than 80 MiB, too large to be a palette");
    EXPECT_TRUE(too_large.colors.empty());
}

// A color table is any 768 or 772 bytes, so a slot's colors may spell
// another format's signature, or a whole file of it: a slot's table reads
// back as the table it is (the fuzzer found "ASEF", then a PNG with its
// palette). Each start is put into the slot's 48 color bytes.
TEST(ReadPalette, AColorTableWhoseColorsSpellAnotherFormatIsOne)
{
    const std::string signatures[] = {"ASEF0 31", "\x89PNG\r\n\x1a\n", "JASC-PAL"};
    const std::string whole_files[] = {
        // An indexed PNG's signature, IHDR and a PLTE of one color.
        as_text(from_hex("89504e470d0a1a0a0000000d4948445200000010000000010803000000e0a7de6d"
                         "00000003504c5445010203aabbccdd")),
        // A swatch file of one block, one RGB color.
        as_text(from_hex("41534546000100000000000100010000001600010000524742203f80000000000000000000000002")),
        "JASC-PAL\r\n0100\r\n1\r\n1 2 3\r\n",
    };
    std::vector<std::string> starts(std::begin(signatures), std::end(signatures));
    starts.insert(starts.end(), std::begin(whole_files), std::end(whole_files));
    for (const std::string& start : starts) {
        ASSERT_LE(start.size(), SLOT_COLORS * 3);
        std::vector<std::uint8_t> file(SLOT_BYTES, 0);
        for (std::size_t i = 0; i < start.size(); ++i) {
            // Color i / 3's red, green, blue: byte 4 * (i / 3) + 2 - i % 3.
            file[4 * (i / 3) + 2 - i % 3] = static_cast<std::uint8_t>(start[i]);
        }
        const std::vector<std::uint8_t> table = format_slot(palette_format::act, file, 0, "x");
        ASSERT_TRUE(std::equal(start.begin(), start.end(), table.begin(), [](char a, std::uint8_t b) {
            return static_cast<std::uint8_t>(a) == b;
        })) << start;
        const palette_reading reading = read_palette(table);
        ASSERT_EQ(reading.error, "") << start;
        EXPECT_EQ(store_palette_slot(file, 0, reading.colors), file) << start;
    }
}

// Which 772-byte files that open with PNG's signature are counted color
// tables: the count, the transparency index and the unused entries decide.
TEST(FindPaletteFormat, ACountedColorTableComesBeforeASignature)
{
    struct counted_case {
        const char* name;
        std::uint16_t count;
        std::uint16_t transparent;
        bool unused_zero;
        palette_format format;
    };
    const counted_case cases[] = {
        {"the writer's", 16, 0xFFFF, true, palette_format::act},
        {"transparent first color", 16, 0, true, palette_format::act},
        {"transparent last color", 16, 15, true, palette_format::act},
        {"transparent past the count", 16, 16, true, palette_format::png_1},
        {"count 0", 0, 0xFFFF, true, palette_format::png_1},
        {"count 255", 255, 0xFFFF, true, palette_format::act},
        {"count 256, no unused entry", 256, 0xFFFF, true, palette_format::png_1},
        {"count 257", 257, 0xFFFF, true, palette_format::png_1},
        {"an unused entry not zero", 16, 0xFFFF, false, palette_format::png_1},
    };
    for (const counted_case& c : cases) {
        std::vector<std::uint8_t> file(772, 0);
        std::copy(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end(), file.begin());
        if (!c.unused_zero) {
            file[700] = 1;
        }
        file[768] = static_cast<std::uint8_t>(c.count >> 8U);
        file[769] = static_cast<std::uint8_t>(c.count & 0xFFU);
        file[770] = static_cast<std::uint8_t>(c.transparent >> 8U);
        file[771] = static_cast<std::uint8_t>(c.transparent & 0xFFU);
        EXPECT_EQ(find_palette_format(file), c.format) << c.name;
    }
}

// The page's test of a dropped or chosen file: a signature makes it a
// palette, whatever else the file may also be read as.
TEST(OpensWithPaletteSignature, SignaturesOnly)
{
    const auto bytes_of_text = [](std::string_view text) {
        return std::vector<std::uint8_t>(text.begin(), text.end());
    };
    std::vector<std::uint8_t> counted_png(772, 0);
    std::copy(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end(), counted_png.begin());
    counted_png[769] = 16;
    counted_png[770] = 0xFF;
    counted_png[771] = 0xFF;
    std::vector<std::uint8_t> binary_jasc(768, 1);
    std::copy_n("JASC-PAL\r\n", 10, binary_jasc.begin());

    const std::pair<std::string, std::vector<std::uint8_t>> signed_files[] = {
        {"PNG", from_hex("89504e470d0a1a0a")},
        {"ASEF", bytes_of_text("ASEF")},
        {"JASC-PAL after a byte-order mark", bytes_of_text("\xEF\xBB\xBFJASC-PAL\r\n")},
        {"GIMP Palette", bytes_of_text("GIMP Palette\n")},
        {"paint.net", bytes_of_text(";paint.net Palette File\n")},
        {"RIFF PAL", from_hex("524946465000000050414c20")},
        {"a counted color table spelling PNG", counted_png},
        {"768 bytes not text that open with JASC-PAL", binary_jasc},
    };
    for (const auto& [name, bytes] : signed_files) {
        EXPECT_TRUE(opens_with_palette_signature(bytes)) << name;
    }
    const std::pair<std::string, std::vector<std::uint8_t>> unsigned_files[] = {
        {"a custom-palette file", numbered_file(1024)},
        {"a color table", std::vector<std::uint8_t>(772, 0)},
        {"a hex list", bytes_of_text("00ff00\n")},
        // No signature: a custom-palette file may open with the same bytes.
        {"a swatch file", from_hex("0001000100000000ffff00000000")},
        {"a JSON palette", bytes_of_text("{\"colors\": [\"00ff00\"]}")},
        {"a RIFF file of another form", from_hex("524946460400000057415645")},
        {"a comment that is not paint.net's", bytes_of_text("; colors\n00ff00\n")},
    };
    for (const auto& [name, bytes] : unsigned_files) {
        EXPECT_FALSE(opens_with_palette_signature(bytes)) << name;
    }
}

// pack's and adjust's test of a file they would write over: a palette
// read whole, of any format, a color table only when it has 772 bytes whose
// count and transparency index hold (any 768 bytes are a table).
TEST(IsPaletteFile, EveryFormatAndATableReadToItsLastByte)
{
    const std::vector<std::uint8_t> file = numbered_file(1024);
    for (const palette_format format : PALETTE_FORMATS) {
        EXPECT_TRUE(is_palette_file(format_slot(format, file, 3, "ramps"))) << palette_format_name(format);
    }
    // As Photoshop saves one: all 256 colors counted, or one transparent.
    std::vector<std::uint8_t> table(numbered_file(768));
    table.resize(772, 0xFF);
    table[768] = 0x01;
    table[769] = 0x00;
    EXPECT_TRUE(is_palette_file(table));
    table[770] = 0x00;
    table[771] = 0xFF;
    EXPECT_TRUE(is_palette_file(table));
    table[770] = 0x01;  // index 511: no counted color
    EXPECT_FALSE(is_palette_file(table));
    table[768] = 0x00;  // count 0
    table[769] = 0x00;
    table[770] = 0xFF;
    EXPECT_FALSE(is_palette_file(table));
    const std::pair<std::string, std::string> custom_palette_files[] = {
        {"16 slots", as_text(numbered_file(1024))},
        {"12 slots", as_text(numbered_file(768))},
        {"12 slots and 4 bytes", as_text(numbered_file(772))},  // count 1, index 515
        {"a printable table", printable_table("")},
        {"zeros", std::string(1024, '\0')},
        {"one line of hex, then bytes", "00ff00\n" + std::string(57, '\x01')},
        {"a swatch file's start, then bytes",
         as_text(from_hex("0001000100000000")) + std::string(1016, '\x01')},
        {"text of no format", "hello\n"},
    };
    for (const auto& [name, bytes] : custom_palette_files) {
        EXPECT_FALSE(is_palette_file(byte_span(bytes))) << name;
    }
}

class RoundTrip : public testing::TestWithParam<palette_format> {};

// Every slot of a file whose bytes all differ, written in the format and
// read back into the same slot, gives the file back byte for byte: the 48
// color bytes from the palette, the 16 spare bytes kept by the import.
TEST_P(RoundTrip, EverySlotGivesTheFileBack)
{
    const std::vector<std::uint8_t> file = numbered_file(1024);
    for (int slot = 0; slot <= MAX_OFFSET; ++slot) {
        const std::vector<std::uint8_t> download = format_slot(GetParam(), file, slot, "ramps");
        const palette_reading reading = read_palette(download);
        ASSERT_EQ(reading.error, "") << "slot " << slot;
        EXPECT_EQ(find_palette_format(download),
                  GetParam() == palette_format::png_8 || GetParam() == palette_format::png_32
                      ? palette_format::png_1
                      : GetParam());
        EXPECT_EQ(store_palette_slot(file, slot, reading.colors), file) << "slot " << slot;
        EXPECT_EQ(colors_left_out(reading.colors), 0U);
    }
}

std::string format_name(const testing::TestParamInfo<palette_format>& format)
{
    std::string name(palette_format_name(format.param));
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip, testing::ValuesIn(PALETTE_FORMATS), format_name);

}  // namespace
