// replace_tool PATH TEXT [PATH TEXT]...: replaces each PATH with its TEXT,
// all of them as one batch (finish_replacements; one pair is
// finish_replacement's batch of one), for the fault-injection cases of
// replace_file_faults.sh. Exit status 0 when every file was replaced, 1
// otherwise. It prints nothing, so that its write calls are the temporary
// files', in order.
#include "replacement.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3 || argc % 2 != 1) {
        return EXIT_FAILURE;
    }
    std::vector<replacement> batch;
    std::vector<std::span<const std::uint8_t>> bytes;
    for (int i = 1; i < argc; i += 2) {
        batch.push_back(begin_replacement(argv[i]));
        const std::string_view text = argv[i + 1];
        bytes.emplace_back(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }
    finish_replacements(batch, bytes);
    for (const replacement& replacing : batch) {
        if (replacing.outcome != replace_outcome::replaced) {
            return EXIT_FAILURE;
        }
    }
    return EXIT_SUCCESS;
}
