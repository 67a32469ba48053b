// Replacing a file at once, as every file palslots writes is replaced: the
// name followed through symbolic links to the file it finally names, that
// file locked against other runs from before its old bytes are read until
// the new ones are in place, and the new bytes written to a temporary file
// in its folder, flushed, given the old file's owner and permission bits,
// and renamed over it. Many files are replaced as one batch, each step done
// for all before the next: every temporary file written, then every one
// flushed, then every one renamed, then each folder flushed once. One
// implementation a platform, chosen by the build:
// replacement-posix.cpp and replacement-win32.cpp; each says at its top what
// its platform cannot do.
#pragma once

#include "native_text.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

enum class replace_outcome {
    replaced,      // the new file is in place, flushed to the disk
    not_flushed,   // the new file is in place, but its folder could not be
                   // flushed: a power cut may still bring the old one back
    not_a_file,    // the name, links followed, is a folder, a FIFO or a
                   // device: nothing was written
    held_open,     // the name is an open descriptor's (/dev/stdout, /dev/fd/N,
                   // /proc/self/fd/N), whose file a rename would cut from
                   // it: nothing was written
    hard_linked,   // the file has other names (hard links), which a rename
                   // would split from it: nothing was written
    not_writable,  // the process may not write the file (its permission bits,
                   // a read-only file system): nothing was written
    locked,        // another run held the file's lock past the deadline:
                   // nothing was written
    failed,        // nothing changed: the old file is as it was, and no
                   // temporary file is left
    withdrawn,     // another file of its batch failed: this one was left as it
                   // was, and no temporary file is left
};

// How long begin_replacement waits for another run's lock on the file.
inline constexpr int LOCK_DEADLINE_SECONDS = 10;

// A replacement under way: between begin_replacement and finish_replacement
// the file it names is locked, so that no other run replaces it meanwhile.
// The lock ends with finish_replacement, or when this is destroyed, or when
// the process ends.
struct replacement {
    native_string target;                               // the file replaced: the name with its links followed
    bool existed = false;                               // a file was there (and is locked)
    replace_outcome outcome = replace_outcome::failed;  // so far: replaced until something fails
    int error = 0;            // the system's error code of a failure; 0 where none applies
    std::intptr_t lock = -1;  // the platform's handle of the locked file

    replacement() = default;
    replacement(const replacement&) = delete;
    replacement& operator=(const replacement&) = delete;
    replacement(replacement&& other) noexcept
        : target(std::move(other.target)), existed(other.existed), outcome(other.outcome), error(other.error),
          lock(std::exchange(other.lock, -1))
    {
    }
    replacement& operator=(replacement&&) = delete;
    ~replacement();
};

// Starts replacing the file named `path`: follows its links, makes sure it
// can be replaced (missing, or a regular file with one name that the process
// may write), and locks it, waiting up to LOCK_DEADLINE_SECONDS while another
// run holds it. `outcome` is replaced when the replacement can go on.
replacement begin_replacement(const native_char* path);

// Makes the target hold exactly `bytes`, so that at every moment, a crash or
// a power cut included, the file is either the old one, whole, or the new
// one, whole; then releases the lock. The new file keeps the old one's owner
// and group where the process may give them, else it loses the set-user-ID
// and set-group-ID bits; it keeps the other permission bits; a new file gets
// those a plain create gives. A terminating signal (TERM, INT, HUP) that
// arrives meanwhile ends the process only once no temporary file is left.
// Only for a replacement whose outcome is still replaced.
void finish_replacement(replacement& replacing, std::span<const std::uint8_t> bytes);

// What a batch is doing, for a progress line: each step goes over every
// file of the batch in turn.
enum class batch_step { writing, flushing, renaming };

// Told after each file of a step: how many of the batch's files it has done.
using batch_progress = void (*)(batch_step step, std::size_t done, std::size_t total);

// finish_replacement for many files at once, batch[i] given bytes[i]: every
// new file written to its temporary file, then every one flushed, then
// every one renamed over its target, then each folder flushed once; then
// every lock is released. Each file is at every moment, a crash or a power
// cut included, either the old one or the new one, whole, as
// finish_replacement promises. A failure before the first rename leaves
// every target as it was and no temporary file: the replacement whose step
// failed gets that outcome and every other one `withdrawn`. A rename that
// fails ends the renames: the files renamed before it are the new ones,
// their folders flushed; it keeps its failure and those after it are
// `withdrawn`, as they were. A batch with a replacement whose outcome is no
// longer replaced writes nothing (the others are withdrawn). The targets
// must be distinct files: each begin_replacement of a batch waits on the
// lock of those begun before it. `progress`, when given, is told of each
// file of each step.
void finish_replacements(std::span<replacement> batch, std::span<const std::span<const std::uint8_t>> bytes,
                         batch_progress progress = nullptr);

// The most files one batch may hold: each may hold two open files (its lock
// and its temporary file) from its begin_replacement to the end of the
// batch, within the process's limit of open files, which this first raises
// to the most the system lets it have. Never less than 16.
std::size_t batch_capacity();

// begin_replacement then finish_replacement: the outcome.
replace_outcome replace_file(const native_char* path, std::span<const std::uint8_t> bytes);
