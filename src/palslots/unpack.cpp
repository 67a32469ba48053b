// palslots unpack FILE... [--format F] [--output-dir DIR]: every slot of
// every FILE as a palette file, FILEBASE-N.EXT. Every FILE is checked
// before anything is written, and every file of the run is replaced as one
// batch (replacement.h): all written, then all flushed, then all renamed.
#include "command.h"
#include "download_name.h"
#include "format_list.h"
#include "messages.h"
#include "open_files.h"
#include "palette_files.h"
#include "palette_format.h"
#include "palette_slot.h"
#include "progress_line.h"
#include "replacement.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::size_t HEAD_BYTES = (MAX_OFFSET + 1) * SLOT_BYTES;
constexpr std::size_t SLOTS = MAX_OFFSET + 1;

// Bytes read to tell a palette file from a custom-palette file, as pack
// reads an OUTPUT; a longer file is told by its signature alone.
constexpr std::size_t CONTENT_BYTES = std::size_t{1} << 20U;

constexpr std::array<option, 2> OPTIONS = {{{"--format", true}, {"--output-dir", true}}};

// A file the run writes: the slot `slot` of the FILE `input`.
struct output {
    std::size_t input;
    int slot;
    native_string target;  // its path: the name in DIR, or here
    std::string key;       // its name, in lower case: two names that differ only so are one on Windows
};

std::string lower_case(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// The file's own number, the volume left out: on Wine an identity may tell
// no volume (0), which same_regular_file takes for any.
std::array<std::uint64_t, 2> file_key(const file_identity& id)
{
    return id.file;
}

// The indices of the regular files among `ids`, in the order of their keys.
std::vector<std::size_t> regular_files_in_order(const std::vector<file_identity>& ids)
{
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i].kind == file_kind::regular) {
            order.push_back(i);
        }
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::pair(file_key(ids[a]), a) < std::pair(file_key(ids[b]), b);
    });
    return order;
}

// "A and B would both write NAME: nothing was written", or "A is given
// twice: ..." when the two are given in the same words; `same`, when not
// empty, is the other name of the file NAME.
std::string collision(const native_char* a, const native_char* b, const native_char* target,
                      const std::string& same)
{
    const std::string first = name_text(a);
    const std::string second = name_text(b);
    std::string what = first == second ? first + " is given twice"
                                       : first + " and " + second + " would both write " + name_text(target);
    if (!same.empty()) {
        what += ", also named " + same;
    }
    return "palslots: " + what + ": nothing was written";
}

// The messages for outputs that would be written twice in the run: by
// their names, and for those already there by the files the names lead to.
std::vector<std::string> collisions(const arguments& args, const std::vector<output>& outputs,
                                    const std::vector<file_identity>& identities)
{
    std::vector<std::string> found;
    std::vector<std::pair<std::size_t, std::size_t>> pairs;  // inputs already reported together
    const auto report = [&](const output& a, const output& b, const std::string& same) {
        const std::pair inputs = {std::min(a.input, b.input), std::max(a.input, b.input)};
        if (std::find(pairs.begin(), pairs.end(), inputs) == pairs.end()) {
            pairs.push_back(inputs);
            found.push_back(collision(args.words[inputs.first], args.words[inputs.second],
                                      (a.input < b.input ? b : a).target.c_str(), same));
        }
    };
    std::vector<std::size_t> order(outputs.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return outputs[a].key < outputs[b].key; });
    // Each output against the first of those of its name.
    for (std::size_t first = 0, i = 1; i < order.size(); ++i) {
        const output& a = outputs[order[first]];
        const output& b = outputs[order[i]];
        if (a.key == b.key) {
            report(a, b, "");
        } else {
            first = i;
        }
    }
    const std::vector<std::size_t> there = regular_files_in_order(identities);
    for (std::size_t first = 0, i = 1; i < there.size(); ++i) {
        const output& a = outputs[there[first]];
        const output& b = outputs[there[i]];
        if (file_key(identities[there[first]]) != file_key(identities[there[i]])) {
            first = i;
        } else if (same_regular_file(identities[there[first]], identities[there[i]]) && a.key != b.key) {
            report(a, b, name_text((a.input < b.input ? a : b).target.c_str()));
        }
    }
    return found;
}

// The first bytes of the FILE `path`, when it can be read and is no palette
// file; else its message.
std::optional<std::vector<std::uint8_t>> read_input(const native_char* path,
                                                    std::vector<std::string>& messages)
{
    file_contents file = read_file(path, CONTENT_BYTES + 1);
    if (!file.read) {
        messages.push_back(read_failure(path, file));
        return std::nullopt;
    }
    const std::string refusal = palette_refusal(path, file, "unpack writes the slots of one");
    if (!refusal.empty()) {
        messages.push_back(refusal + ": nothing was written");
        return std::nullopt;
    }
    file.bytes.resize(std::min(file.bytes.size(), HEAD_BYTES));
    file.bytes.shrink_to_fit();
    return std::move(file.bytes);
}

// Says every message, after the progress line, and gives STATUS_ERROR.
int refused(const std::vector<std::string>& messages)
{
    clear_progress();
    for (const std::string& message : messages) {
        say(message);
    }
    return STATUS_ERROR;
}

// What a failure's message says of the `written` files of the run before it.
std::string written_before(std::size_t written)
{
    return " (the " + std::to_string(written) +
           (written == 1 ? " file before it was written" : " files before it were written") +
           "; the rest were left as they were)";
}

// The message for a batch that did not end with every file in place; the
// run wrote `before` files in batches before it.
std::string batch_failure(std::span<const output> outputs, std::span<const replacement> batch,
                          std::size_t before)
{
    std::size_t renamed = before;
    for (const replacement& replacing : batch) {
        if (replacing.outcome == replace_outcome::replaced ||
            replacing.outcome == replace_outcome::not_flushed) {
            ++renamed;
        }
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
        std::string failure = replace_failure(outputs[i].target.c_str(), batch[i]);
        if (failure.empty() || batch[i].outcome == replace_outcome::withdrawn) {
            continue;
        }
        if (batch[i].outcome == replace_outcome::not_flushed) {
            return failure;
        }
        if (renamed == 0) {
            return failure + " (no file of the run was written)";
        }
        return failure + written_before(renamed);
    }
    return {};
}

// Writes `outputs`, the run's after its first `before`, as one batch: every
// one locked, then every one written; a message when they were not.
std::string write_batch(std::span<const output> outputs, std::size_t before, const arguments& args,
                        const std::vector<std::vector<std::uint8_t>>& files, palette_format format)
{
    std::vector<replacement> batch;
    batch.reserve(outputs.size());
    for (const output& out : outputs) {
        batch.push_back(begin_replacement(out.target.c_str()));
        if (batch.back().outcome != replace_outcome::replaced) {
            // Nothing of this batch was written, only the batches before it.
            const std::string failure = replace_failure(out.target.c_str(), batch.back());
            return before == 0 ? failure : failure + written_before(before);
        }
    }
    std::vector<std::vector<std::uint8_t>> palettes;
    palettes.reserve(outputs.size());
    for (const output& out : outputs) {
        const std::string file_name = last_path_part(args.words[out.input]);
        const std::string suffix = download_suffix(format, out.slot);
        palettes.push_back(
            format_slot(format, files[out.input], out.slot, fitted_base(base_name(file_name), suffix)));
    }
    const std::vector<std::span<const std::uint8_t>> bytes(palettes.begin(), palettes.end());
    finish_replacements(batch, bytes, args.words.size() > 1 ? show_batch_progress : nullptr);
    return batch_failure(outputs, batch, before);
}

int unpack(const arguments& args)
{
    if (args.words.empty()) {
        return usage_error("unpack takes one FILE or more");
    }
    const native_char* const format_name = option_value(args, "--format");
    const native_char* const output_dir = option_value(args, "--output-dir");
    const std::optional<palette_format> format =
        format_name == nullptr ? palette_format::pal : palette_format_named(argument(format_name));
    if (!format) {
        return usage_error(quoted(format_name) + " is no format: " + format_names(""));
    }
    // An empty name (an unset variable in a script) is no folder, never ".".
    if (output_dir != nullptr && argument(output_dir).empty()) {
        return usage_error("--output-dir names no folder: it is empty");
    }
    // Every FILE's outputs, named as a run of that FILE alone names them.
    const std::size_t inputs = args.words.size();
    const bool long_run = inputs > 1;
    std::vector<output> outputs;
    outputs.reserve(inputs * SLOTS);
    for (std::size_t input = 0; input < inputs; ++input) {
        const std::string file_name = last_path_part(args.words[input]);
        for (int slot = 0; slot <= MAX_OFFSET; ++slot) {
            const std::string name = download_name(file_name, download_suffix(*format, slot));
            const native_string native = native_name(name);
            outputs.push_back({input, slot, output_dir == nullptr ? native : path_in(output_dir, native),
                               lower_case(name)});
        }
    }
    // Nothing is written unless every FILE can be read, is no palette file,
    // and is none of the outputs, and no two outputs are one file.
    std::vector<std::string> messages;
    std::vector<std::vector<std::uint8_t>> files(inputs);
    std::vector<file_identity> input_ids(inputs);
    for (std::size_t input = 0; input < inputs; ++input) {
        std::optional<std::vector<std::uint8_t>> bytes = read_input(args.words[input], messages);
        if (bytes) {
            files[input] = std::move(*bytes);
            input_ids[input] = identify_path(args.words[input]);
        }
        if (long_run) {
            show_progress("reading", input + 1, inputs);
        }
    }
    const std::vector<std::size_t> input_order = regular_files_in_order(input_ids);
    std::vector<file_identity> output_ids(outputs.size());
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        output_ids[i] = identify_path(outputs[i].target.c_str());
        const auto first = std::lower_bound(input_order.begin(), input_order.end(), file_key(output_ids[i]),
                                            [&](std::size_t input, const std::array<std::uint64_t, 2>& key) {
                                                return file_key(input_ids[input]) < key;
                                            });
        for (auto input = first;
             input != input_order.end() && file_key(input_ids[*input]) == file_key(output_ids[i]); ++input) {
            if (same_regular_file(output_ids[i], input_ids[*input])) {
                messages.push_back(name_text(outputs[i].target.c_str()) + ": is " +
                                   name_text(args.words[*input]) + " itself: nothing was written");
            }
        }
    }
    for (std::string& message : collisions(args, outputs, output_ids)) {
        messages.push_back(std::move(message));
    }
    if (!messages.empty()) {
        return refused(messages);
    }
    // Every output locked, then every one written, as one batch; or, past
    // the files the system lets a process hold open, as a batch for each
    // share of the FILEs that fits.
    const std::size_t per_batch = std::max<std::size_t>(1, batch_capacity() / SLOTS) * SLOTS;
    for (std::size_t before = 0; before < outputs.size(); before += per_batch) {
        const std::size_t size = std::min(per_batch, outputs.size() - before);
        set_batch_place(before, outputs.size());
        const std::string failure =
            write_batch(std::span(outputs).subspan(before, size), before, args, files, *format);
        if (!failure.empty()) {
            return refused({failure});
        }
    }
    clear_progress();
    return EXIT_SUCCESS;
}

}  // namespace

const command UNPACK = {
    "unpack",
    "FILE... [--format F] [--output-dir DIR]",
    "writes every slot of each FILE as FILEBASE-N.EXT into DIR (default:\n"
    "here), in format F:",
    true,
    OPTIONS,
    unpack,
};
