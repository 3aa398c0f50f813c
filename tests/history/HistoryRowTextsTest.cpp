/*
 * Checks how the bytes of a history record become the cells of a table row and the heading above
 * the table. Each test fills a THistoryEntry, encodes it with EncodeHistoryEntry and passes the
 * result on, so the texts are produced from encoded data and not from the entry itself. RowOf
 * bundles these steps for the row tests, while the heading tests encode the entry themselves. A
 * fixed formatter keeps the date and time texts predictable.
 */
#include "history/HistoryRowTexts.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/FixedDateTimeFormatter.h"
#include "support/HistoryFileWriter.h"

namespace {

const TFixedDateTimeFormatter Formatter;

THistoryRow RowOf(const THistoryEntry& entry)
{
    return HistoryRowTexts(EncodeHistoryEntry(entry), Formatter);
}

} // namespace

TEST(HistoryRowTexts, OneSessionInAllNineColumns)
{
    THistoryEntry entry;
    entry.End = {2024, 5, 6, 17, 8, 9};
    entry.Task = 5;
    // 0x81 is the code page 437 byte for u with umlaut; the expected row holds the same letter in
    // UTF-8.
    entry.SystemName = "M\x81nchen BBS";
    entry.Zone = 2;
    entry.Net = 280;
    entry.Node = 1;
    entry.Point = 7;
    // 3725 = 1 * 3600 + 2 * 60 + 5, shown as 1:02:05.
    entry.OnlineSeconds = 3725;
    entry.BytesSent = 1536;
    entry.BytesReceived = 1048576;
    entry.Cost = 65535;
    // The literal is split after \x9C because a hex escape takes in all hex digits that follow,
    // and the 5 would become part of it.
    entry.Location = "Z\x81rich, \x9C" "5/min";
    const THistoryRow expected = {"2024-05-06 at 17:08", "  5", "M\u00FCnchen BBS", "2:280/1.7", "1:02:05",
                                  "2 Kb", "1024 Kb", "65535", "Z\u00FCrich, \u00A35/min"};
    EXPECT_EQ(RowOf(entry), expected);
}

TEST(HistoryRowTexts, EndCellStaysEmptyForAMomentOutsideTheCalendarOrClock)
{
    // The bad part is in turn the month (too high, zero), the day, the hour, the minute and
    // finally the whole moment.
    const TDateTime moments[] = {{2024, 13, 1, 0, 0, 0}, {2024, 0, 1, 0, 0, 0}, {2023, 2, 29, 0, 0, 0},
                                 {2024, 5, 6, 24, 0, 0}, {2024, 5, 6, 0, 60, 0}, {0, 0, 0, 0, 0, 0}};
    for (const TDateTime& end : moments) {
        THistoryEntry entry;
        entry.End = end;
        entry.Task = 9;
        entry.Cost = 3;
        const THistoryRow row = RowOf(entry);
        EXPECT_EQ(row[HistoryColumn::End], "") << end.Month << ' ' << end.Hour;
        EXPECT_EQ(row[HistoryColumn::Task], "  9");
        EXPECT_EQ(row[HistoryColumn::Cost], "3");
        // The location was not set above, so this text comes from the defaults of THistoryEntry.
        // It shows that a bad moment empties its own cell and leaves the others readable.
        EXPECT_EQ(row[HistoryColumn::Location], "Zurich");
    }
}

TEST(HistoryRowTexts, TaskInThreeColumns)
{
    // Shorter numbers are padded on the left to three characters, so the digits line up at the
    // right.
    const std::pair<std::uint8_t, const char*> cases[] = {{0, "  0"}, {5, "  5"}, {42, " 42"}, {255, "255"}};
    for (const auto& [task, text] : cases) {
        THistoryEntry entry;
        entry.Task = task;
        EXPECT_EQ(RowOf(entry)[HistoryColumn::Task], text);
    }
}

TEST(HistoryRowTexts, AddressIsNotAvailableWithoutAZone)
{
    struct Case {
        std::uint16_t Zone, Net, Node, Point;
        const char* Text;
    };
    // A zone of 0 gives "n/a" even if net, node and point are set, whereas a net and node of 0 are
    // printed as they are. A point of 0 is left out together with its dot.
    const Case cases[] = {
        {2, 280, 1, 0, "2:280/1"},
        {2, 280, 1, 7, "2:280/1.7"},
        {0, 280, 1, 7, "n/a"},
        {0, 0, 0, 0, "n/a"},
        {65535, 65535, 65535, 65535, "65535:65535/65535.65535"},
        {1, 0, 0, 0, "1:0/0"},
    };
    for (const Case& c : cases) {
        THistoryEntry entry;
        entry.Zone = c.Zone;
        entry.Net = c.Net;
        entry.Node = c.Node;
        entry.Point = c.Point;
        EXPECT_EQ(RowOf(entry)[HistoryColumn::Address], c.Text);
    }
}

TEST(HistoryRowTexts, OnlineTimeShowsHoursOnlyWhenThereAreAny)
{
    // Minutes get a leading zero only behind an hour. The largest value, 65535, is 18 * 3600 + 12
    // * 60 + 15.
    const std::pair<std::uint16_t, const char*> cases[] = {
        {0, "0:00"},       {59, "0:59"},       {65, "1:05"},        {3599, "59:59"},
        {3600, "1:00:00"}, {3725, "1:02:05"}, {36000, "10:00:00"}, {65535, "18:12:15"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(OnlineText(seconds), text) << seconds;
}

TEST(HistoryRowTexts, SentAndReceivedInKilobytesOnlyAboveZero)
{
    // The empty cell depends on the byte count, not on the rounded result: 1 byte still shows "0
    // Kb". Halves round up, so 1535 gives 1 and 1536 gives 2, and INT_MAX must come out as 2097152
    // without wrapping.
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, ""},           {-1, ""},           {INT_MIN, ""},          {1, "0 Kb"},
        {511, "0 Kb"},     {512, "1 Kb"},      {1535, "1 Kb"},         {1536, "2 Kb"},
        {1048576, "1024 Kb"}, {INT_MAX, "2097152 Kb"},
    };
    for (const auto& [bytes, text] : cases) {
        THistoryEntry sent;
        sent.BytesSent = bytes;
        // The opposite direction holds a constant 4096, so swapped columns would show at once.
        sent.BytesReceived = 4096;
        EXPECT_EQ(RowOf(sent)[HistoryColumn::Sent], text) << bytes;
        EXPECT_EQ(RowOf(sent)[HistoryColumn::Rcvd], "4 Kb");

        THistoryEntry received;
        received.BytesReceived = bytes;
        received.BytesSent = 4096;
        EXPECT_EQ(RowOf(received)[HistoryColumn::Rcvd], text) << bytes;
        EXPECT_EQ(RowOf(received)[HistoryColumn::Sent], "4 Kb");
    }
}

TEST(HistoryRowTexts, CostAsAnUnsignedNumber)
{
    // 32768 is the first value that would turn negative if the cost were read as a signed 16-bit
    // number.
    const std::pair<std::uint16_t, const char*> cases[] = {{0, "0"}, {7, "7"}, {32768, "32768"}, {65535, "65535"}};
    for (const auto& [cost, text] : cases) {
        THistoryEntry entry;
        entry.Cost = cost;
        EXPECT_EQ(RowOf(entry)[HistoryColumn::Cost], text);
    }
}

TEST(HistoryHeadingText, TellsWhenAndByWhichTaskTheFileWasPacked)
{
    THistoryEntry header;
    header.End = {1999, 12, 31, 23, 59, 30};
    // Unlike the task cell of a row, the heading prints the number without padding, and 0 counts
    // as a task like any other.
    header.Task = 12;
    EXPECT_EQ(HistoryHeadingText(EncodeHistoryEntry(header), Formatter),
              "History file created/packed on 1999-12-31 at 23:59 by task 12");

    header.Task = 0;
    EXPECT_EQ(HistoryHeadingText(EncodeHistoryEntry(header), Formatter),
              "History file created/packed on 1999-12-31 at 23:59 by task 0");

    // With an impossible moment the whole sentence gives way to the fixed text, although the task
    // is still known.
    header.End.Month = 13;
    EXPECT_EQ(HistoryHeadingText(EncodeHistoryEntry(header), Formatter), NoHistoryInfoText);
}
