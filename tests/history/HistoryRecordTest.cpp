/*
 * Ties the byte layout of a history record to known values from both directions. HandMadeRecord
 * lays bytes at fixed offsets; the getters must decode them to the expected values, and the
 * setters, given those same values, must produce an identical byte array. WithMoment fills just
 * the six date and time words, so that EndTime can be tried with impossible moments. The other
 * tests push text lengths beyond the room of their fields and check what a header record leaves
 * alone.
 */
#include "history/HistoryRecord.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Bytes placed by hand at the positions the mailer writes, so that a wrong offset, width,
// sign or byte order in the record shows.
THistoryRecord HandMadeRecord()
{
    // Offsets that are not written below keep what a fresh record holds; the setter test depends
    // on this because it compares the whole array.
    THistoryRecord record;
    auto put = [&record](std::size_t offset, std::initializer_list<std::uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), record.Bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    };
    put(0, {0xE8, 0x07});              // 2024
    put(2, {0x0C, 0x00});              // 12
    put(4, {0x1F, 0x00});              // 31
    put(6, {0x17, 0x00});              // 23
    put(8, {0x3B, 0x00});              // 59
    put(10, {0x3A, 0x00});             // 58
    put(12, {0xFF, 0xFF});             // 65535
    put(14, {0x18, 0x01});             // 280
    put(16, {0x34, 0x12});             // 0x1234
    put(18, {0x07, 0x80});             // 0x8007
    put(20, {3, 'H', 'u', 'b'});
    // The byte at 51 is the length, 6 for Z, 0x81, r, i, c, h, and the characters start at 52.
    put(51, {6, 'Z', 0x81, 'r', 'i', 'c', 'h'});
    put(89, {0xFE});
    put(90, {0xFF, 0xFF});             // 65535
    // Low byte first: 0x10 in the third place counts 16 * 65536 = 1,048,576.
    put(92, {0x00, 0x00, 0x10, 0x00}); // 1,048,576
    put(96, {0xFF, 0xFF, 0xFF, 0xFF}); // -1
    put(100, {0x39, 0x30});            // 12345
    return record;
}

THistoryRecord WithMoment(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
                          std::uint16_t minute, std::uint16_t second)
{
    THistoryRecord record;
    const std::uint16_t fields[] = {year, month, day, hour, minute, second};
    // Word i lies at offset 2 * i, so the array must keep the order year to second; the second, i
    // = 5, lands at 10.
    for (std::size_t i = 0; i < 6; ++i)
        WriteU16(&record.Bytes[2 * i], fields[i]);
    return record;
}

} // namespace

TEST(HistoryRecord, ReadsEveryFieldAtItsPosition)
{
    const THistoryRecord r = HandMadeRecord();
    EXPECT_EQ(r.Year(), 2024);
    EXPECT_EQ(r.Month(), 12);
    EXPECT_EQ(r.Day(), 31);
    EXPECT_EQ(r.Hour(), 23);
    EXPECT_EQ(r.Minute(), 59);
    EXPECT_EQ(r.Second(), 58);
    EXPECT_EQ(r.Zone(), 65535);
    EXPECT_EQ(r.Net(), 280);
    EXPECT_EQ(r.Node(), 0x1234);
    EXPECT_EQ(r.Point(), 0x8007);
    EXPECT_EQ(r.SystemName(), "Hub");
    EXPECT_EQ(r.Location(), "Z\x81rich");
    EXPECT_EQ(r.Task(), 254);
    EXPECT_EQ(r.OnlineSeconds(), 65535);
    EXPECT_EQ(r.BytesReceived(), 1048576);
    EXPECT_EQ(r.BytesSent(), -1);
    EXPECT_EQ(r.Cost(), 12345);
}

TEST(HistoryRecord, LengthBytesBeyondTheFieldAreCutToItsRoom)
{
    THistoryRecord r;
    // The name field is 31 bytes, one for the length and 30 for text; the location is 38 bytes,
    // one and 37. Filling them whole makes a cut in the wrong place show up as a wrong count.
    std::memset(&r.Bytes[20], 'S', 31);
    std::memset(&r.Bytes[51], 'L', 38);
    r.Bytes[20] = 255;
    r.Bytes[51] = 38; // one more than the room: would take the task byte
    r.Bytes[89] = '!';
    EXPECT_EQ(r.SystemName(), std::string(30, 'S'));
    EXPECT_EQ(r.Location(), std::string(37, 'L'));

    // The exact room is a valid length and must lose no character.
    r.Bytes[20] = 30;
    r.Bytes[51] = 37;
    EXPECT_EQ(r.SystemName(), std::string(30, 'S'));
    EXPECT_EQ(r.Location(), std::string(37, 'L'));
}

TEST(HistoryRecord, EndTimeOnlyForAMomentOfTheCalendarAndTheClock)
{
    struct Case {
        std::uint16_t Year, Month, Day, Hour, Minute, Second;
        bool Valid;
    };
    // Leap years follow the Gregorian rule: 2000 divides by 400 and has a 29 February, 1900
    // divides by 100 only and has none. Years run from 1 to 9999, and a second of 60 is refused.
    const Case cases[] = {
        {2024, 12, 31, 23, 59, 59, true},
        {2024, 1, 1, 0, 0, 0, true},
        {2024, 2, 29, 12, 0, 0, true},
        {2000, 2, 29, 12, 0, 0, true},
        {1, 1, 1, 0, 0, 0, true},
        {9999, 12, 31, 0, 0, 0, true},
        {2023, 2, 29, 12, 0, 0, false},
        {1900, 2, 29, 12, 0, 0, false},
        {2024, 4, 31, 12, 0, 0, false},
        {2024, 0, 10, 12, 0, 0, false},
        {2024, 13, 10, 12, 0, 0, false},
        {2024, 65535, 10, 12, 0, 0, false},
        {2024, 5, 0, 12, 0, 0, false},
        {2024, 5, 32, 12, 0, 0, false},
        {2024, 5, 65535, 12, 0, 0, false},
        {0, 5, 10, 12, 0, 0, false},
        {10000, 5, 10, 12, 0, 0, false},
        {65535, 5, 10, 12, 0, 0, false},
        {2024, 5, 10, 24, 0, 0, false},
        {2024, 5, 10, 12, 60, 0, false},
        {2024, 5, 10, 12, 0, 60, false},
        {0, 0, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        const auto end = WithMoment(c.Year, c.Month, c.Day, c.Hour, c.Minute, c.Second).EndTime();
        ASSERT_EQ(end.has_value(), c.Valid) << c.Year << '-' << c.Month << '-' << c.Day << ' ' << c.Hour << ':'
                                            << c.Minute << ':' << c.Second;
        // The result may be empty, and only a present moment can be dereferenced.
        if (end) {
            EXPECT_EQ(*end, (TDateTime{c.Year, c.Month, c.Day, c.Hour, c.Minute, c.Second}));
        }
    }
}

TEST(HistoryRecord, SettersPutEveryFieldWhereTheMailerDoes)
{
    THistoryRecord r;
    r.SetEndTime({2024, 12, 31, 23, 59, 58});
    r.SetAddress(65535, 280, 0x1234, 0x8007);
    r.SetSystemName("Hub");
    r.SetLocation("Z\x81rich");
    r.SetTask(254);
    r.SetOnlineSeconds(65535);
    r.SetBytesReceived(1048576);
    r.SetBytesSent(-1);
    r.SetCost(12345);
    // Comparing the whole array also proves that no setter wrote into the gaps between the fields.
    EXPECT_EQ(r.Bytes, HandMadeRecord().Bytes);
}

TEST(HistoryRecord, TextSettersKeepToTheirFields)
{
    THistoryRecord r;
    // The fields are filled from the back to the front, so that an overlong text running out of
    // its field would damage a neighbour that is already set: the location the task, the name the
    // length byte of the location.
    r.SetTask(9);
    r.SetLocation(std::string(50, 'L'));
    r.SetSystemName(std::string(40, 'S'));
    EXPECT_EQ(r.SystemName(), std::string(30, 'S'));
    EXPECT_EQ(r.Location(), std::string(37, 'L'));
    EXPECT_EQ(r.Task(), 9);

    r.SetSystemName("Hub");
    EXPECT_EQ(r.SystemName(), "Hub");
    // Offset 4 of the field is the first byte after the length and "Hub"; it held an S from the
    // long name.
    EXPECT_EQ(r.Bytes[HistoryField::SystemName + 4], 0) << "the rest of a shorter text is cleared";
}

TEST(HistoryRecord, HeaderHoldsOnlyTheMomentAndTheTask)
{
    const THistoryRecord header = THistoryRecord::Header({2024, 1, 2, 3, 4, 5}, 7);
    EXPECT_EQ(header.EndTime(), (TDateTime{2024, 1, 2, 3, 4, 5}));
    EXPECT_EQ(header.Task(), 7);
    THistoryRecord bare = header;
    // Once the moment and the task are back at their defaults, nothing may differ from a fresh
    // record.
    bare.SetEndTime({});
    bare.SetTask(0);
    EXPECT_EQ(bare.Bytes, THistoryRecord{}.Bytes);
}
