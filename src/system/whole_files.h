// Whole files read by name, as palslots reads its inputs, and the system's
// reasons for failures. One implementation a platform: whole_files-posix.cpp
// and whole_files-win32.cpp.
#pragma once

#include "native_text.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct file_contents {
    bool read;                        // false when the file could not be opened or read
    int error;                        // then the system's error code (error_text tells it)
    std::uint64_t size;               // the file's size; for a pipe or a device, the bytes read
    std::vector<std::uint8_t> bytes;  // its first bytes, up to the limit asked
};

// Opens `path` for reading only and reads it from its start, up to `limit`
// bytes: a file of gigabytes costs no more than its first bytes. With a
// `signature`, its first signature.size() bytes are read first, and when
// they are not the signature nothing more is: a device or pipe without end
// costs no more than its first bytes, which the caller refuses.
file_contents read_file(const native_char* path, std::size_t limit,
                        std::span<const std::uint8_t> signature = {});

// The system's reason for the error code `error` (errno on POSIX systems,
// GetLastError's on Windows), as text: "Permission denied".
std::string error_text(int error);
