#pragma once

#include <string>
#include <vector>

#include "monitors/MessageSink.h"
#include "support/FixedDateTimeFormatter.h"

// A message list kept as plain lines, stamped with a clock the test sets.
class TLineListSink : public TMessageSink {
public:
    void AddMessage(const std::string& text) override { Lines.push_back(MessageLine(Formatter, Now, text)); }
    void DropLastMessage() override
    {
        if (!Lines.empty())
            Lines.pop_back();
    }

    // The lines without their "hh:nn:ss " stamps.
    [[nodiscard]] std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& line : Lines)
            texts.push_back(line.substr(StampWidth));
        return texts;
    }

    TDateTime Now{1999, 12, 31, 23, 59, 58};
    std::vector<std::string> Lines;

private:
    static constexpr std::size_t StampWidth = 9;
    TFixedDateTimeFormatter Formatter;
};
