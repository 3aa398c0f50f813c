/*
 * Prepares the on-disk input that the benchmarks measure against. The activity database starts
 * empty and is then filled through UpdateTaskRecord, one start request per task number. The
 * history file is built from a single in-memory record, which is written over and over. Both
 * writers throw when they cannot do their work, so a benchmark does not start on a missing file.
 */
#include "BenchFiles.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "activity/ActivityLayout.h"
#include "history/HistoryRecord.h"
#include "support/TempDir.h"
#include "updater/TaskRecordUpdate.h"

void WriteStartedDatabase(const std::filesystem::path& folder)
{
    WriteEmptyDatabase(folder / ActivityDatabaseName, ActivityFileSize);
    TPostRequest request;
    request.DatabaseFolder = folder.string() + "/";
    request.IsStart = true;
    request.ProgramName = "MAILER";
    request.ActivityInfo = "Sending outbound mail to 2:280/1 over the long line";
    // One request serves all tasks: only TaskNumber changes between rounds.
    for (std::uint32_t task = 0; task < ActivityTaskCount; ++task) {
        request.TaskNumber = static_cast<std::uint8_t>(task);
        if (UpdateTaskRecord(request, LocalNow()) != 0)
            throw std::runtime_error("cannot write the bench database");
    }
}

namespace {

// Stores the low byte first whatever the host's byte order: 2026 is 0x07EA and becomes EA 07.
void PutWord(std::uint8_t* record, std::size_t at, std::uint16_t value)
{
    record[at] = static_cast<std::uint8_t>(value & 0xFF);
    record[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::vector<std::uint8_t> SessionRecord()
{
    std::vector<std::uint8_t> record(HistoryRecordSize, 0);
    PutWord(record.data(), HistoryField::Year, 2026);
    PutWord(record.data(), HistoryField::Month, 12);
    PutWord(record.data(), HistoryField::Day, 22);
    PutWord(record.data(), HistoryField::Hour, 1);
    PutWord(record.data(), HistoryField::Minute, 30);
    PutWord(record.data(), HistoryField::Zone, 2);
    PutWord(record.data(), HistoryField::Net, 280);
    PutWord(record.data(), HistoryField::Node, 1);
    const char name[] = "Example BBS";
    // The name field is a length byte followed by the characters without a terminating zero, here
    // 11 and then "Example BBS".
    record[HistoryField::SystemName] = sizeof name - 1;
    std::memcpy(&record[HistoryField::SystemName + 1], name, sizeof name - 1);
    PutWord(record.data(), HistoryField::OnlineSeconds, 95);
    return record;
}

} // namespace

void WriteHistoryFile(const std::filesystem::path& file, std::uint32_t entries)
{
    const std::vector<std::uint8_t> record = SessionRecord();
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        throw std::runtime_error("cannot write the bench history file");
    // The bound is inclusive because the first record stands in the header's place: 100 entries
    // give 101 records.
    for (std::uint32_t i = 0; i <= entries; ++i)
        std::fwrite(record.data(), 1, record.size(), out);
    std::fclose(out);
}
