#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "activity/ActivityLayout.h"
#include "support/TempDir.h"

// An activity database as the mailer creates it, in a temporary folder of its own, with
// what tests read and write of its entries and records.
class TDatabaseFile {
public:
    // The standard header, everything else zero, cut to `size` bytes.
    explicit TDatabaseFile(std::size_t size = ActivityFileSize);

    [[nodiscard]] const TTempDir& Dir() const { return FDir; }
    // The folder as the programs take it, with a trailing separator.
    [[nodiscard]] std::string Folder() const { return FDir.Folder(); }
    [[nodiscard]] std::filesystem::path Path() const { return FDir.Path() / ActivityDatabaseName; }
    [[nodiscard]] std::string FileName() const { return Path().string(); }

    // Starts the file afresh: the standard header, zeros, cut to `size` bytes.
    void Recreate(std::size_t size = ActivityFileSize) const;
    [[nodiscard]] std::vector<std::uint8_t> Bytes() const;

    [[nodiscard]] TActivityIndexEntry Entry(std::uint32_t task) const;
    // The task's record in a standard file; the bytes beyond the file's end read as zero.
    [[nodiscard]] TActivityRecord Record(std::uint32_t task) const;

    // Byte patches in place; the file keeps its size unless a patch runs past its end.
    void PutBytes(std::uint32_t offset, const std::vector<std::uint8_t>& bytes) const;
    void PutU32(std::uint32_t offset, std::uint32_t value) const;
    void PutEntry(std::uint32_t task, const TActivityIndexEntry& entry) const;
    void PutRecord(std::uint32_t task, const TActivityRecord& record) const;

    // Rewrites the task as the mailer does, through the one task-record writer: the entry
    // with its counter raised and the new status, then the whole record.
    void WriteTask(std::uint16_t task, const TActivityRecord& record, std::uint32_t status) const;

private:
    TTempDir FDir;
};

// The same rewrite of a database file elsewhere, for tests whose file lies in a folder of
// their own (a share, a settings folder).
void WriteTask(const std::filesystem::path& database, std::uint16_t task, const TActivityRecord& record,
               std::uint32_t status);
