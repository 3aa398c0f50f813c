/*
 * Checks, extends and packs history files, which are a header record followed by entries of the
 * same size. Each operation opens the file through THistoryFile, whose Open refuses a size that is
 * no whole number of records; the other methods count on that check and on the position it leaves.
 */
#include "HistoryWriter.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "common/ReplaceFile.h"
#include "filelayer/SharedFile.h"

namespace {

// An open history file and its size, closed when it goes.
class THistoryFile {
public:
    THistoryFile() = default;
    // A copy would close the same file a second time.
    THistoryFile(const THistoryFile&) = delete;
    THistoryFile& operator=(const THistoryFile&) = delete;
    ~THistoryFile()
    {
        if (File.IsOpen)
            SharedClose(&File);
    }

    [[nodiscard]] TSimResult Open(const std::string& path, std::uint32_t access)
    {
        if (!SharedOpen(path, access | shDenyNone, &File))
            return Failed(path);
        // Seeking to the end gives the size and also leaves the position there, where Append
        // writes without a seek of its own.
        Size = SharedSeek(&File, 0, 2);
        if (Size == SharedSeekFailure)
            return Failed(path);
        // An empty file passes the remainder test, so the lower bound is what demands a header.
        if (Size < HistoryRecordSize || Size % HistoryRecordSize != 0)
            return TSimResult::Failure(path + ": not a history file (" + std::to_string(Size) +
                                       " bytes are no whole number of records)");
        return TSimResult::Success();
    }

    // The header is not counted. Open has made sure of at least one record, so this can't drop
    // below zero.
    [[nodiscard]] std::uint64_t Entries() const { return Size / HistoryRecordSize - 1; }

    [[nodiscard]] TSimResult Append(const THistoryRecord& entry)
    {
        if (SharedWrite(&File, entry.Bytes.data(), HistoryRecordSize) != HistoryRecordSize)
            return Failed(File.Name);
        return TSimResult::Success();
    }

    // Adds the records behind what `bytes` already holds. `count` must not exceed Entries(), or
    // the header would be read as an entry.
    [[nodiscard]] TSimResult ReadNewest(std::uint32_t count, std::vector<std::uint8_t>& bytes)
    {
        const std::uint64_t from = Size - std::uint64_t{count} * HistoryRecordSize;
        const std::size_t at = bytes.size();
        bytes.resize(at + count * HistoryRecordSize);
        if (SharedSeek(&File, static_cast<std::int64_t>(from), 0) != from ||
            SharedRead(&File, bytes.data() + at, count * HistoryRecordSize) != count * HistoryRecordSize)
            return Failed(File.Name);
        return TSimResult::Success();
    }

private:
    static TSimResult Failed(const std::string& path) { return TSimResult::Failure(path + ": " + ErrorText(FileError)); }

    TSharedFile File;
    std::uint64_t Size = 0;
};

} // namespace

TSimResult CheckHistoryFile(const std::string& path)
{
    THistoryFile file;
    return file.Open(path, opRead);
}

TSimResult AppendHistoryEntry(const std::string& path, const THistoryRecord& entry)
{
    THistoryFile file;
    if (TSimResult opened = file.Open(path, opWrite); !opened.Ok())
        return opened;
    return file.Append(entry);
}

TSimResult PackHistoryFile(const std::string& path, std::uint32_t keep, const THistoryRecord& header)
{
    // Starts with the new header; the old one is left behind.
    std::vector<std::uint8_t> packed(header.Bytes.begin(), header.Bytes.end());
    {
        THistoryFile file;
        if (TSimResult opened = file.Open(path, opRead); !opened.Ok())
            return opened;
        // With 7 entries and a `keep` of 50 all 7 are read; with none, the packed file is the
        // header alone.
        if (TSimResult read = file.ReadNewest(static_cast<std::uint32_t>(std::min<std::uint64_t>(keep, file.Entries())), packed); !read.Ok())
            return read;
    }
    // Replaced whole, so that a reader finds either the old file or the packed one.
    const std::string_view bytes(reinterpret_cast<const char*>(packed.data()), packed.size());
    if (const std::error_code failed = ReplaceFile(path, bytes))
        return TSimResult::Failure(path + ": " + failed.message());
    return TSimResult::Success();
}
