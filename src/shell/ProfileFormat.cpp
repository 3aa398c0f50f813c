#include "ProfileFormat.h"

#include <algorithm>
#include <cstdint>

#include "common/MonitorTypes.h"
#include "common/Numbers.h"

namespace {

constexpr std::size_t LineLimit = 255;
constexpr std::int16_t HighestTask = 255;

bool IsHistoryTask(std::int16_t task)
{
    return task == InboundHistoryTask || task == OutboundHistoryTask;
}

bool IsMonitorTask(std::int16_t task)
{
    return (task >= 0 && task <= HighestTask) || IsHistoryTask(task);
}

// Hand-edited lines may have blanks after their commas.
std::optional<std::int16_t> Number(std::string_view field)
{
    const std::size_t first = field.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    return SignedDecimal(field.substr(first, field.find_last_not_of(' ') - first + 1));
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Takes the fields of one line in turn; each taker is false when its field is missing or
// cannot be used, which makes the whole line unusable.
constexpr std::int16_t UnusablePlace = -1;

class TLineFields {
public:
    explicit TLineFields(std::string_view line) : Line(line) {}

    bool Type(std::int16_t& type)
    {
        const std::string_view field = Next();
        type = MonitorTypeFromName(field);
        return !field.empty();
    }
    // A field that is not a number gives the default.
    bool Flag(bool& flag, bool fallback)
    {
        const std::string_view field = Next();
        flag = Number(field).value_or(fallback ? 1 : 0) != 0;
        return !field.empty();
    }
    // -1 marks a line as unusable in the files this format comes from.
    bool Coordinate(std::int16_t& coordinate)
    {
        const std::optional<std::int16_t> number = Number(Next());
        coordinate = number.value_or(0);
        return number.has_value() && *number != UnusablePlace;
    }
    // Blanks are part of the name; a field of blanks only is no name.
    bool FileName(std::string& name)
    {
        const std::string_view field = Next();
        name = field;
        return field.find_first_not_of(' ') != std::string_view::npos;
    }

private:
    std::string_view Next() { return NextField(Line, Position); }

    std::string_view Line;
    std::size_t Position = 0;
};

std::string Bit(bool flag)
{
    return flag ? "1" : "0";
}

} // namespace

std::string_view NextField(std::string_view line, std::size_t& position)
{
    position = std::min(line.find_first_not_of(',', position), line.size());
    const std::size_t start = position;
    position = std::min(line.find(',', start), line.size());
    return line.substr(start, position - start);
}

std::string MonitorKey(const TTaskCTL& settings)
{
    return std::to_string(settings.TaskNum);
}

std::string MonitorLine(const TTaskCTL& s)
{
    std::string line = MonitorTypeName(s.TaskType);
    for (const bool flag : {s.Minimized, s.Maximized, s.Enabled, s.Verbose, s.Session})
        line += "," + Bit(flag);
    // A window one pixel beyond an edge is saved at the edge rather than lost from the profile.
    for (const std::int16_t number : {s.Left, s.Top, s.Width, s.Height})
        line += "," + std::to_string(number == UnusablePlace ? 0 : number);
    if (s.TaskType == HistoryMonitorType)
        line += "," + s.HistoryFile;
    return line.substr(0, LineLimit);
}

std::optional<TTaskCTL> ReadMonitorEntry(std::string_view key, std::string_view line)
{
    const std::int16_t task = SignedDecimal(key).value_or(-1);
    if (line.empty() || !IsMonitorTask(task))
        return std::nullopt;
    TTaskCTL s;
    TLineFields fields(line);
    const bool read = fields.Type(s.TaskType) && fields.Flag(s.Minimized, false) && fields.Flag(s.Maximized, false) &&
                      fields.Flag(s.Enabled, true) && fields.Flag(s.Verbose, true) && fields.Flag(s.Session, true) &&
                      fields.Coordinate(s.Left) && fields.Coordinate(s.Top) && fields.Coordinate(s.Width) &&
                      fields.Coordinate(s.Height) && (!IsHistoryTask(task) || fields.FileName(s.HistoryFile));
    if (!read)
        return std::nullopt;
    s.TaskNum = task;
    return s;
}

void SortMonitorKeys(std::vector<std::string>& keys)
{
    std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
    });
}
