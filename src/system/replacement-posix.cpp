// Replacing a file on POSIX systems (see replacement.h). The lock is flock(2)
// on the file itself; because the rename gives the name a new file, a run
// that waited on the old one checks after taking the lock that the name
// still names the file it locked, and starts again when not. On Linux the
// temporary file has no name while it is written (O_TMPFILE), and gets one
// (linkat) only just before the rename: even SIGKILL leaves a named
// temporary file only in that short window. Elsewhere it is made by mkstemp.
// Terminating signals are held back while a temporary file has a name. A
// batch holds every temporary file open, without a name, until its renames:
// each is named, closed and renamed in turn.
//
// What depends on the file system: some network file systems have no locks
// (ENOLCK, EOPNOTSUPP), and then the file is replaced unlocked.
#include "replacement.h"
#include "replacement_batch.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int MAX_LINKS_FOLLOWED = 40;  // as the kernel's own limit

// The folder part of `path`: "." when it has none, "/" for a file at the root.
std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// True when the link `status` describes is one of /proc's, as
// /proc/self/fd/N (where /dev/stdout and /dev/fd/N lead) is: it names an open
// descriptor, and its text only spells the path of the descriptor's file.
bool is_proc_link(const struct stat& status)
{
    struct stat proc {};
    return stat("/proc/self", &proc) == 0 && status.st_dev == proc.st_dev;
}

// `path` with every symbolic link of its last part followed, so that the
// result names no link: a file, or nothing yet (a link to a missing file
// creates it). False, with errno, when the links loop or cannot be read;
// false with `held_open` when one of them is an open descriptor's.
bool follow_links(std::string& path, bool& held_open)
{
    for (int followed = 0; followed <= MAX_LINKS_FOLLOWED; ++followed) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0) {
            return errno == ENOENT;
        }
        if (!S_ISLNK(status.st_mode)) {
            return true;
        }
        if (is_proc_link(status)) {
            held_open = true;
            return false;
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t size = readlink(path.c_str(), link.data(), link.size());
        if (size < 0) {
            return false;
        }
        link.resize(static_cast<std::size_t>(size));
        if (!link.starts_with('/')) {
            link = folder_of(path).append(1, '/').append(link);
        }
        path = std::move(link);
    }
    errno = ELOOP;
    return false;
}

bool same_file(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void fail(replacement& replacing, replace_outcome outcome, int error)
{
    replacing.outcome = outcome;
    replacing.error = error;
}

// Checks that the target can be replaced; true when it is there.
bool check_target(replacement& replacing, struct stat& status)
{
    if (lstat(replacing.target.c_str(), &status) != 0) {
        if (errno != ENOENT) {
            fail(replacing, replace_outcome::failed, errno);
        }
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        fail(replacing, replace_outcome::not_a_file, 0);
    } else if (status.st_nlink > 1) {
        fail(replacing, replace_outcome::hard_linked, 0);
    } else if (faccessat(AT_FDCWD, replacing.target.c_str(), W_OK, AT_EACCESS) != 0) {
        fail(replacing, replace_outcome::not_writable, errno);
    }
    return true;
}

// Opens the target to lock it: for reading where the process may, else for
// writing (it may write it: check_target said so). Nothing is written.
int open_for_lock(const std::string& target)
{
    int descriptor = open(target.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor == -1 && errno == EACCES) {
        descriptor = open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    }
    return descriptor;
}

// Takes the exclusive lock on `descriptor`, waiting up to the deadline.
// True when it is held, or when the file system has no locks.
bool take_lock(int descriptor, int& error)
{
    timespec start{};
    (void)clock_gettime(CLOCK_MONOTONIC, &start);
    long pause_ns = 1'000'000;
    while (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno == ENOLCK || errno == EOPNOTSUPP) {
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error = errno;
            return false;
        }
        timespec now{};
        (void)clock_gettime(CLOCK_MONOTONIC, &now);
        constexpr long NS_PER_S = 1'000'000'000;
        const long long waited_ns =
            (static_cast<long long>(now.tv_sec) - start.tv_sec) * NS_PER_S + (now.tv_nsec - start.tv_nsec);
        if (waited_ns >= static_cast<long long>(LOCK_DEADLINE_SECONDS) * NS_PER_S) {
            error = 0;
            return false;
        }
        const timespec pause{0, pause_ns};
        (void)nanosleep(&pause, nullptr);
        pause_ns = pause_ns < 32'000'000 ? pause_ns * 2 : pause_ns;
    }
    return true;
}

// The terminating signals a named temporary file must not outlive.
sigset_t terminating_signals()
{
    sigset_t signals;
    (void)sigemptyset(&signals);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        (void)sigaddset(&signals, signal);
    }
    return signals;
}

// Holds the terminating signals back while it lives; those that arrived
// meanwhile are delivered when it ends.
struct signals_held {
    sigset_t before{};
    signals_held()
    {
        const sigset_t signals = terminating_signals();
        (void)sigprocmask(SIG_BLOCK, &signals, &before);
    }
    signals_held(const signals_held&) = delete;
    signals_held& operator=(const signals_held&) = delete;
    ~signals_held() { (void)sigprocmask(SIG_SETMASK, &before, nullptr); }
};

// A name for a temporary file in `folder`: FOLDER/.replace-XXXXXX, short
// whatever the length of the target's name.
std::string temporary_name(const std::string& folder)
{
    static constexpr std::string_view letters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::array<unsigned char, 6> random{};
    if (getrandom(random.data(), random.size(), GRND_NONBLOCK) != static_cast<ssize_t>(random.size())) {
        const auto seed = static_cast<unsigned>(getpid()) ^ static_cast<unsigned>(clock());
        for (std::size_t i = 0; i < random.size(); ++i) {
            random[i] = static_cast<unsigned char>(seed >> (i * 5));
        }
    }
    std::string name = folder + "/.replace-";
    for (const unsigned char byte : random) {
        name += letters[byte % letters.size()];
    }
    return name;
}

bool write_all(int descriptor, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                errno = EIO;
            }
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// Gives the new file `descriptor` the old file's owner and group, where the
// process may, and its permission bits, less the set-ID bits of an owner or
// group it could not keep.
bool give_owner_and_mode(int descriptor, const replacement& replacing, const struct stat& old)
{
    mode_t mode = old.st_mode & 07777;
    if (replacing.existed) {
        if (fchown(descriptor, old.st_uid, old.st_gid) != 0) {
            if (errno != EPERM) {
                return false;
            }
            if (fchown(descriptor, static_cast<uid_t>(-1), old.st_gid) != 0 && errno != EPERM) {
                return false;
            }
        }
        struct stat made {};
        if (fstat(descriptor, &made) != 0) {
            return false;
        }
        if (made.st_uid != old.st_uid) {
            mode &= ~static_cast<mode_t>(S_ISUID);
        }
        if (made.st_gid != old.st_gid) {
            mode &= ~static_cast<mode_t>(S_ISGID);
        }
    } else {
        const mode_t mask = umask(0);
        (void)umask(mask);
        mode = 0666 & ~mask;
    }
    return fchmod(descriptor, mode) == 0;
}

bool close_checked(int descriptor)
{
    return close(descriptor) == 0;
}

// Flushes a folder's entries, so that a rename in it survives a power cut.
bool flush_folder(const std::string& folder)
{
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor == -1) {
        return false;
    }
    const bool flushed = fsync(descriptor) == 0;
    return close_checked(descriptor) && flushed;
}

// Raises the process's limit of open descriptors to the most it may have:
// a batch holds two for each of its files (the lock and the temporary
// file). True when it was raised.
bool more_descriptors()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) {
        return false;
    }
    limit.rlim_cur = limit.rlim_max;
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// `open_it()`, once more after raising the limit when the descriptors ran out.
template <typename Open>
int open_descriptor(const Open& open_it)
{
    const int descriptor = open_it();
    return descriptor == -1 && errno == EMFILE && more_descriptors() ? open_it() : descriptor;
}

// Starts writing the file's bytes out to the disk, without waiting: the
// flushes that follow then wait for writes already under way together, and
// a file system that commits its journal for a flush commits many files'
// in one go. What it does is only a start: the flush still makes sure.
void start_writing_out(int descriptor)
{
#ifdef SYNC_FILE_RANGE_WRITE
    (void)sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    (void)descriptor;
#endif
}

// A file of a batch on its way: its new bytes in a temporary file, open.
struct staged {
    int descriptor = -1;
    std::string temporary;  // its name; empty while it has none (O_TMPFILE)
    std::string folder;     // the folder of the target, and so of the temporary file
};

// Writes the new bytes of `replacing` to a temporary file in its target's
// folder and gives it its owner and mode, the mode after the bytes, since a
// write by a process that may not keep them clears the set-ID bits (and so
// does a change of owner); not flushed yet. The file has no name where
// `unnamed` allows it (O_TMPFILE); a named one (mkstemp) holds the
// terminating signals back from then on. False, with errno, when it failed.
bool stage(const replacement& replacing, std::span<const std::uint8_t> bytes, bool unnamed,
           std::optional<signals_held>& held, staged& file)
{
    struct stat old {};
    if (replacing.existed && stat(replacing.target.c_str(), &old) != 0) {
        return false;
    }
    file.folder = folder_of(replacing.target);
#ifdef O_TMPFILE
    if (unnamed) {
        file.descriptor = open_descriptor(
            [&] { return open(file.folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600); });
        if (file.descriptor == -1 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            return false;
        }
    }
#else
    (void)unnamed;
#endif
    if (file.descriptor == -1) {
        if (!held) {
            held.emplace();
        }
        file.descriptor = open_descriptor([&] {
            file.temporary = file.folder + "/.replace-XXXXXX";
            return mkstemp(file.temporary.data());
        });
        if (file.descriptor == -1) {
            file.temporary.clear();
            return false;
        }
    }
    if (!write_all(file.descriptor, bytes) || !give_owner_and_mode(file.descriptor, replacing, old)) {
        return false;
    }
    start_writing_out(file.descriptor);
    return true;
}

// Closes the temporary file and removes its name, if it has one; errno is
// kept.
void discard(staged& file)
{
    const int error = errno;
    if (file.descriptor != -1) {
        (void)close(std::exchange(file.descriptor, -1));
    }
    if (!file.temporary.empty()) {
        (void)unlink(file.temporary.c_str());
        file.temporary.clear();
    }
    errno = error;
}

// Names the temporary file, if it has no name yet (linkat, through
// /proc/self/fd), closes it and renames it over the target. False, with
// errno, when it failed: what is left of it is for discard.
bool put_in_place(const replacement& replacing, staged& file)
{
    if (file.temporary.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(file.descriptor);
        std::string temporary;
        int linked = -1;
        for (int attempt = 0; attempt < 100 && linked != 0; ++attempt) {
            temporary = temporary_name(file.folder);
            linked = linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW);
            if (linked != 0 && errno != EEXIST) {
                break;
            }
        }
        if (linked != 0) {
            return false;
        }
        file.temporary = std::move(temporary);
    }
    if (!close_checked(std::exchange(file.descriptor, -1)) ||
        rename(file.temporary.c_str(), replacing.target.c_str()) != 0) {
        return false;
    }
    file.temporary.clear();
    return true;
}

void release(replacement& replacing)
{
    if (replacing.lock != -1) {
        (void)close(static_cast<int>(replacing.lock));  // only locked: closing loses nothing
        replacing.lock = -1;
    }
}

}  // namespace

replacement::~replacement()
{
    release(*this);
}

replacement begin_replacement(const char* path)
{
    replacement replacing;
    constexpr int ATTEMPTS = 1000;  // each a rename by another run meanwhile
    for (int attempt = 0;; ++attempt) {
        replacing.target = path;
        replacing.outcome = replace_outcome::replaced;
        // What the name names, links followed by the system: a link such as
        // /dev/stdout (to /proc/self/fd/1, to a pipe) names no path to follow.
        struct stat named {};
        const bool names_a_file = stat(path, &named) == 0;
        if (names_a_file && !S_ISREG(named.st_mode)) {
            fail(replacing, replace_outcome::not_a_file, 0);
            return replacing;
        }
        // A descriptor's file (the shell's >> file behind /dev/stdout) is
        // never replaced: the rename would cut it from the descriptor, and
        // what is written through it after would be lost.
        bool held_open = false;
        if (!follow_links(replacing.target, held_open)) {
            fail(replacing, held_open ? replace_outcome::held_open : replace_outcome::failed,
                 held_open ? 0 : errno);
            return replacing;
        }
        struct stat status {};
        replacing.existed = check_target(replacing, status);
        // Another run renamed a new file in between, or the link's text
        // spells no path to the file (/proc/self/fd/N of a deleted file),
        // which cannot be replaced through.
        if (replacing.outcome == replace_outcome::replaced &&
            (names_a_file != replacing.existed || (names_a_file && !same_file(named, status)))) {
            if (attempt < ATTEMPTS) {
                continue;
            }
            fail(replacing, replace_outcome::not_a_file, 0);
        }
        if (!replacing.existed || replacing.outcome != replace_outcome::replaced) {
            return replacing;
        }
        const int descriptor = open_for_lock(replacing.target);
        if (descriptor == -1 && errno == ENOENT) {
            continue;  // renamed away meanwhile: look again
        }
        if (descriptor == -1) {
            fail(replacing, replace_outcome::failed, errno);
            return replacing;
        }
        replacing.lock = descriptor;
        int error = 0;
        if (!take_lock(descriptor, error)) {
            release(replacing);
            fail(replacing, error == 0 ? replace_outcome::locked : replace_outcome::failed, error);
            return replacing;
        }
        // Another run may have replaced the file while this one waited: the
        // lock must be on the file the name names now.
        struct stat locked {};
        struct stat now {};
        if (fstat(descriptor, &locked) == 0 && stat(replacing.target.c_str(), &now) == 0 &&
            same_file(locked, now)) {
            return replacing;
        }
        release(replacing);
    }
}

void finish_replacements(std::span<replacement> batch, std::span<const std::span<const std::uint8_t>> bytes,
                         batch_progress progress)
{
    const std::size_t total = batch.size();
    const auto told = [&](batch_step step, std::size_t done) { tell(progress, step, done, total); };
    // Every replacement's own failure first, when it has one; then the step
    // that failed, if any, stops the batch at `stopped`.
    std::size_t stopped = first_unready(batch, bytes.size());
    int error = 0;
    std::vector<staged> files(stopped == total ? total : 0);
    std::optional<signals_held> held;
    const bool unnamed = access("/proc/self/fd", X_OK) == 0;  // without /proc no unnamed file gets a name
    for (std::size_t i = 0; i < files.size() && stopped == total; ++i) {
        if (stage(batch[i], bytes[i], unnamed, held, files[i])) {
            told(batch_step::writing, i + 1);
        } else {
            stopped = i;
            error = errno;
        }
    }
    for (std::size_t i = 0; i < files.size() && stopped == total; ++i) {
        if (fsync(files[i].descriptor) == 0) {
            told(batch_step::flushing, i + 1);
        } else {
            stopped = i;
            error = errno;
        }
    }
    std::size_t renamed = 0;
    if (stopped == total) {
        // From the moment a temporary file has a name until the last rename,
        // a terminating signal waits.
        if (!held) {
            held.emplace();
        }
        for (; renamed < total && stopped == total; ++renamed) {
            if (!put_in_place(batch[renamed], files[renamed])) {
                stopped = renamed;
                error = errno;
                break;
            }
            told(batch_step::renaming, renamed + 1);
        }
    }
    for (staged& file : files) {
        discard(file);
    }
    held.reset();
    if (stopped < total && batch[stopped].outcome == replace_outcome::replaced) {
        fail(batch[stopped], replace_outcome::failed, error);
    }
    for (std::size_t i = renamed; i < total; ++i) {
        if (i != stopped && batch[i].outcome == replace_outcome::replaced) {
            fail(batch[i], replace_outcome::withdrawn, 0);
        }
    }
    // Each folder of a renamed file flushed once.
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < renamed; ++i) {
        if (std::find(folders.begin(), folders.end(), files[i].folder) != folders.end()) {
            continue;
        }
        folders.push_back(files[i].folder);
        if (!flush_folder(files[i].folder)) {
            const int reason = errno;
            for (std::size_t j = i; j < renamed; ++j) {
                if (files[j].folder == files[i].folder) {
                    fail(batch[j], replace_outcome::not_flushed, reason);
                }
            }
        }
    }
    for (replacement& replacing : batch) {
        release(replacing);
    }
}

std::size_t batch_capacity()
{
    constexpr rlim_t KEPT_FREE = 32;  // the standard streams, the inputs read, a folder flushed
    constexpr std::size_t LEAST = 16;
    (void)more_descriptors();
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return LEAST;
    }
    if (limit.rlim_cur == RLIM_INFINITY) {
        return std::size_t{1} << 20U;
    }
    return limit.rlim_cur < KEPT_FREE + 2 * LEAST
               ? LEAST
               : static_cast<std::size_t>((limit.rlim_cur - KEPT_FREE) / 2);
}

replace_outcome replace_file(const char* path, std::span<const std::uint8_t> bytes)
{
    replacement replacing = begin_replacement(path);
    finish_replacement(replacing, bytes);
    return replacing.outcome;
}
