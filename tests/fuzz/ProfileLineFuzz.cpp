#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/ProfileFormat.h"

// Any text as a profile's monitor line: the key up to the first '=', the line after it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t equals = text.find('=');
    const std::string_view key = text.substr(0, equals);
    const std::string_view line = equals == std::string_view::npos ? std::string_view{} : text.substr(equals + 1);

    std::size_t position = 0;
    while (position < line.size()) {
        const std::size_t before = position;
        (void)NextField(line, position);
        if (position <= before)
            __builtin_trap();
    }
    if (const auto settings = ReadMonitorEntry(key, line))
        (void)ReadMonitorEntry(MonitorKey(*settings), MonitorLine(*settings));
    return 0;
}
