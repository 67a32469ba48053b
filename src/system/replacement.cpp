// What both platforms' replacements share (see replacement.h and
// replacement_batch.h): a replacement as a batch of one, where a batch
// stops before it starts, and its progress.
#include "replacement.h"
#include "replacement_batch.h"

#include <array>
#include <cstdint>

void finish_replacement(replacement& replacing, std::span<const std::uint8_t> bytes)
{
    const std::array<std::span<const std::uint8_t>, 1> one = {bytes};
    finish_replacements(std::span(&replacing, 1), one);
}

std::size_t first_unready(std::span<const replacement> batch, std::size_t given)
{
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (batch[i].outcome != replace_outcome::replaced || i >= given) {
            return i;
        }
    }
    return batch.size();
}

void tell(batch_progress progress, batch_step step, std::size_t done, std::size_t total)
{
    if (progress != nullptr) {
        progress(step, done, total);
    }
}
