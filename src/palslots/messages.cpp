// How palslots reports (see messages.h).
#include "messages.h"

#include "terminal_text.h"

#include <cstdlib>

// storage lives only inside this call, so the text argument_text gives is copied into a string
// before returning.
std::string argument(const native_char* text)
{
    std::string storage;
    return std::string(argument_text(text, storage));
}

// For a name a b, gives 'a b', with the name as name_text renders it.
std::string quoted(const native_char* name)
{
    // Built by appending: g++ 12 warns falsely of overlapping copies in "'" + name.
    std::string text(1, '\'');
    return text.append(name_text(name)).append(1, '\'');
}

void say(const std::string& text)
{
    // On a terminal, a line feed in a name shows as an escape: a name can
    // never begin a line of its own.
    write_error((error_terminal() ? terminal_safe(text) : text) + '\n');
}

// Lets a caller write "return error(...)" and exit with STATUS_ERROR in one step.
int error(std::string_view what)
{
    say(std::string(what));
    return STATUS_ERROR;
}

// A call with name out.bin and what "cannot be read" gives "palslots: out.bin: cannot be read: ",
// followed by error_text of the reason.
std::string system_failure(std::string_view name, std::string_view what, int reason)
{
    return "palslots: " + std::string(name) + ": " + std::string(what) + ": " + error_text(reason);
}

std::string read_failure(const native_char* name, const file_contents& file)
{
    return system_failure(name_text(name), "cannot be read", file.error);
}

// replaced yields an empty string (break, then return {}), which callers take as success. For the
// other outcomes, existed chooses between wording for an old file kept and a new file never made.
std::string replace_failure(const native_char* name, const replacement& replacing)
{
    const std::string target = name_text(name);
    switch (replacing.outcome) {
    case replace_outcome::replaced:
        break;
    // The new content is in place but the folder's entry may not be on disk. Whether the file
    // existed before decides what a power cut can do.
    case replace_outcome::not_flushed:
        return system_failure(target, "written, but its folder could not be flushed to the disk",
                              replacing.error) +
               (replacing.existed ? ": a power cut may bring the old file back"
                                  : ": a power cut may lose it");
    case replace_outcome::not_a_file:
        return target + ": is no regular file (a folder, a FIFO or a device): nothing was written";
    case replace_outcome::held_open:
        return target +
               ": names an open descriptor, whose file replacing it would cut from it (name the file "
               "itself): nothing was written";
    case replace_outcome::hard_linked:
        return target + ": has other names (hard links), which replacing it would split from it: it was left "
                        "as it was";
    case replace_outcome::locked:
        return target + ": another run has held its lock for " + std::to_string(LOCK_DEADLINE_SECONDS) +
               " seconds: it was left as it was";
    case replace_outcome::withdrawn:
        return target + (replacing.existed ? ": was left as it was" : ": was not written") +
               ", as another file of the run failed";
    // Both outcomes carry a system reason and share one message.
    case replace_outcome::not_writable:
    case replace_outcome::failed:
        return system_failure(target, "cannot be written", replacing.error) +
               (replacing.existed ? "; it was left as it was" : "");
    }
    // Reached by replaced and by any value outside the listed outcomes.
    return {};
}

// output_error gives the reason when standard output took less than all of the text.
int written_or_error(bool written)
{
    return written ? EXIT_SUCCESS
                   : error(system_failure("standard output", "cannot be written", output_error()));
}
