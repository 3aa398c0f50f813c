/*
 * Tests creating, overwriting and checking the simulator's three files. CreateSimFiles writes a
 * database without activity and two history files that hold only a header, and CheckSimFiles
 * decides whether such a set is still whole. The results are compared with a database from
 * WriteEmptyDatabase and read through TActivityDB and ReadHistoryFile. Several tests first occupy
 * or spoil a file and then expect a refusal, in most of them one that names the file.
 */
#include "SimFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "activity/ActivityDB.h"
#include "history/HistoryReader.h"
#include "support/FixedDateTimeFormatter.h"
#include "support/TempDir.h"

namespace {

// Fixed, because the headings below are compared with this date and hour.
const TDateTime Created{2024, 6, 3, 8, 0, 0};

class SimFilesTest : public ::testing::Test {
protected:
    TSimResult Create(bool overwrite) const { return CreateSimFiles(Folder, overwrite, Created, 3); }

    TTempDir Dir;
    // Initialized from Dir, which must therefore stay declared before it.
    TSimFolder Folder{Dir.Folder()};
};

std::vector<std::uint8_t> StandardDatabase()
{
    // The expected bytes are made in a folder of their own, so the folder under test is left as it
    // is.
    TTempDir dir;
    WriteEmptyDatabase(dir.Path() / "db", ActivityFileSize);
    return ReadBytes(dir.Path() / "db");
}

} // namespace

TEST_F(SimFilesTest, CreatesADatabaseWhereNoTaskHasRunAndTwoHeaders)
{
    ASSERT_TRUE(Create(false).Ok());
    EXPECT_EQ(ReadBytes(Folder.Database()), StandardDatabase());

    TActivityDB db;
    ASSERT_TRUE(db.Open(Folder.Path()));
    ASSERT_TRUE(db.RefreshIndex());
    TActivityRecord record;
    // The lowest task, one in the middle and the highest, 255 being the largest number a byte can
    // hold.
    for (std::uint16_t task : {0, 128, 255}) {
        const TFetchResult fetched = db.Fetch(task, record);
        ASSERT_TRUE(fetched.Ok);
        // No change and a status of 0 are how a task that has never run looks to the reader.
        EXPECT_FALSE(fetched.Changed);
        EXPECT_EQ(fetched.Status, 0u);
    }

    THistoryBuffer buffer;
    for (const THistoryDirection direction : {THistoryDirection::Inbound, THistoryDirection::Outbound}) {
        const std::string name = Folder.History(direction);
        // One record is the header alone, so the reader finds a heading but no rows.
        EXPECT_EQ(std::filesystem::file_size(name), HistoryRecordSize);
        const THistoryLook look = ReadHistoryFile(name, std::nullopt, buffer, TFixedDateTimeFormatter());
        ASSERT_EQ(look.Outcome, THistoryOutcome::Read) << name;
        EXPECT_EQ(look.Heading, "History file created/packed on 2024-06-03 at 08:00 by task 3");
        EXPECT_TRUE(look.Rows.empty());
    }
}

TEST_F(SimFilesTest, AnyExistingFileRefusesTheCreationWithoutOverwrite)
{
    // Each of the three files takes its turn as the only one present, in a new folder.
    for (std::size_t existing = 0; existing < 3; ++existing) {
        TTempDir dir;
        const TSimFolder folder(dir.Folder());
        const std::vector<std::string> names{folder.Database(), folder.History(THistoryDirection::Inbound),
                                             folder.History(THistoryDirection::Outbound)};
        WriteText(names[existing], "precious");

        const TSimResult result = CreateSimFiles(folder, false, Created, 3);
        EXPECT_FALSE(result.Ok());
        EXPECT_NE(result.Error.find(names[existing]), std::string::npos) << result.Error;
        EXPECT_EQ(ReadText(names[existing]), "precious");
        // The last turn tells the most: if each file were checked just before it is written, the
        // database and the inbound history would already stand beside the outbound one.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
            << "nothing else is created";
    }
}

TEST_F(SimFilesTest, OverwriteReplacesTheFilesInPlace)
{
    // Longer than the new content, so the old tail must be cut off.
    WriteBytes(Folder.Database(), std::vector<std::uint8_t>(ActivityFileSize + 500, 0xEE));
    WriteText(Folder.History(THistoryDirection::Outbound), std::string(5000, 'x'));
    // Opened before the overwrite to prove that the file is rewritten and not replaced. A new file
    // under the same name would leave this descriptor on the old bytes, all of them 0xEE.
    const int held = ::open(Folder.Database().c_str(), O_RDONLY);
    ASSERT_GE(held, 0);

    ASSERT_TRUE(Create(true).Ok());
    EXPECT_EQ(ReadBytes(Folder.Database()), StandardDatabase());
    EXPECT_EQ(std::filesystem::file_size(Folder.History(THistoryDirection::Outbound)), HistoryRecordSize);

    // A monitor that holds the database open goes on reading the new one.
    TActivityHeader header;
    EXPECT_EQ(::pread(held, header.Bytes.data(), header.Bytes.size(), 0), static_cast<ssize_t>(ActivityHeaderSize));
    EXPECT_TRUE(header.IsStandard());
    ::close(held);
}

TEST_F(SimFilesTest, OverwriteDoesNotFollowALinkOutOfTheFolder)
{
    TTempDir elsewhere;
    const auto outside = elsewhere.Path() / "victim";
    WriteText(outside, "precious");
    // The link takes the database's name, so simply opening that name for writing would change the
    // outside file.
    std::filesystem::create_symlink(outside, Folder.Database());

    EXPECT_FALSE(Create(true).Ok());
    EXPECT_EQ(ReadText(outside), "precious");
}

TEST_F(SimFilesTest, CheckAcceptsOnlyAStandardDatabaseAndWholeHistoryRecords)
{
    struct Case {
        const char* What;
        // Damages a freshly created set of files in one respect, or leaves it alone.
        std::function<void(const TSimFolder&)> Spoil;
        // The file name that the error must contain, or null when the check has to pass.
        const char* Reported;
    };
    const Case cases[] = {
        {"as created", [](const TSimFolder&) {}, nullptr},
        {"database missing", [](const TSimFolder& f) { std::filesystem::remove(f.Database()); }, "ACTMONDB.TB"},
        {"signature byte",
         [](const TSimFolder& f) {
             auto bytes = ReadBytes(f.Database());
             // Flipping one bit makes the byte differ whatever its value was.
             bytes[HeaderField::Signature + 3] ^= 0x20;
             WriteBytes(f.Database(), bytes);
         },
         "ACTMONDB.TB"},
        {"index count 512",
         [](const TSimFolder& f) {
             auto bytes = ReadBytes(f.Database());
             // The file keeps its size here, so the check has to look at the field in the header.
             WriteU32(&bytes[HeaderField::IndexCount], 512);
             WriteBytes(f.Database(), bytes);
         },
         "ACTMONDB.TB"},
        {"header cut short", [](const TSimFolder& f) { std::filesystem::resize_file(f.Database(), 1000); },
         "ACTMONDB.TB"},
        {"inbound missing",
         [](const TSimFolder& f) { std::filesystem::remove(f.History(THistoryDirection::Inbound)); }, "INBOUND.HIS"},
        {"outbound half a record",
         [](const TSimFolder& f) { std::filesystem::resize_file(f.History(THistoryDirection::Outbound), 205); },
         "OUTBOUND.HIS"},
        {"inbound empty",
         [](const TSimFolder& f) { std::filesystem::resize_file(f.History(THistoryDirection::Inbound), 0); },
         "INBOUND.HIS"},
    };
    for (const Case& c : cases) {
        TTempDir dir;
        const TSimFolder folder(dir.Folder());
        // Created anew for each case, so that the damage of one case cannot hide that of the next.
        ASSERT_TRUE(CreateSimFiles(folder, false, Created, 1).Ok());
        c.Spoil(folder);
        const TSimResult result = CheckSimFiles(folder);
        // The case without a reported name must pass, which shows that the others fail because of
        // their damage and not from the start.
        EXPECT_EQ(result.Ok(), c.Reported == nullptr) << c.What << ": " << result.Error;
        if (c.Reported) {
            EXPECT_NE(result.Error.find(c.Reported), std::string::npos) << c.What << ": " << result.Error;
        }
    }
}

TEST(SimFolder, NamesStayInsideTheFolderWithOrWithoutATrailingSeparator)
{
    // Both forms of the folder must give exactly one separator before the file name.
    EXPECT_EQ(TSimFolder("/data/mailer").Database(), "/data/mailer/ACTMONDB.TB");
    EXPECT_EQ(TSimFolder("/data/mailer/").History(THistoryDirection::Outbound), "/data/mailer/OUTBOUND.HIS");
}
