#pragma once

#include <filesystem>
#include <vector>

#include "timeline/StateFeed.h"

// The reads a tick makes, taken from a real database file: the index and the records as
// they were when Refresh last read the file. A missing or short file reads as closed.
class TDatabaseFileReads : public TTaskReads {
public:
    explicit TDatabaseFileReads(std::filesystem::path database) : Database(std::move(database)) {}

    void Refresh();

    [[nodiscard]] bool IsOpen() const override { return Bytes.size() >= ActivityDataOffset; }
    [[nodiscard]] std::uint32_t Counter(std::uint16_t task) const override;
    [[nodiscard]] bool ReadRecord(std::uint16_t task, TActivityRecord& record) override;

private:
    std::filesystem::path Database;
    std::vector<std::uint8_t> Bytes;
};
