// The test fixtures that differ on POSIX systems: a pipe holding given
// bytes, and a stream that fails to read.
#include "temp_file.h"

#include <unistd.h>

file_handle pipe_holding(std::string_view bytes)
{
    int ends[2];
    if (pipe(ends) != 0) {
        return nullptr;
    }
    const bool filled = write(ends[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(ends[1]);
    std::FILE* const file = filled ? fdopen(ends[0], "rb") : nullptr;
    if (file == nullptr) {
        close(ends[0]);
    }
    return file_handle(file);
}

file_handle unreadable_stream(std::string& why_none)
{
    // A directory can be opened for reading and positioned, but reading it
    // fails (EISDIR): an error, not the end of the file.
    file_handle file(std::fopen(".", "rb"));
    if (file == nullptr) {
        why_none = "this system does not open a directory as a stream";
    }
    return file;
}
