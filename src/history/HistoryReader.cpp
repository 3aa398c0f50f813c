#include "HistoryReader.h"

#include <sys/stat.h>

#include <algorithm>

#include "filelayer/SharedFile.h"

namespace {

std::optional<THistoryRecord> ReadHeader(TSharedFile& file)
{
    THistoryRecord header;
    if (SharedRead(&file, header.Bytes.data(), HistoryRecordSize) != HistoryRecordSize)
        return std::nullopt;
    return header;
}

// The number of entries now at the front of `buffer`; 0 for a file caught in the middle of
// an append or a pack (its size is no whole number of records) or a seek or read that failed.
std::uint32_t ReadNewestEntries(TSharedFile& file, THistoryBuffer& buffer)
{
    const std::uint64_t size = SharedSeek(&file, 0, 2);
    if (size == SharedSeekFailure || size <= HistoryRecordSize || size % HistoryRecordSize != 0)
        return 0;
    const auto count =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(size / HistoryRecordSize - 1, HistoryReadLimit));
    const std::uint32_t bytes = count * HistoryRecordSize;
    const std::uint64_t start = size - bytes;
    if (SharedSeek(&file, static_cast<std::int64_t>(start), 0) != start)
        return 0;
    if (SharedRead(&file, buffer.data(), bytes) != bytes)
        return 0;
    return count;
}

} // namespace

std::optional<TFileStamp> RegularFileStamp(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return TFileStamp{info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

THistoryFileRead ReadHistoryRecords(const std::string& path, const std::optional<TFileStamp>& remembered,
                                    THistoryBuffer& buffer)
{
    THistoryFileRead read;
    const std::optional<TFileStamp> stamp = RegularFileStamp(path);
    if (!stamp || stamp == remembered)
        return read;
    read.Stamp = *stamp;

    TSharedFile file;
    if (!SharedOpen(path, opRead | shDenyNone, &file)) {
        read.Outcome = THistoryOutcome::OpenFailed;
        return read;
    }
    read.Outcome = THistoryOutcome::Read;
    read.Header = ReadHeader(file);
    read.Count = ReadNewestEntries(file, buffer);
    SharedClose(&file);
    return read;
}

THistoryLook HistoryLookTexts(const THistoryFileRead& read, const THistoryRecord* entries,
                              const TDateTimeFormatter& formatter)
{
    THistoryLook look;
    look.Outcome = read.Outcome;
    look.Stamp = read.Stamp;
    if (read.Outcome != THistoryOutcome::Read)
        return look;
    look.Heading = read.Header ? HistoryHeadingText(*read.Header, formatter) : NoHistoryInfoText;
    look.Rows.reserve(read.Count);
    for (std::uint32_t i = 0; i < read.Count; ++i)
        look.Rows.push_back(HistoryRowTexts(entries[i], formatter));
    return look;
}

THistoryLook ReadHistoryFile(const std::string& path, const std::optional<TFileStamp>& remembered,
                             THistoryBuffer& buffer, const TDateTimeFormatter& formatter)
{
    return HistoryLookTexts(ReadHistoryRecords(path, remembered, buffer), buffer.data(), formatter);
}
