/*
 * Turns timeline settings into comma-separated lines and back, and keeps them in the profile under
 * numbered keys. Reading goes through TFields, which walks a line from left to right, so its calls
 * must follow the order in which TimelineLine writes the fields. A line that fails at one field is
 * dropped whole, while the other lines of the section still load.
 */
#include "TimelineProfile.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "common/Numbers.h"
#include "shell/IniFile.h"
#include "shell/ProfileFormat.h"

namespace {

constexpr std::string_view AllTasks = "all";
constexpr int UnusablePlace = -1;
constexpr int HighestTask = 255;

bool IsRange(int hours)
{
    return std::find(std::begin(TimelineRanges), std::end(TimelineRanges), hours) != std::end(TimelineRanges);
}

// An empty list means all tasks and is written as a word, because ReadTaskList refuses an empty
// field.
std::string TaskListText(const std::vector<std::uint8_t>& tasks)
{
    if (tasks.empty())
        return std::string(AllTasks);
    std::string text;
    for (const std::uint8_t task : tasks)
        text += (text.empty() ? "" : " ") + std::to_string(task);
    return text;
}

// Nothing means an unusable field, an empty list means all tasks; callers must keep the two apart.
// Numbers come back sorted and without repeats, so "5 2 2" gives 2 and 5.
std::optional<std::vector<std::uint8_t>> ReadTaskList(std::string_view field)
{
    std::vector<std::uint8_t> tasks;
    if (field == AllTasks)
        return tasks;
    std::size_t position = 0;
    while (position < field.size()) {
        // Without a further blank, find gives npos, which min cuts down to the end of the field.
        const std::size_t end = std::min(field.find(' ', position), field.size());
        if (end > position) {
            const std::optional<std::int16_t> task = SignedDecimal(field.substr(position, end - position));
            if (!task || *task < 0 || *task > HighestTask)
                return std::nullopt;
            tasks.push_back(static_cast<std::uint8_t>(*task));
        }
        // Steps over the blank; after the last number this lies past the end and stops the loop.
        position = end + 1;
    }
    std::sort(tasks.begin(), tasks.end());
    tasks.erase(std::unique(tasks.begin(), tasks.end()), tasks.end());
    // A field of blanks alone gets here without a number; returning its empty list would turn it
    // into all tasks.
    if (tasks.empty())
        return std::nullopt;
    return tasks;
}

// Reads the fields of one line in turn, with Position carried from call to call. Each reader
// returns false when its field makes the line unusable.
class TFields {
public:
    explicit TFields(std::string_view line) : Line(line) {}

    bool Flag(bool& flag)
    {
        const std::string_view field = NextField(Line, Position);
        // Text that is no number leaves the flag at the value it came with, and a number other
        // than 0 sets it. Only an empty field fails.
        flag = SignedDecimal(field).value_or(flag ? 1 : 0) != 0;
        return !field.empty();
    }
    bool Coordinate(std::int16_t& coordinate)
    {
        const std::optional<std::int16_t> number = SignedDecimal(NextField(Line, Position));
        coordinate = number.value_or(0);
        return number && *number != UnusablePlace;
    }
    bool Range(int& hours)
    {
        const std::string_view field = NextField(Line, Position);
        // More lenient than Coordinate: "12" or "x" becomes the default range, and only an empty
        // field fails.
        const int number = SignedDecimal(field).value_or(DefaultTimelineRange);
        hours = IsRange(number) ? number : DefaultTimelineRange;
        return !field.empty();
    }
    bool Tasks(std::vector<std::uint8_t>& tasks)
    {
        const std::optional<std::vector<std::uint8_t>> list = ReadTaskList(NextField(Line, Position));
        if (list)
            tasks = *list;
        return list.has_value();
    }

private:
    std::string_view Line;
    std::size_t Position = 0;
};

// Compares by value, so key 10 follows key 9, where text order would put it before.
bool NumberKeyFirst(const std::string& a, const std::string& b)
{
    return SignedDecimal(a).value_or(0) < SignedDecimal(b).value_or(0);
}

} // namespace

std::string TimelineLine(const TTimelineSettings& settings)
{
    // The longest head has 46 characters: three flags, four 16-bit numbers of up to 6, an int of
    // up to 11 and eight commas.
    char head[96];
    std::snprintf(head, sizeof head, "%d,%d,%d,%d,%d,%d,%d,%d,", settings.Minimized ? 1 : 0,
                  settings.Maximized ? 1 : 0, settings.Enabled ? 1 : 0, settings.Left, settings.Top, settings.Width,
                  settings.Height, settings.RangeHours);
    return (head + TaskListText(settings.Tasks)).substr(0, 255);
}

std::optional<TTimelineSettings> ReadTimelineLine(std::string_view line)
{
    TTimelineSettings settings;
    TFields fields(line);
    // The && chain fixes the reading order and stops at the first field that fails.
    if (fields.Flag(settings.Minimized) && fields.Flag(settings.Maximized) && fields.Flag(settings.Enabled) &&
        fields.Coordinate(settings.Left) && fields.Coordinate(settings.Top) && fields.Coordinate(settings.Width) &&
        fields.Coordinate(settings.Height) && fields.Range(settings.RangeHours) && fields.Tasks(settings.Tasks))
        return settings;
    return std::nullopt;
}

void WriteTimelines(TIniFile& file, const std::vector<TTimelineSettings>& timelines)
{
    // Without this, old keys with higher numbers would survive when fewer timelines are written.
    file.EraseSection(TimelinesSection);
    for (std::size_t i = 0; i < timelines.size(); ++i)
        file.WriteString(TimelinesSection, std::to_string(i + 1), TimelineLine(timelines[i]));
}

std::vector<TTimelineSettings> ReadTimelines(const TIniFile& file)
{
    std::vector<std::string> keys = file.ReadSection(TimelinesSection);
    keys.erase(std::remove_if(keys.begin(), keys.end(), [](const std::string& key) { return !SignedDecimal(key); }),
               keys.end());
    // The sort is stable, so keys of equal value, such as "1" and "+1", keep the order they were
    // read in.
    std::stable_sort(keys.begin(), keys.end(), NumberKeyFirst);
    std::vector<TTimelineSettings> timelines;
    for (const std::string& key : keys)
        if (const auto settings = ReadTimelineLine(file.ReadString(TimelinesSection, key, {})))
            timelines.push_back(*settings);
    return timelines;
}
