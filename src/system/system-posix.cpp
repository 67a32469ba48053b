// The system layer on POSIX systems (Linux, the BSDs, macOS): the functions
// of system.h over file descriptors and stdio streams. Nothing here can
// throw (no std::string, no substr): in a static palconv that would bring
// the C++ runtime's exception support, and its start-up cost, into every run.
//
// Everything system.h promises holds here; what depends on the file system:
// some network file systems have no locks (ENOLCK, EOPNOTSUPP), and then
// lock_output does nothing, as runs did before there was a lock.
#include "system.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::FILE* unbuffered(std::FILE* file)
{
    if (file != nullptr) {
        // Should this fail, the stream stays buffered: the same bytes, more copying.
        (void)std::setvbuf(file, nullptr, _IONBF, 0);
    }
    return file;
}

file_identity identity_of(const struct stat& status)
{
    const file_kind kind = S_ISREG(status.st_mode)    ? file_kind::regular
                           : S_ISFIFO(status.st_mode) ? file_kind::pipe
                                                      : file_kind::other;
    return {kind, static_cast<std::uint64_t>(status.st_dev), {static_cast<std::uint64_t>(status.st_ino), 0}};
}

file_identity identify_descriptor(int descriptor)
{
    struct stat status {};
    return fstat(descriptor, &status) == 0 ? identity_of(status) : file_identity{file_kind::other, 0, {}};
}

bool same(const file_identity& a, const file_identity& b)
{
    return a.kind == b.kind && a.volume == b.volume && a.file == b.file;
}

// A path of at most PATH_MAX bytes with its NUL, built from parts.
using path_text = std::array<char, PATH_MAX>;

// Puts the parts one after another into `out`, NUL-terminated; false when
// they do not fit.
bool join(path_text& out, std::initializer_list<std::string_view> parts)
{
    std::size_t length = 0;
    for (const std::string_view part : parts) {
        if (part.size() >= out.size() - length) {
            return false;
        }
        std::memcpy(out.data() + length, part.data(), part.size());
        length += part.size();
    }
    out[length] = '\0';
    return true;
}

// The folder that holds `path` ("." when the name has no folder part), and
// the temporary file in it: FOLDER/.replace-XXXXXX, for mkstemp, short
// whatever the length of the name.
bool replacement_names(std::string_view path, path_text& folder, path_text& temporary)
{
    // Cut by hand: substr could throw, and this file uses no exceptions.
    const std::size_t slash = path.rfind('/');
    const std::string_view folder_part = slash == std::string_view::npos ? "."
                                         : slash == 0                    ? "/"
                                                      : std::string_view(path.data(), slash);
    return join(folder, {folder_part}) && join(temporary, {folder_part, "/.replace-XXXXXX"});
}

// The permission bits the replacement of `path` gets: the old file's, or
// for a new file those that creating it with 0666 under the process's umask
// gives. Not a file, or failed, when `path` cannot take a replacement.
replace_outcome replacement_mode(const char* path, mode_t& mode)
{
    struct stat status {};
    if (stat(path, &status) == 0) {
        mode = status.st_mode & 07777;
        return S_ISREG(status.st_mode) ? replace_outcome::replaced : replace_outcome::not_a_file;
    }
    if (errno != ENOENT) {
        return replace_outcome::failed;
    }
    const mode_t mask = umask(0);
    (void)umask(mask);
    mode = 0666 & ~mask;
    return replace_outcome::replaced;
}

bool write_all(int descriptor, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// Fills the new temporary file `descriptor` and closes it, flushed to the disk.
bool fill_and_close(int descriptor, mode_t mode, std::span<const std::uint8_t> bytes)
{
    const bool filled =
        fchmod(descriptor, mode) == 0 && write_all(descriptor, bytes) && fsync(descriptor) == 0;
    const bool closed = close(descriptor) == 0;
    return filled && closed;
}

// Flushes a folder's entries, so that a rename in it survives a power cut.
bool flush_folder(const char* folder)
{
    const int descriptor = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor == -1) {
        return false;
    }
    const bool flushed = fsync(descriptor) == 0;
    const bool closed = close(descriptor) == 0;
    return flushed && closed;
}

}  // namespace

bool prepare_process()
{
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // The lowest free descriptor is this one, as the lower ones are open.
        const int opened = open("/dev/null", O_RDWR | O_NOCTTY);
        if (opened != descriptor) {
            if (opened != -1) {
                (void)close(opened);
            }
            return false;
        }
    }
    return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
}

std::string_view argument_text(const char* text, std::string& /*storage*/)
{
    return text;
}

void print(std::string_view text)
{
    (void)std::fwrite(text.data(), 1, text.size(), stdout);
}

void print_name(const char* name)
{
    (void)std::fputs(name, stdout);
}

std::FILE* open_input(const char* path)
{
    return unbuffered(std::fopen(path, "rb+"));
}

std::FILE* open_output(const char* path)
{
    // What fopen(path, "wb") opens, less the truncation.
    const int descriptor = open(path, O_WRONLY | O_CREAT | O_NOCTTY, 0666);
    if (descriptor == -1) {
        return nullptr;
    }
    std::FILE* const file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        (void)close(descriptor);
        return nullptr;
    }
    return unbuffered(file);
}

file_identity identify(std::FILE* file)
{
    return identify_descriptor(fileno(file));
}

file_identity identify_standard_output()
{
    return identify_descriptor(STDOUT_FILENO);
}

bool same_regular_file(const file_identity& a, const file_identity& b)
{
    return a.kind == file_kind::regular && same(a, b);
}

bool same_file_or_pipe(const file_identity& a, const file_identity& b)
{
    return a.kind != file_kind::other && same(a, b);
}

void lock_output(std::FILE* output)
{
    const int descriptor = fileno(output);
    while (flock(descriptor, LOCK_EX) != 0 && errno == EINTR) {
    }
}

bool empty_output(std::FILE* output)
{
    // A pipe or a device cannot be truncated (EINVAL) and has nothing to empty.
    return ftruncate(fileno(output), 0) == 0 || errno == EINVAL;
}

bool set_position(std::FILE* file, std::uint64_t position)
{
    // The system refuses to position a pipe or a terminal, and fseek says so.
    return std::fseek(file, static_cast<long>(position), SEEK_SET) == 0;
}

read_outcome read_block(std::FILE* file, std::span<std::uint8_t> bytes)
{
    const std::size_t size = std::fread(bytes.data(), 1, bytes.size(), file);
    return {size, size < bytes.size() && std::ferror(file) != 0};
}

bool write_block(std::FILE* file, std::string_view bytes)
{
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fflush(file) == 0 && written;
}

replace_outcome replace_file(const char* path, std::span<const std::uint8_t> bytes)
{
    path_text folder{};
    path_text temporary{};
    mode_t mode = 0;
    const replace_outcome replaceable = replacement_mode(path, mode);
    if (replaceable != replace_outcome::replaced) {
        return replaceable;
    }
    if (!replacement_names(path, folder, temporary)) {
        return replace_outcome::failed;
    }
    const int descriptor = mkstemp(temporary.data());
    if (descriptor == -1) {
        return replace_outcome::failed;
    }
    if (!fill_and_close(descriptor, mode, bytes) || std::rename(temporary.data(), path) != 0) {
        (void)unlink(temporary.data());
        return replace_outcome::failed;
    }
    return flush_folder(folder.data()) ? replace_outcome::replaced : replace_outcome::not_flushed;
}

std::string name_text(const char* name)
{
    return name;
}

std::string native_name(std::string_view utf8)
{
    return std::string(utf8);
}

std::string path_in(const char* folder, const std::string& name)
{
    std::string path = folder;
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path + name;
}

std::string last_path_part(const char* path)
{
    const std::string text = path;
    return text.substr(text.rfind('/') + 1);
}

file_contents read_file(const char* path, std::size_t limit)
{
    file_contents contents{false, 0, {}};
    const int descriptor = open(path, O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor == -1) {
        return contents;
    }
    struct stat status {};
    bool read_all = fstat(descriptor, &status) == 0 && !S_ISDIR(status.st_mode);
    // Room for what the file holds, up to the limit; a pipe grows as it comes.
    const std::size_t expected = S_ISREG(status.st_mode) ? static_cast<std::size_t>(status.st_size) : 4096;
    contents.bytes.resize(std::min(limit, std::max<std::size_t>(expected, 1)));
    std::size_t got = 0;
    while (read_all && got < limit) {
        if (got == contents.bytes.size()) {
            contents.bytes.resize(std::min(limit, got * 2));
        }
        const ssize_t size = read(descriptor, contents.bytes.data() + got, contents.bytes.size() - got);
        if (size < 0 && errno == EINTR) {
            continue;
        }
        if (size <= 0) {
            read_all = size == 0;
            break;
        }
        got += static_cast<std::size_t>(size);
    }
    (void)close(descriptor);  // only read: no byte depends on this close
    contents.bytes.resize(got);
    contents.read = read_all;
    contents.size = S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : got;
    return contents;
}

file_identity identify_path(const char* path)
{
    struct stat status {};
    return stat(path, &status) == 0 ? identity_of(status) : file_identity{file_kind::other, 0, {}};
}

bool write_output(std::string_view text)
{
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return std::fflush(stdout) == 0 && written;
}

void write_error(std::string_view text)
{
    (void)std::fwrite(text.data(), 1, text.size(), stderr);
}

bool color_terminal()
{
    return isatty(STDOUT_FILENO) == 1;
}
