/*
 * Turns the command line into TSimOptions and supplies the help and version texts. ReadSimOptions
 * walks the arguments, and ReadOption looks each name up in a table of switches and then in a
 * table of options with values, whose readers parse and store the value. Rules between options are
 * checked only after all have been read, so their order on the command line doesn't matter. The
 * first fault ends the reading with its message, and the options may then be partly filled.
 */
#include "SimOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "common/Numbers.h"

namespace {

// The message of --rate and its range spell this limit out as 1000, so they have to change
// together.
constexpr double MaxRate = 1000.0;

// The whole text must be a number: "2x" stops before the end and is refused. from_chars ignores
// the locale, so the decimal sign is always a point, and it takes no leading space or plus sign.
std::optional<double> ParseDouble(const std::string& text)
{
    double value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<double> ParsePositive(const std::string& text, double limit)
{
    const auto value = ParseDouble(text);
    // from_chars also accepts "inf" and "nan". The finite test is needed for the latter, since a
    // NaN compares false with both bounds and would slip through.
    if (!value || !std::isfinite(*value) || *value <= 0 || *value > limit)
        return std::nullopt;
    return value;
}

std::optional<std::uint8_t> ParseTask(const std::string& text)
{
    return ParseInteger<std::uint8_t>(text);
}

// The `expected` text completes the sentence, as in "--seed: 'x' is not a seed 0-4294967295".
TSimResult Bad(const std::string& option, const std::string& value, const std::string& expected)
{
    return TSimResult::Failure(option + ": '" + value + "' is not " + expected);
}

// One option that takes a value: it reads the value into the options or says what is wrong.
using TValueReader = std::function<TSimResult(const std::string& option, const std::string& value, TSimOptions&)>;

// Readers are found by option name and get that name passed in for their messages. An option given
// twice keeps its last value, as each reader overwrites what was stored.
const std::map<std::string, TValueReader>& ValueOptions()
{
    static const std::map<std::string, TValueReader> readers{
        {"--folder",
         [](const std::string& option, const std::string& value, TSimOptions& options) {
             options.Folder = value;
             return value.empty() ? Bad(option, value, "a folder") : TSimResult::Success();
         }},
        {"--tasks",
         [](const std::string& option, const std::string& value, TSimOptions& options) {
             const auto tasks = ParseTaskList(value);
             if (!tasks)
                 return Bad(option, value, "a list of task numbers 0-255 such as 1-4 or 0,3,7");
             options.Tasks = *tasks;
             return TSimResult::Success();
         }},
        {"--rate",
         [](const std::string& option, const std::string& value, TSimOptions& options) {
             const auto rate = ParsePositive(value, MaxRate);
             if (!rate)
                 return Bad(option, value, "a number of steps per second above 0 and up to 1000");
             options.Rate = *rate;
             return TSimResult::Success();
         }},
        {"--seed",
         [](const std::string& option, const std::string& value, TSimOptions& options) {
             // The optional is stored first and then tested for holding a value, not for being
             // nonzero, so a seed of 0 is valid.
             options.Seed = ParseInteger<std::uint32_t>(value);
             return options.Seed ? TSimResult::Success() : Bad(option, value, "a seed 0-4294967295");
         }},
        {"--duration",
         [](const std::string& option, const std::string& value, TSimOptions& options) {
             options.Duration = ParsePositive(value, 1e9);
             return options.Duration ? TSimResult::Success() : Bad(option, value, "a number of seconds above 0");
         }},
        {"--steps",
         [](const std::string& option, const std::string& value, TSimOptions& options) {
             // Here too 0 is a value: it is a limit of no steps, while an empty optional means no
             // limit was given.
             options.Steps = ParseInteger<std::uint64_t>(value);
             return options.Steps ? TSimResult::Success() : Bad(option, value, "a number of steps");
         }},
    };
    return readers;
}

// Maps each switch to the member it sets, so a new switch needs just a bool in TSimOptions and a
// line here.
const std::map<std::string, bool TSimOptions::*>& SwitchOptions()
{
    static const std::map<std::string, bool TSimOptions::*> switches{
        {"--create", &TSimOptions::Create},
        {"--overwrite", &TSimOptions::Overwrite},
        {"--step", &TSimOptions::StepByStep},
        {"--in-turn", &TSimOptions::InTurn},
        {"--busy", &TSimOptions::Busy},
        {"--history-day", &TSimOptions::HistoryDay},
        {"--help", &TSimOptions::Help},
        {"--version", &TSimOptions::Version},
    };
    return switches;
}

// Reads the option at `at`. When its value is a separate argument, `at` is moved onto that value,
// and the caller's loop then steps past it.
TSimResult ReadOption(const std::vector<std::string>& args, std::size_t& at, TSimOptions& options)
{
    const std::string& arg = args[at];
    const auto equals = arg.find('=');
    // Without an equals sign `equals` is npos and substr gives the whole argument.
    const std::string name = arg.substr(0, equals);
    if (const auto found = SwitchOptions().find(name); found != SwitchOptions().end()) {
        if (equals != std::string::npos)
            return TSimResult::Failure(name + " takes no value");
        options.*(found->second) = true;
        return TSimResult::Success();
    }
    const auto found = ValueOptions().find(name);
    if (found == ValueOptions().end())
        return TSimResult::Failure("unknown option '" + arg + "'");
    // Only the first equals sign splits, so "--folder=a=b" names the folder "a=b". "--folder="
    // passes an empty value, which the reader refuses.
    if (equals != std::string::npos)
        return found->second(name, arg.substr(equals + 1), options);
    if (at + 1 >= args.size())
        return TSimResult::Failure(name + " needs a value");
    return found->second(name, args[++at], options);
}

TSimResult CheckCombination(const TSimOptions& options)
{
    if (options.Folder.empty())
        return TSimResult::Failure("--folder is missing");
    if (options.Overwrite && !options.Create)
        return TSimResult::Failure("--overwrite only goes with --create");
    // Tests whether both were given, whatever their values: "--steps 0" together with a duration
    // is refused too.
    if (options.Duration && options.Steps)
        return TSimResult::Failure("--duration and --steps exclude each other");
    return TSimResult::Success();
}

} // namespace

TSimResult ReadSimOptions(const std::vector<std::string>& args, TSimOptions& options)
{
    // Starts from the defaults, so nothing from an earlier call remains.
    options = {};
    for (std::size_t at = 0; at < args.size(); ++at)
        if (TSimResult read = ReadOption(args, at, options); !read.Ok())
            return read;
    // Help and version work without a folder, but a faulty option beside them is still reported,
    // because the loop has read every argument by now.
    return options.Help || options.Version ? TSimResult::Success() : CheckCombination(options);
}

// Gives the tasks in ascending order without duplicates, or nothing when any item is bad. A list
// that is returned is never empty, which the picking of tasks by index depends on.
std::optional<std::vector<std::uint8_t>> ParseTaskList(const std::string& text)
{
    std::vector<std::uint8_t> tasks;
    std::size_t from = 0;
    // Including the end position gives an empty text, or the end of "1,", one more pass with an
    // empty item instead of dropping it silently.
    while (from <= text.size()) {
        // Without a further comma find gives npos, which is cut to the text's size; `from` then
        // ends one past it and stops the loop.
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const std::string item = text.substr(from, comma - from);
        const std::size_t dash = item.find('-');
        const auto first = ParseTask(item.substr(0, dash));
        // A single number is a range of one: "7" has 7 as first and last, "1-4" has 1 and 4. A
        // falling range such as "4-1" is refused below.
        const auto last = dash == std::string::npos ? first : ParseTask(item.substr(dash + 1));
        if (!first || !last || *first > *last)
            return std::nullopt;
        // The counter is wider than a task number: in 8 bits it would wrap from 255 to 0 and a
        // range up to 255 would never end.
        for (unsigned task = *first; task <= *last; ++task)
            tasks.push_back(static_cast<std::uint8_t>(task));
        from = comma + 1;
    }
    // unique drops only neighbours that are equal, so the sort must come first: "3,1-3" gives 3,
    // 1, 2, 3, then 1, 2, 3, 3 and finally 1, 2, 3.
    std::sort(tasks.begin(), tasks.end());
    tasks.erase(std::unique(tasks.begin(), tasks.end()), tasks.end());
    return tasks;
}

// Several numbers here are kept by hand and must follow the code: 48 is SessionsPerDay, 50 is
// PackKeepsEntries, 1-4 and 2 are stated as defaults, and the clock's start and its 5 seconds come
// from SeededRunClock.
std::string SimHelpText()
{
    return "usage: tbsim --folder DIR [--create [--overwrite]] [--tasks LIST] [--rate N]\n"
           "             [--seed N] [--duration SECONDS | --steps N] [--step] [--in-turn]\n"
           "             [--busy] [--history-day]\n"
           "\n"
           "Plays the tasks of a mailer into ACTMONDB.TB, INBOUND.HIS and OUTBOUND.HIS in DIR,\n"
           "the only files it ever writes.\n"
           "\n"
           "  --folder DIR        the folder of the three files; it must exist already\n"
           "  --create            first create the three files: a database in which no task\n"
           "                      has run and two history files holding only their header;\n"
           "                      refused when any of them exists\n"
           "  --overwrite         with --create: replace files that exist\n"
           "  --tasks LIST        the tasks to play, 0-255, as ranges and commas: 1-4 or\n"
           "                      0,3,7 (default 1-4)\n"
           "  --rate N            steps per second, fractions allowed (default 2)\n"
           "  --seed N            the seed of the run, 0-4294967295 (see Clock)\n"
           "  --duration SECONDS  stop after this many seconds\n"
           "  --steps N           stop after N steps; 0 only creates or checks the files\n"
           "  --step              one step for every Enter, ignoring --rate; end of input stops\n"
           "  --in-turn           the tasks step in turn, in the order of the list, rather\n"
           "                      than at random: at --rate 512 every one of 256 tasks\n"
           "                      changes twice a second\n"
           "  --busy              every task starts in a session, and all of them take\n"
           "                      their first step at once, before --rate applies\n"
           "  --history-day       first append to both history files the sessions of the\n"
           "                      day before the start (48 each), oldest first\n"
           "  --help              show this text\n"
           "  --version           show the version\n"
           "\n"
           "Without --duration or --steps tbsim plays until it is interrupted (Ctrl+C ends\n"
           "it after the step in hand). Without --create the files must exist, the database\n"
           "with the standard header.\n"
           "\n"
           "A step is one change of one task: its index entry and then its whole record are\n"
           "rewritten, the change counter raised by one and the same state bits stored in\n"
           "both. The end of a session also appends its entry to INBOUND.HIS or\n"
           "OUTBOUND.HIS; processing the mail history packs one of them to its newest 50\n"
           "entries. Each step prints one line: the task, its change counter and what a\n"
           "monitor shows.\n"
           "\n"
           "Clock: without --seed the times come from the local wall clock and the seed is\n"
           "random. With --seed the clock is simulated: it starts at 2024-06-03 08:00:00\n"
           "and moves 5 seconds with every step, so the same seed and the same options\n"
           "write the same files, byte for byte.\n"
           "\n"
           "Exit codes: 0 done; 1 a file could not be created, checked or written;\n"
           "2 a fault in the options.\n";
}

std::string SimVersionText()
{
    // VELMO_VERSION must be a string literal, as it is joined to its neighbours at compile time.
    return "tbsim " VELMO_VERSION "\n";
}
