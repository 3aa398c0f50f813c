#include <cstddef>
#include <cstdint>

#include "FuzzFile.h"
#include "history/HistoryReader.h"
#include "support/FixedDateTimeFormatter.h"

// Any bytes as a history file: its heading and the row texts of its newest entries.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TFuzzFolder folder;
    static const TFixedDateTimeFormatter formatter;
    static THistoryBuffer buffer;
    const std::string file = folder.Write("INBOUND.HIS", data, size);
    (void)ReadHistoryFile(file, std::nullopt, buffer, formatter);
    return 0;
}
