// Temporary files and pipes holding given bytes, for the in-process tests.
#include "temp_file.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

file_handle file_holding(std::string_view bytes)
{
    file_handle file(std::tmpfile());
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        return nullptr;
    }
    std::rewind(file.get());
    return file;
}

file_handle pipe_holding(std::string_view bytes)
{
    int ends[2];
#ifdef _WIN32
    if (_pipe(ends, 4096, _O_BINARY) != 0) {
        return nullptr;
    }
    const bool filled =
        _write(ends[1], bytes.data(), static_cast<unsigned>(bytes.size())) == static_cast<int>(bytes.size());
    _close(ends[1]);
    std::FILE* const file = filled ? _fdopen(ends[0], "rb") : nullptr;
    if (file == nullptr) {
        _close(ends[0]);
    }
#else
    if (pipe(ends) != 0) {
        return nullptr;
    }
    const bool filled = write(ends[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(ends[1]);
    std::FILE* const file = filled ? fdopen(ends[0], "rb") : nullptr;
    if (file == nullptr) {
        close(ends[0]);
    }
#endif
    return file_handle(file);
}

std::string contents_of(std::FILE* file)
{
    std::string bytes;
    std::rewind(file);
    char block[4096];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        bytes.append(block, got);
    }
    return bytes;
}
