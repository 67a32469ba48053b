// Temporary files and pipes holding given bytes, for the in-process tests.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

struct file_closer {
    void operator()(std::FILE* file) const { (void)std::fclose(file); }
};
using file_handle = std::unique_ptr<std::FILE, file_closer>;

// An anonymous temporary file, open for binary update, holding `bytes` and
// positioned at its start; null when it cannot be made.
file_handle file_holding(std::string_view bytes);

// The reading end of a pipe that holds `bytes`, its writing end closed;
// null when it cannot be made.
file_handle pipe_holding(std::string_view bytes);

// A stream that opens and can be positioned but fails to read; null, with
// the reason in `why_none`, where the system has none.
file_handle unreadable_stream(std::string& why_none);

// Everything in `file`, read from its start.
std::string contents_of(std::FILE* file);
