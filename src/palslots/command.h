// What a palslots command is: its name, its usage line, the lines --help
// gives it, its options, and the function that runs it. main.cpp holds the
// table of commands; show.cpp, unpack.cpp and pack.cpp one command each. The
// parser, --help and the usage errors all read the same table.
#pragma once

#include "process.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// An option of a command: "--json" (a flag) or "--format F" (with a value).
struct option {
    std::string_view name;
    bool takes_value;
};

// A command's arguments after its name: the words that are no option, and
// the options given, each once, with its value (null for a flag). A value
// follows its option as the next word or after "=" ("--output out.bin",
// "--output=out.bin"); "--" ends the options.
struct arguments {
    std::vector<const native_char*> words;
    std::vector<std::pair<std::string_view, const native_char*>> options;
};

struct command {
    std::string_view name;   // "show"
    std::string_view usage;  // what follows the name in a usage line: "FILE [--json]"
    std::string_view help;   // --help's lines under the usage, each indented six spaces
    bool lists_formats;      // --help follows them with the palette formats' names
    std::span<const option> options;
    int (*run)(const arguments& args);
};

extern const command SHOW;
extern const command UNPACK;
extern const command PACK;
extern const command RECOLOR;
extern const command REMAP;
extern const command SHEET;
extern const command ADJUST;
extern const command RAMP;
extern const command LEARN;
extern const command QUANTIZE;
extern const command CHECK;

// True when the flag `name` was given.
bool has_option(const arguments& args, std::string_view name);

// The value of the option `name`; null when it was not given.
const native_char* option_value(const arguments& args, std::string_view name);

// True when the words from argv[first] on ask for help: --help or -h
// before any "--".
bool asks_for_help(int first, int argc, native_char** argv);

// The words from argv[first] on, parsed by the options of `of`; `wrong` says
// what is wrong with them, empty when nothing is: an option the command has
// not, one given twice, a flag given a value, or an option without its value
// (at the end, or before one of the command's own options: "--hue --chroma
// 2"; a word such as "-30" that is no option is a value).
arguments parse_arguments(const command& of, int first, int argc, native_char** argv, std::string& wrong);

// `text` as a decimal number of digits alone (leading zeros or not), at most
// `max`, as every option that takes a slot or a color reads it; none
// otherwise.
std::optional<std::size_t> whole_number(std::string_view text, std::size_t max);

// False after a usage message when --output was given an empty name (an
// unset variable in a script), which names no file.
bool output_named(const arguments& args);
