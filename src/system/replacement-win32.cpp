// Replacing a file on Windows (see replacement.h). Windows (and Wine) will
// not rename a file over one that is open, so the lock cannot be held on the
// file itself through the rename, as on POSIX systems: it is the system's
// named mutex of the file's full path instead (Local\palslots-replace- and a
// hash of the path, in lower case), which every run replacing that file
// waits on, and which the system releases when a run ends in any way.
//
// What Windows does not have that replacement.h describes:
// - there are no owners and permission bits to keep: a replaced file gets
//   the access its folder gives a new file; a read-only file (its attribute)
//   is refused as one the process may not write;
// - symbolic links are not followed by the name: a link is replaced, as a
//   file is;
// - there are no terminating signals to hold back: a run ended from outside
//   (Ctrl+C, a closed console) may leave the temporary files
//   FOLDER\.replace-P-N.tmp (P the process ID);
// - a batch's folders are not flushed: each move is written through to the
//   disk (MOVEFILE_WRITE_THROUGH) as it is made;
// - the lock goes by the file's full path: two names of one file through a
//   junction or a mapped drive take two locks.
#include "replacement.h"
#include "replacement_batch.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>
#include <windows.h>

namespace {

HANDLE handle_of(std::intptr_t lock)
{
    return reinterpret_cast<HANDLE>(lock);  // NOLINT(performance-no-int-to-ptr)
}

void fail(replacement& replacing, replace_outcome outcome, DWORD error)
{
    replacing.outcome = outcome;
    replacing.error = static_cast<int>(error);
}

void release(replacement& replacing)
{
    if (replacing.lock != -1) {
        (void)ReleaseMutex(handle_of(replacing.lock));
        (void)CloseHandle(handle_of(replacing.lock));
        replacing.lock = -1;
    }
}

// Opens the target with no access asked, for what it is.
HANDLE open_to_look(const wchar_t* path)
{
    return CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The name of the mutex that stands for the file `path`: the same for every
// spelling of its full path that differs only in case.
std::wstring lock_name(const wchar_t* path)
{
    std::wstring full(MAX_PATH, L'\0');
    DWORD length = GetFullPathNameW(path, static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.resize(length);
        length = GetFullPathNameW(path, static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    full.resize(length < full.size() ? length : 0);
    if (full.empty()) {
        full = path;
    }
    (void)CharLowerBuffW(full.data(), static_cast<DWORD>(full.size()));
    std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a, 64 bits
    for (const wchar_t unit : full) {
        hash = (hash ^ static_cast<std::uint64_t>(unit)) * 1099511628211ULL;
    }
    static constexpr std::wstring_view digits = L"0123456789abcdef";
    std::wstring name = L"Local\\palslots-replace-";
    for (int shift = 60; shift >= 0; shift -= 4) {
        name += digits[(hash >> static_cast<unsigned>(shift)) & 0xfU];
    }
    return name;
}

// Takes the mutex of `path`, waiting up to the deadline; false with `error`
// 0 when the deadline passed.
HANDLE take_lock(const wchar_t* path, DWORD& error)
{
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, lock_name(path).c_str());
    if (mutex == nullptr) {
        error = GetLastError();
        return nullptr;
    }
    // A run that ended holding it leaves it abandoned: then it is this one's.
    const DWORD waited = WaitForSingleObject(mutex, LOCK_DEADLINE_SECONDS * 1000U);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
        return mutex;
    }
    error = waited == WAIT_TIMEOUT ? 0 : GetLastError();
    (void)CloseHandle(mutex);
    return nullptr;
}

// Creates a new file in the folder of `target` for its replacement:
// FOLDER\.replace-P-N.tmp, P the process ID and N counting up through the
// run until a name is free; short whatever the length of the target's
// name. `temporary` is its name, empty when none was created.
HANDLE create_temporary(const std::wstring& target, std::wstring& temporary)
{
    static unsigned long long next = 0;
    const std::size_t separator = target.find_last_of(L"\\/:");
    const std::wstring folder = separator == std::wstring::npos ? L"" : target.substr(0, separator + 1);
    const std::wstring start = folder + L".replace-" + std::to_wstring(GetCurrentProcessId()) + L"-";
    for (DWORD attempt = 0; attempt < 1000; ++attempt) {
        temporary = start + std::to_wstring(next++) + L".tmp";
        const HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            if (handle == INVALID_HANDLE_VALUE) {
                temporary.clear();
            }
            return handle;
        }
    }
    temporary.clear();
    return INVALID_HANDLE_VALUE;
}

bool write_all(HANDLE handle, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30U));
        DWORD written = 0;
        if (WriteFile(handle, bytes.data(), chunk, &written, nullptr) == 0 || written == 0) {
            return false;
        }
        bytes = bytes.subspan(written);
    }
    return true;
}

// Moves the temporary file over the target; with MOVEFILE_WRITE_THROUGH the
// move returns once it is on the disk. A program that has the target open
// for a moment (access denied, a sharing violation) makes the move wait and
// try again, a bounded number of times.
bool move_over(const replacement& replacing, const std::wstring& temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (MoveFileExW(temporary.c_str(), replacing.target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
            return true;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) {
            SetLastError(error);
            return false;
        }
        Sleep(10);
    }
    return false;
}

// A file of a batch on its way: its new bytes in a temporary file.
struct staged {
    HANDLE handle = INVALID_HANDLE_VALUE;  // open until the batch's flushes end
    std::wstring temporary;                // its name; empty once moved over the target
};

// Closes the temporary file, if open, and deletes it, if it is still there;
// the last error is kept.
void discard(staged& file)
{
    const DWORD error = GetLastError();
    if (file.handle != INVALID_HANDLE_VALUE) {
        (void)CloseHandle(std::exchange(file.handle, INVALID_HANDLE_VALUE));
    }
    if (!file.temporary.empty()) {
        (void)DeleteFileW(file.temporary.c_str());
        file.temporary.clear();
    }
    SetLastError(error);
}

}  // namespace

replacement::~replacement()
{
    release(*this);
}

replacement begin_replacement(const wchar_t* path)
{
    replacement replacing;
    replacing.target = path;
    replacing.outcome = replace_outcome::replaced;
    DWORD error = 0;
    const HANDLE mutex = take_lock(path, error);
    if (mutex == nullptr) {
        fail(replacing, error == 0 ? replace_outcome::locked : replace_outcome::failed, error);
        return replacing;
    }
    replacing.lock = reinterpret_cast<std::intptr_t>(mutex);
    const HANDLE look = open_to_look(path);
    if (look == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            fail(replacing, replace_outcome::failed, error);
            release(replacing);
        }
        return replacing;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool disk = GetFileType(look) == FILE_TYPE_DISK && GetFileInformationByHandle(look, &info) != 0;
    (void)CloseHandle(look);
    replacing.existed = true;
    if (!disk || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        fail(replacing, replace_outcome::not_a_file, 0);
    } else if (info.nNumberOfLinks > 1) {
        fail(replacing, replace_outcome::hard_linked, 0);
    } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        fail(replacing, replace_outcome::not_writable, ERROR_ACCESS_DENIED);
    }
    if (replacing.outcome != replace_outcome::replaced) {
        release(replacing);
    }
    return replacing;
}

void finish_replacements(std::span<replacement> batch, std::span<const std::span<const std::uint8_t>> bytes,
                         batch_progress progress)
{
    const std::size_t total = batch.size();
    const auto told = [&](batch_step step, std::size_t done) { tell(progress, step, done, total); };
    // Every replacement's own failure first, when it has one; then the step
    // that failed, if any, stops the batch at `stopped`.
    std::size_t stopped = first_unready(batch, bytes.size());
    DWORD error = 0;
    std::vector<staged> files(stopped == total ? total : 0);
    const auto failed_at = [&](std::size_t i) {
        stopped = i;
        error = GetLastError();
    };
    for (std::size_t i = 0; i < files.size() && stopped == total; ++i) {
        files[i].handle = create_temporary(batch[i].target, files[i].temporary);
        if (files[i].handle == INVALID_HANDLE_VALUE || !write_all(files[i].handle, bytes[i])) {
            failed_at(i);
        } else {
            told(batch_step::writing, i + 1);
        }
    }
    for (std::size_t i = 0; i < files.size() && stopped == total; ++i) {
        if (FlushFileBuffers(files[i].handle) == 0) {
            failed_at(i);
        } else {
            told(batch_step::flushing, i + 1);
        }
    }
    for (std::size_t i = 0; i < files.size() && stopped == total; ++i) {
        if (CloseHandle(std::exchange(files[i].handle, INVALID_HANDLE_VALUE)) == 0) {
            failed_at(i);
        }
    }
    std::size_t moved = 0;
    for (; stopped == total && moved < total; ++moved) {
        if (!move_over(batch[moved], files[moved].temporary)) {
            failed_at(moved);
            break;
        }
        files[moved].temporary.clear();
        told(batch_step::renaming, moved + 1);
    }
    for (staged& file : files) {
        discard(file);
    }
    if (stopped < total && batch[stopped].outcome == replace_outcome::replaced) {
        fail(batch[stopped], replace_outcome::failed, error);
    }
    for (std::size_t i = moved; i < total; ++i) {
        if (i != stopped && batch[i].outcome == replace_outcome::replaced) {
            fail(batch[i], replace_outcome::withdrawn, 0);
        }
    }
    for (replacement& replacing : batch) {
        release(replacing);
    }
}

std::size_t batch_capacity()
{
    return std::size_t{1} << 20U;  // handles are limited only by memory: a million files' worth
}

replace_outcome replace_file(const wchar_t* path, std::span<const std::uint8_t> bytes)
{
    replacement replacing = begin_replacement(path);
    finish_replacement(replacing, bytes);
    return replacing.outcome;
}
