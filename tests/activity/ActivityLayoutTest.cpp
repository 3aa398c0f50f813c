/*
 * Pins the byte layout of the activity database's header and records and the limits of the text
 * fields. Values go in through setters or raw writes to Bytes and come back out the other way, so
 * a setter and getter that are wrong in the same manner cannot hide each other. The record test
 * uses literal offsets, because a shifted RecordField constant would otherwise move the
 * expectation along with it.
 */
#include "activity/ActivityLayout.h"

#include <gtest/gtest.h>

TEST(ActivityLayout, StandardHeaderBytes)
{
    const TActivityHeader header = TActivityHeader::Standard();
    const std::string signature(reinterpret_cast<const char*>(header.Bytes.data()), 39);
    // The text with CR, LF and 0x1A is 38 bytes long; the explicit zero makes 39, so the magic
    // starts at byte 39.
    EXPECT_EQ(signature, std::string("Tollbrook Activity Monitor Database\r\n\x1a", 38) + '\0');
    const std::uint8_t magic[] = {0x6A, 0x5A, 0x4A, 0x3A};
    EXPECT_TRUE(std::equal(std::begin(magic), std::end(magic), &header.Bytes[39]));
    EXPECT_EQ(header.SlotCount(), 256u);
    EXPECT_EQ(header.IndexEntrySize(), 8u);
    EXPECT_EQ(header.IndexCount(), 256u);
    EXPECT_EQ(header.RecordSize(), 1024u);
    EXPECT_TRUE(header.IsStandard());
}

TEST(ActivityLayout, HeaderCheckRefusesEachField)
{
    for (std::size_t at : {std::size_t{0}, std::size_t{38}, HeaderField::Magic, HeaderField::SlotCount,
                           HeaderField::IndexEntrySize, HeaderField::IndexCount, HeaderField::RecordSize}) {
        TActivityHeader header = TActivityHeader::Standard();
        // Flipping one bit is enough: a slot count of 256 becomes 257. Bytes 0 and 38 are the two
        // ends of the signature, its closing zero included.
        header.Bytes[at] ^= 0x01;
        EXPECT_FALSE(header.IsStandard()) << "byte " << at;
    }
    TActivityHeader reservedChanged = TActivityHeader::Standard();
    // Reserved bytes take no part in the check, so a header that differs only there is still
    // standard.
    reservedChanged.Bytes[HeaderField::Reserved] = 0xFF;
    EXPECT_TRUE(reservedChanged.IsStandard());
}

TEST(ActivityLayout, RecordFieldsAreLittleEndianAtTheirOffsets)
{
    TActivityRecord record;
    record.SetFingerprint(ActivityFingerprint);
    record.SetState(0x80000001);
    record.SetActivityCode(1004);
    record.SetSessionFlags(sessEMSI | sessOutbound);
    // In two's complement -2 is 0xFFFFFFFE, which puts 0xFE in the lowest byte and 0xFF in the
    // highest.
    record.SetBytesReceived(-2);
    record.SetRemoteSystem("Far Point");
    record.SetRemoteAddress("2:280/1");
    record.SetProgramName("Prog 1.0");

    const auto& b = record.Bytes;
    EXPECT_EQ((std::vector<int>{b[0], b[1], b[2], b[3]}), (std::vector<int>{0x6C, 0x5C, 0x4C, 0x3C}));
    EXPECT_EQ((std::vector<int>{b[16], b[19]}), (std::vector<int>{0x01, 0x80}));
    EXPECT_EQ(b[20] | (b[21] << 8), 1004);
    EXPECT_EQ(b[287], 0x20);
    EXPECT_EQ((std::vector<int>{b[304], b[307]}), (std::vector<int>{0xFE, 0xFF}));
    // This text carries its length in the byte before it, whereas the program name at 1004 ends
    // with a zero.
    EXPECT_EQ(b[308], 9);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[309]), 9), "Far Point");
    EXPECT_EQ(b[414], 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[1004]), 9), std::string("Prog 1.0") + '\0');

    EXPECT_EQ(record.BytesReceived(), -2);
    EXPECT_EQ(record.RemoteSystem(), "Far Point");
    EXPECT_EQ(record.SessionFlags(), sessEMSI | sessOutbound);
}

TEST(ActivityLayout, FingerprintInOtherByteOrderIsAnotherValue)
{
    TActivityRecord record;
    record.Bytes[0] = 0x3C;
    record.Bytes[1] = 0x4C;
    record.Bytes[2] = 0x5C;
    record.Bytes[3] = 0x6C;
    EXPECT_NE(record.Fingerprint(), ActivityFingerprint);
}

TEST(ActivityLayout, TextFieldsCutToTheirRoom)
{
    TActivityRecord record;
    record.Bytes[RecordField::RemoteExtra] = 200; // a length byte larger than the field
    EXPECT_EQ(record.RemoteExtra().size(), RecordField::RemoteExtraRoom);

    // Of 23 characters 19 are kept, since the last of the 20 bytes, 1023, must hold the zero.
    record.SetProgramName("12345678901234567890123");
    EXPECT_EQ(record.ProgramName(), "1234567890123456789");
    EXPECT_EQ(record.Bytes[1023], 0);

    // With no zero in the field, reading has to stop after its 20 bytes, the end of the record.
    for (std::size_t i = 0; i < 20; ++i)
        record.Bytes[RecordField::ProgramName + i] = 'A';
    EXPECT_EQ(record.ProgramName(), std::string(20, 'A'));
}
