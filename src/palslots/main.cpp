// palslots: the whole custom-palette file from the command line. `show`
// lists every slot's colors, `unpack` writes every slot as a palette file,
// `pack` builds a custom-palette file from palette files, `recolor` and
// `sheet` show PNG art in a slot's colors, `remap` indexes any art to a
// slot, `adjust` and `ramp` make variants of a slot's colors, `learn` takes
// a slot's colors from a recolored sprite, `quantize` makes them from a
// picture and `check` finds colors that players cannot tell apart. Data goes to standard output, warnings and
// errors to standard error; the exit status is 0 on success, 1 after an error, 2 after bad usage. Every file
// it writes replaces its target at once, under a lock (replacement.h); no input is changed but the FILE that
// adjust, ramp, learn and quantize edit in place without
// --output. This file holds the table of commands, the help and the
// dispatch; each command is a file of its own.
#include "command.h"
#include "format_list.h"
#include "messages.h"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::array<const command*, 11> COMMANDS = {&SHOW,   &UNPACK, &PACK,  &RECOLOR,  &SHEET, &REMAP,
                                                     &ADJUST, &RAMP,   &LEARN, &QUANTIZE, &CHECK};

constexpr std::size_t HELP_WIDTH = 78;

// The command being run, whose usage line a usage error gives; null before
// one is chosen.
const command* running = nullptr;

// "usage: palslots show FILE [--json] (palslots show --help tells more)";
// before a command is chosen, the commands' names alone.
std::string usage_line()
{
    if (running != nullptr) {
        return "usage: palslots " + std::string(running->name) + " " + std::string(running->usage) +
               " (palslots " + std::string(running->name) + " --help tells more)\n";
    }
    std::string line = "usage: palslots ";
    for (const command* c : COMMANDS) {
        line.append(c == COMMANDS.front() ? "" : " | ").append(c->name);
    }
    return line + " ... (palslots --help tells more)\n";
}

// `words` as lines of at most HELP_WIDTH columns, each after `indent`.
std::string wrapped(std::string_view words, std::string_view indent)
{
    std::string text;
    std::string line(indent);
    while (!words.empty()) {
        const std::size_t space = words.find(' ');
        const std::string_view word = words.substr(0, space);
        words = space == std::string_view::npos ? std::string_view{} : words.substr(space + 1);
        if (line.size() > indent.size() && line.size() + 1 + word.size() > HELP_WIDTH) {
            text += line + '\n';
            line = indent;
        }
        line.append(line.size() > indent.size() ? " " : "").append(word);
    }
    return text + line + '\n';
}

// A command's usage line after `head`, then its help's lines after `indent`.
std::string command_help(const command& c, std::string_view head, std::string_view indent)
{
    std::string text =
        std::string(head).append("palslots ").append(c.name).append(" ").append(c.usage) + "\n";
    std::string_view help = c.help;
    while (!help.empty()) {
        const std::size_t end = help.find('\n');
        text.append(indent).append(help.substr(0, end)).append("\n");
        help = end == std::string_view::npos ? std::string_view{} : help.substr(end + 1);
    }
    if (c.lists_formats) {
        text += wrapped(format_names(" (default)"), indent);
    }
    return text;
}

std::string help_text()
{
    constexpr std::string_view INDENT = "      ";
    std::string text = "palslots: the 16 palette slots of a custom-palette file\n\n";
    for (const command* c : COMMANDS) {
        text += command_help(*c, "  ", INDENT);
    }
    return text + "  palslots help [COMMAND] | COMMAND --help | --version\n" + std::string(INDENT) +
           "slots and their colors count from 0 (0 to 15); an option's value\n" + std::string(INDENT) +
           "follows it, or comes after \"=\": --output out.bin, --output=out.bin\n";
}

// "show, unpack or pack"
std::string command_names()
{
    std::string names;
    for (std::size_t i = 0; i < COMMANDS.size(); ++i) {
        names.append(i == 0 ? "" : i + 1 == COMMANDS.size() ? " or " : ", ").append(COMMANDS[i]->name);
    }
    return names;
}

const command* command_named(std::string_view name)
{
    for (const command* c : COMMANDS) {
        if (c->name == name) {
            return c;
        }
    }
    return nullptr;
}

// palslots help [COMMAND], palslots --help [COMMAND]: the whole help, or
// one command's.
int help(int argc, native_char** argv)
{
    if (argc == 2) {
        return written_or_error(write_output(help_text()));
    }
    const command* const chosen = argc == 3 ? command_named(argument(argv[2])) : nullptr;
    if (chosen == nullptr) {
        return usage_error(argc == 3 ? quoted(argv[2]) + " is no command: " + command_names()
                                     : "help takes one COMMAND at most");
    }
    return written_or_error(write_output(command_help(*chosen, "usage: ", "  ")));
}

int run(int argc, native_char** argv)
{
    if (!prepare_process()) {
        return STATUS_ERROR;
    }
    if (argc < 2) {
        return usage_error("no command given");
    }
    const std::string name = argument(argv[1]);
    if (name == "help" || name == "--help" || name == "-h") {
        return help(argc, argv);
    }
    if (name == "--version") {
        return argc == 2 ? written_or_error(write_output("palslots " PALSLOTS_VERSION "\n"))
                         : usage_error("--version takes nothing after it");
    }
    const command* const chosen = command_named(name);
    if (chosen == nullptr) {
        return usage_error(quoted(argv[1]) + " is no command: " + command_names());
    }
    running = chosen;
    if (asks_for_help(2, argc, argv)) {
        return written_or_error(write_output(command_help(*chosen, "usage: ", "  ")));
    }
    std::string wrong;
    const arguments args = parse_arguments(*chosen, 2, argc, argv, wrong);
    if (!wrong.empty()) {
        return usage_error(wrong);
    }
    // Every word is a file's name; an empty one (an unset variable in a
    // script) names none.
    for (const native_char* const word : args.words) {
        if (argument(word).empty()) {
            return usage_error("'' names no file: it is empty");
        }
    }
    return chosen->run(args);
}

}  // namespace

int usage_error(std::string_view what)
{
    say("palslots: " + std::string(what));
    write_error(usage_line());
    return STATUS_USAGE;
}

#ifdef _WIN32
int wmain(int argc, wchar_t** argv)
#else
int main(int argc, char** argv)
#endif
{
    return run(argc, argv);
}
