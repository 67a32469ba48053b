// Telling whether two open files are one, on POSIX systems and on Windows.
#include "file_identity.h"

#ifdef _WIN32
#include <cstring>
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32

// Windows gives a disk file a volume serial number and a 128-bit file ID,
// which it tells even for a handle opened for writing only; a pipe has no
// identity to compare, so it counts as other.
file_identity identify_handle(HANDLE handle)
{
    FILE_ID_INFO info{};
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK ||
        GetFileInformationByHandleEx(handle, FileIdInfo, &info, sizeof info) == 0) {
        return {file_kind::other, 0, {}};
    }
    std::array<std::uint64_t, 2> file{};
    static_assert(sizeof file == sizeof info.FileId.Identifier);
    std::memcpy(file.data(), info.FileId.Identifier, sizeof file);
    return {file_kind::regular, info.VolumeSerialNumber, file};
}

// Wine tells no volume (0) for the standard handles a process inherits; the
// file ID alone then decides.
bool same_volume(std::uint64_t a, std::uint64_t b)
{
    return a == b || a == 0 || b == 0;
}

#else

file_identity identify_descriptor(int descriptor)
{
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        return {file_kind::other, 0, {}};
    }
    const file_kind kind = S_ISREG(status.st_mode)    ? file_kind::regular
                           : S_ISFIFO(status.st_mode) ? file_kind::pipe
                                                      : file_kind::other;
    return {kind, static_cast<std::uint64_t>(status.st_dev), {static_cast<std::uint64_t>(status.st_ino), 0}};
}

bool same_volume(std::uint64_t a, std::uint64_t b)
{
    return a == b;
}

#endif

bool same(const file_identity& a, const file_identity& b)
{
    return a.kind == b.kind && same_volume(a.volume, b.volume) && a.file == b.file;
}

}  // namespace

file_identity identify(std::FILE* file)
{
#ifdef _WIN32
    return identify_handle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))));
#else
    return identify_descriptor(fileno(file));
#endif
}

file_identity identify_standard_output()
{
#ifdef _WIN32
    return identify_handle(GetStdHandle(STD_OUTPUT_HANDLE));
#else
    return identify_descriptor(STDOUT_FILENO);
#endif
}

bool same_regular_file(const file_identity& a, const file_identity& b)
{
    return a.kind == file_kind::regular && same(a, b);
}

bool same_file_or_pipe(const file_identity& a, const file_identity& b)
{
    return a.kind != file_kind::other && same(a, b);
}
