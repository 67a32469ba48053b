// Telling a palette file from a custom-palette file by its content, for the
// FILE a command reads (show, unpack, recolor, sheet, pack's --base; adjust
// and ramp read theirs whole) and the OUTPUT pack would write over: a custom-palette file has no
// signature and may hold any bytes, a palette file is one that opens with a
// format's signature (a PNG image among them) or reads whole as a palette.
#pragma once

#include "native_text.h"
#include "whole_files.h"

#include <string>
#include <string_view>

// True when the file `path`, of which `start` holds the first bytes read
// and the size, is a palette file (is_palette_file): a file of up to 1 MiB
// is read whole, of a larger one only its signature is looked at. False when
// it cannot be read: the caller's own read says why.
bool is_palette(const native_char* path, const file_contents& start);

// The same, reading the file's first bytes itself.
bool is_palette(const native_char* path);

// When the file `path` (`start` as above) is a palette file, the message
// that refuses it as a command's FILE: "NAME: is a palette file, not a
// custom-palette file (CONTEXT)", or "is a PNG image"; else empty.
std::string palette_refusal(const native_char* path, const file_contents& start, std::string_view context);
