// Whole files read by name on POSIX systems (see whole_files.h).
#include "whole_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

file_contents read_file(const char* path, std::size_t limit, std::span<const std::uint8_t> signature)
{
    file_contents contents{false, 0, 0, {}};
    const int descriptor = open(path, O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor == -1) {
        contents.error = errno;
        return contents;
    }
    struct stat status {};
    bool read_all = fstat(descriptor, &status) == 0;
    contents.error = !read_all ? errno : S_ISDIR(status.st_mode) ? EISDIR : 0;
    read_all = read_all && !S_ISDIR(status.st_mode);
    // Room for what the file holds and a byte more, in which its end is read
    // (so a whole file is never moved to a buffer twice its size), up to the
    // limit; a pipe grows as it comes.
    const std::size_t expected = S_ISREG(status.st_mode) ? static_cast<std::size_t>(status.st_size) : 4096;
    contents.bytes.resize(std::min(limit, expected + 1));
    std::size_t got = 0;
    while (read_all && got < limit) {
        if (got == contents.bytes.size()) {
            contents.bytes.resize(std::min(limit, got * 2));
        }
        // The signature alone first, then, when the file begins with it, the rest.
        const std::size_t room = got < signature.size()
                                     ? std::min(signature.size() - got, contents.bytes.size() - got)
                                     : contents.bytes.size() - got;
        const ssize_t size = read(descriptor, contents.bytes.data() + got, room);
        if (size < 0 && errno == EINTR) {
            continue;
        }
        if (size <= 0) {
            read_all = size == 0;
            contents.error = size == 0 ? 0 : errno;
            break;
        }
        got += static_cast<std::size_t>(size);
        if (got == signature.size() &&
            !std::equal(signature.begin(), signature.end(), contents.bytes.begin())) {
            break;
        }
    }
    (void)close(descriptor);  // only read: no byte depends on this close
    contents.bytes.resize(got);
    contents.read = read_all;
    contents.size = S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : got;
    return contents;
}

std::string error_text(int error)
{
    return std::strerror(error);
}
