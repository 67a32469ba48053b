// Parsing a command's arguments by its table of options (see command.h).
#include "command.h"
#include "messages.h"

#include <algorithm>

namespace {

bool is_help(std::string_view text)
{
    return text == "--help" || text == "-h";
}

const option* option_named(const command& of, std::string_view name)
{
    const auto found = std::find_if(of.options.begin(), of.options.end(),
                                    [name](const option& o) { return o.name == name; });
    return found == of.options.end() ? nullptr : &*found;
}

// The option's name of a word: "--output" of "--output=out.bin".
std::string_view name_of(std::string_view text)
{
    return text.starts_with("--") ? text.substr(0, text.find('=')) : text;
}

// True when `text`, the word after an option that takes a value, is rather
// an option of `of` (or --help, or "--"): the value was left out.
bool is_option_word(const command& of, std::string_view text)
{
    return text == "--" || is_help(text) || option_named(of, name_of(text)) != nullptr;
}

}  // namespace

bool has_option(const arguments& args, std::string_view name)
{
    return std::any_of(args.options.begin(), args.options.end(),
                       [name](const auto& given) { return given.first == name; });
}

const native_char* option_value(const arguments& args, std::string_view name)
{
    for (const auto& [given, text] : args.options) {
        if (given == name) {
            return text;
        }
    }
    return nullptr;
}

bool asks_for_help(int first, int argc, native_char** argv)
{
    for (int i = first; i < argc; ++i) {
        const std::string text = argument(argv[i]);
        if (text == "--") {
            return false;
        }
        if (is_help(text)) {
            return true;
        }
    }
    return false;
}

arguments parse_arguments(const command& of, int first, int argc, native_char** argv, std::string& wrong)
{
    arguments parsed;
    bool options = true;
    for (int i = first; i < argc; ++i) {
        const std::string text = argument(argv[i]);
        if (!options || text == "-" || !text.starts_with("-")) {
            parsed.words.push_back(argv[i]);
            continue;
        }
        if (text == "--") {
            options = false;
            continue;
        }
        const std::string_view name = name_of(text);
        const bool attached = name.size() < text.size();  // --name=value
        const option* const known = option_named(of, name);
        if (attached && is_help(name)) {
            wrong = std::string(name) + " takes no value";
        } else if (known == nullptr) {
            // Built by appending: g++ 12 warns falsely of overlapping copies
            // in "'" + name. "--=x" names no option: the word is quoted whole.
            wrong = attached && name != "--" ? std::string(1, '\'').append(name).append(1, '\'')
                                             : quoted(argv[i]);
            wrong.append(" is no option of ").append(of.name);
        } else if (has_option(parsed, known->name)) {
            wrong = std::string(known->name) + " is given twice";
        } else if (!known->takes_value) {
            if (attached) {
                wrong = std::string(known->name) + " takes no value";
            } else {
                parsed.options.emplace_back(known->name, nullptr);
            }
        } else if (attached) {
            // Each code unit of an argument is one character of its text
            // (argument_text), so the value starts at the same index.
            parsed.options.emplace_back(known->name, argv[i] + name.size() + 1);
        } else if (i + 1 == argc) {
            wrong = std::string(known->name) + " needs a value";
        } else if (const std::string next = argument(argv[i + 1]); is_option_word(of, next)) {
            wrong = std::string(known->name) + " needs a value (the word after it, " +
                    std::string(name_of(next)) + ", is an option)";
        } else {
            parsed.options.emplace_back(known->name, argv[++i]);
        }
        if (!wrong.empty()) {
            break;
        }
    }
    return parsed;
}

std::optional<std::size_t> whole_number(std::string_view text, std::size_t max)
{
    if (text.empty()) {
        return std::nullopt;
    }
    std::size_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::size_t>(c - '0');
        if (value > max) {
            return std::nullopt;
        }
    }
    return value;
}

bool output_named(const arguments& args)
{
    const native_char* const output = option_value(args, "--output");
    if (output != nullptr && argument(output).empty()) {
        usage_error("--output names no file: it is empty");
        return false;
    }
    return true;
}
