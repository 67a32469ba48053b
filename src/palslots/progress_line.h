// A long run's progress on one line of standard error, written over again
// in place (a carriage return, no escape sequence), and only when standard
// error is a terminal: never in a pipe or a log.
#pragma once

#include "replacement.h"

#include <cstddef>
#include <string_view>

// Shows "palslots: DOING DONE of TOTAL files", at most once a hundredth of
// TOTAL, and always at the last one.
void show_progress(std::string_view doing, std::size_t done, std::size_t total);

// show_progress for a batch of replacements: writing, flushing, renaming;
// its counts those of the whole run, where the run writes its `total`
// files in several batches, this one after `before` of them.
void show_batch_progress(batch_step step, std::size_t done, std::size_t total);
void set_batch_place(std::size_t before, std::size_t total);

// Clears the line, if one is shown, so that a message or the prompt after
// it starts on a clean line.
void clear_progress();
