// What both platforms' replacements share (replacement.cpp), for their own
// files alone: where a batch stops before it starts, and its progress.
#pragma once

#include "replacement.h"

#include <cstddef>
#include <span>

// The first replacement of `batch` that cannot be finished, one whose
// outcome is no longer replaced or that has no bytes among the `given`;
// batch.size() when none.
std::size_t first_unready(std::span<const replacement> batch, std::size_t given);

// Tells `progress`, when there is one, that `done` of `total` files have
// had `step`.
void tell(batch_progress progress, batch_step step, std::size_t done, std::size_t total);
