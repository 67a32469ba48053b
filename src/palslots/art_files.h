// What palslots recolor and sheet share: the slot numbers of --slot and
// --from, the file they write and the files it may never be, reading the
// custom-palette file and the art, and writing the result.
#pragma once

#include "art_recolor.h"
#include "color_vision.h"
#include "command.h"
#include "native_text.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The slot the option `name` gives, 0 to 15 in decimal; none when the
// option was not given, and `wrong` says what is wrong with its value.
std::optional<int> slot_option(const arguments& args, std::string_view name, std::string& wrong);

// --vision V (protan, deutan, tritan or value); none when not given, and
// `wrong` says what is wrong with its value.
std::optional<vision> vision_option(const arguments& args, std::string& wrong);

// The file written: --output when given, else ARTBASE + `suffix` here.
native_string art_target(const arguments& args, const native_char* art, std::string_view suffix);

struct art_inputs {
    std::vector<std::uint8_t> file;  // the custom-palette file's first 1024 bytes
    std::vector<std::uint8_t> art;   // the whole PNG
};

// Reads FILE and ART for writing `target`, refusing a target that is either
// of them, and a FILE that is a palette file or a PNG (`command_takes` says
// what the command takes instead, in the message); false after a message.
bool read_art_inputs(const native_char* file, const native_char* art, const native_char* target,
                     std::string_view command_takes, art_inputs& inputs);

// How the warning of pixels that kept their own colors goes on after
// "1 pixel" and after "N pixels".
struct pixel_words {
    std::string one;
    std::string many;
};

// The words of recolor's and sheet's warning, `of_what` first ("" or "of
// each tile "): pixels in none of slot `from`'s colors, or without it
// pixels of palette entries 16 and above.
pixel_words kept_their_own(std::optional<int> from, std::string_view of_what);

// Writes the result of recoloring `art` to `target`, saying how many pixels
// kept their own colors (`outside` ends the warning); the exit status.
int write_art(const native_char* art, const native_char* target, const art_recoloring& result,
              const pixel_words& outside);
