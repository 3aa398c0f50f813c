#include <cstddef>
#include <cstdint>

#include "FuzzFile.h"
#include "activity/ActivityDB.h"
#include "monitors/ActivityDecoder.h"
#include "monitors/LineListSink.h"

// Any bytes as ACTMONDB.TB: open, refresh, then fetch and decode every task twice, as two
// polls of a monitor on each task would.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TFuzzFolder folder;
    folder.Write("ACTMONDB.TB", data, size);
    // The reader closes only when told, as the program's lives until it ends.
    TActivityDB db;
    if (!db.Open(folder.Folder()))
        return 0;
    if (!db.RefreshIndex()) {
        db.Close();
        return 0;
    }
    for (int poll = 0; poll < 2; ++poll) {
        for (std::uint16_t task = 0; task <= ActivityTaskCount; ++task) {
            TTaskMonitorFields monitor;
            monitor.TaskNum = static_cast<std::int16_t>(task);
            monitor.Verbose = (task % 2) == 0;
            const TFetchResult fetched = db.Fetch(task, monitor.Record());
            if (!fetched.Ok || !fetched.Changed)
                continue;
            TLineListSink sink;
            const TLastActivityRule rule = (task % 3) == 0 ? TLastActivityRule::Simple : TLastActivityRule::Standard;
            const ActivityTexts texts = DecodeActivity(monitor, sink, rule);
            LogActivityEvent(monitor, sink, texts);
        }
    }
    db.Close();
    return 0;
}
