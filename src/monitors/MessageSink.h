#pragma once

#include <string>
#include <string_view>

#include "common/DateTime.h"

// A monitor's message list, as the decoder sees it.
class TMessageSink {
public:
    virtual ~TMessageSink() = default;

    // Adds one line; the sink puts the time stamp in front (see MessageLine).
    virtual void AddMessage(const std::string& text) = 0;
    // Removes the last line, if there is one.
    virtual void DropLastMessage() = 0;
};

// A message list line: the long time of `at`, a space and the text, cut to 255 characters.
[[nodiscard]] std::string MessageLine(const TDateTimeFormatter& formatter, const TDateTime& at, std::string_view text);
