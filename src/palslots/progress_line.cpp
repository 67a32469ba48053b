// A long run's progress on one line of standard error (see progress_line.h).
#include "progress_line.h"

#include "process.h"

#include <string>

namespace {

struct line_state {
    std::string doing;          // the step shown last
    std::size_t hundredth = 0;  // its last hundredth shown
    std::size_t width = 0;      // the columns the line takes now
};

line_state& shown()
{
    static line_state state;
    return state;
}

// Where the batch shown stands in the run: after `before` of its `total` files.
struct batch_place {
    std::size_t before = 0;
    std::size_t total = 0;
};

batch_place& place()
{
    static batch_place state;
    return state;
}

bool on_terminal()
{
    static const bool terminal = error_terminal();
    return terminal;
}

}  // namespace

void show_progress(std::string_view doing, std::size_t done, std::size_t total)
{
    if (total == 0 || !on_terminal()) {
        return;
    }
    line_state& state = shown();
    const std::size_t hundredth = done * 100 / total;
    if (state.doing == doing && state.hundredth == hundredth && done != total) {
        return;
    }
    state.doing = doing;
    state.hundredth = hundredth;
    // Built by appending: g++ 12 warns falsely of overlapping copies in "\r" + text.
    std::string text = "\rpalslots: ";
    text.append(doing).append(" ").append(std::to_string(done)).append(" of ").append(std::to_string(total));
    text.append(total == 1 ? " file" : " files");
    const std::size_t width = text.size() - 1;
    if (width < state.width) {
        text.append(state.width - width, ' ');
    }
    state.width = width;
    write_error(text);
}

void set_batch_place(std::size_t before, std::size_t total)
{
    place() = {before, total};
}

void show_batch_progress(batch_step step, std::size_t done, std::size_t total)
{
    if (place().total != 0) {
        done += place().before;
        total = place().total;
    }
    switch (step) {
    case batch_step::writing:
        show_progress("writing", done, total);
        break;
    case batch_step::flushing:
        show_progress("flushing", done, total);
        break;
    case batch_step::renaming:
        show_progress("renaming", done, total);
        break;
    }
}

void clear_progress()
{
    line_state& state = shown();
    if (state.width == 0) {
        return;
    }
    std::string blank(1, '\r');
    write_error(blank.append(state.width, ' ').append(1, '\r'));
    state = {};
}
