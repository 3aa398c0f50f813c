/*
 * Turns the task table into JSON text by joining strings. TableJson is the outermost call: it
 * joins one TaskJson per listed task and adds the indicators and counts, and TaskJson in turn
 * nests RecordJson. Finished pieces enter their parent through Raw, while texts pass through
 * JsonString, which does the quoting and escaping. No state outlives a call.
 */
#include "TopJson.h"

#include <cstdio>

#include "common/Text.h"

namespace {

// Builds one JSON object, member by member.
class TJsonObject {
public:
    // Inserts `json` as it stands, so it must already be a complete JSON value; only the name is
    // quoted here.
    TJsonObject& Raw(const char* name, const std::string& json)
    {
        // Text starts as "{", so a size of 1 means that no member is in yet and no comma is due.
        Text += (Text.size() > 1 ? "," : "") + JsonString(name) + ":" + json;
        return *this;
    }
    TJsonObject& String(const char* name, std::string_view value) { return Raw(name, JsonString(value)); }
    TJsonObject& Number(const char* name, long long value) { return Raw(name, std::to_string(value)); }
    TJsonObject& Bool(const char* name, bool value) { return Raw(name, value ? "true" : "false"); }
    [[nodiscard]] std::string Close() const { return Text + "}"; }

private:
    std::string Text = "{";
};

// The status is handed in because it comes from the table's row; the rest is the record's own. Its
// texts are converted from OEM before they are quoted.
std::string RecordJson(const TActivityRecord& record, std::uint32_t status)
{
    return TJsonObject()
        .Number("status", status)
        .Number("state", record.State())
        .Number("activity_code", record.ActivityCode())
        .String("activity_text", OemToAnsiText(record.ActivityText()))
        .Number("session_flags", record.SessionFlags())
        .Number("session_start", record.SessionStart())
        .Number("files_sent", record.FilesSent())
        .Number("bytes_sent", record.BytesSent())
        .Number("files_received", record.FilesReceived())
        .Number("bytes_received", record.BytesReceived())
        .String("remote_system", OemToAnsiText(record.RemoteSystem()))
        .String("remote_extra", OemToAnsiText(record.RemoteExtra()))
        .String("remote_address", OemToAnsiText(record.RemoteAddress()))
        .Number("update_time", record.UpdateTime())
        .Close();
}

} // namespace

std::string JsonString(std::string_view text)
{
    std::string json = "\"";
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would count as a control
        // character below; as unsigned it is 195 and is copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

std::string JsonTime(const TDateTime& at)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", at.Year, at.Month, at.Day, at.Hour, at.Minute,
                  at.Second);
    return text;
}

// "state" here is the row's text; the number of the same name is inside "record".
std::string TaskJson(const TTaskTable& table, std::uint16_t task)
{
    const TTaskRow& row = table.Row(task);
    const TActivityRecord& record = table.Record(task);
    return TJsonObject()
        .Number("task", task)
        .String("state", row.State)
        .String("detail", row.Detail)
        .String("program", row.Program)
        .String("colour", RowColourName(row.Colour))
        .String("family", TaskFamilyName(row.Family))
        .String("since", JsonTime(row.Since.Local))
        .String("changed", JsonTime(row.Changed.Local))
        .Raw("record", RecordJson(record, row.Status))
        .Close();
}

std::string IndicatorsJson(const TTaskTable& table)
{
    const TIndicatorFlags& flags = table.Indicators();
    return TJsonObject()
        .Bool("mail", flags.MailWaiting())
        .Bool("fax", flags.FaxWaiting())
        .Bool("undial", flags.Undialable())
        .Close();
}

std::string TableJson(const TTaskTable& table, const std::vector<std::uint16_t>& tasks, const std::string& database,
                      const TDateTime& now)
{
    // The counts are the table's own and do not depend on `tasks`.
    const TFamilyCounts counts = table.Counts();
    std::string list = "[";
    // The comma test of TJsonObject again, with "[" as the start; no tasks give "[]".
    for (const std::uint16_t task : tasks)
        list += (list.size() > 1 ? "," : "") + TaskJson(table, task);
    return TJsonObject()
        .String("database", database)
        .String("time", JsonTime(now))
        .Raw("indicators", IndicatorsJson(table))
        .Raw("counts", TJsonObject()
                           .Number("waiting", counts.Waiting)
                           .Number("session", counts.Session)
                           .Number("busy", counts.Busy)
                           .Close())
        .Raw("tasks", list + "]")
        .Close();
}
