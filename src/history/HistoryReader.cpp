#include "HistoryReader.h"

#include <sys/stat.h>

#include <algorithm>

#include "filelayer/SharedFile.h"

namespace {

std::string ReadHeading(TSharedFile& file, const TDateTimeFormatter& formatter)
{
    THistoryRecord header;
    if (SharedRead(&file, header.Bytes.data(), HistoryRecordSize) != HistoryRecordSize)
        return NoHistoryInfoText;
    return HistoryHeadingText(header, formatter);
}

// The number of entries now at the front of `buffer`; 0 for a file caught in the middle of
// an append or a pack (its size is no whole number of records) or a seek or read that failed.
std::uint32_t ReadNewestEntries(TSharedFile& file, THistoryBuffer& buffer)
{
    const std::uint32_t size = SharedSeek(&file, 0, 2);
    if (size == SharedFailure || size <= HistoryRecordSize || size % HistoryRecordSize != 0)
        return 0;
    const std::uint32_t count = std::min(size / HistoryRecordSize - 1, HistoryReadLimit);
    const std::uint32_t bytes = count * HistoryRecordSize;
    const std::uint32_t start = size - bytes;
    // Beyond 2 GB the start turns negative and the layer refuses the seek.
    if (SharedSeek(&file, static_cast<std::int32_t>(start), 0) != start)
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

THistoryLook ReadHistoryFile(const std::string& path, const std::optional<TFileStamp>& remembered,
                             THistoryBuffer& buffer, const TDateTimeFormatter& formatter)
{
    THistoryLook look;
    const std::optional<TFileStamp> stamp = RegularFileStamp(path);
    if (!stamp || stamp == remembered)
        return look;
    look.Stamp = *stamp;

    TSharedFile file;
    if (!SharedOpen(path, opRead | shDenyNone, &file)) {
        look.Outcome = THistoryOutcome::OpenFailed;
        return look;
    }
    look.Outcome = THistoryOutcome::Read;
    look.Heading = ReadHeading(file, formatter);
    const std::uint32_t count = ReadNewestEntries(file, buffer);
    SharedClose(&file);

    look.Rows.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        look.Rows.push_back(HistoryRowTexts(buffer[i], formatter));
    return look;
}
