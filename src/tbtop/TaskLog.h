#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "common/DateTime.h"
#include "monitors/MessageSink.h"

// A task's message list as the Simple monitor keeps it: time-stamped lines, oldest first,
// the newest LogLimit of them. The owner sets the moment the lines of a tick are stamped with.
class TTaskLog : public TMessageSink {
public:
    static constexpr std::size_t LogLimit = 200;

    TTaskLog(const TDateTimeFormatter& formatter, const TDateTime& now) : Formatter(formatter), Now(now) {}

    void AddMessage(const std::string& text) override;
    void DropLastMessage() override;

    [[nodiscard]] const std::deque<std::string>& Lines() const { return FLines; }

private:
    const TDateTimeFormatter& Formatter;
    const TDateTime& Now;
    std::deque<std::string> FLines;
};

// The sink of a decoder whose lines nobody shows.
class TDiscardSink : public TMessageSink {
public:
    void AddMessage(const std::string&) override {}
    void DropLastMessage() override {}
};
