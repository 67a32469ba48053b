// Temporary files holding given bytes, and reading a file back, for the
// in-process tests (the pipes are in temp_file-posix.cpp and temp_file-win32.cpp).
#include "temp_file.h"

file_handle file_holding(std::string_view bytes)
{
    file_handle file(std::tmpfile());
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        return nullptr;
    }
    std::rewind(file.get());
    return file;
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
