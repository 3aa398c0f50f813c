/*
 * Checks the text side of the terminal display: how arguments become options and folders, how
 * values are written as JSON, and how the header line, the columns and the history table fit a
 * given width. Most tests are plain calls with expected strings. The folder and history tests
 * write real files into a temporary folder first, because the code under test reads them from
 * disk.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HistoryView.h"
#include "RowTexts.h"
#include "TopJson.h"
#include "TopOptions.h"
#include "support/FixedDateTimeFormatter.h"
#include "support/HistoryFileWriter.h"
#include "support/TempDir.h"

TEST(TopOptions, ArgumentsAndTheirFaults)
{
    struct TCase {
        std::vector<std::string> Args;
        std::string Error;
    };
    // An empty Error means that the arguments are accepted. An option without its value and one
    // with an empty value give the same message, and a bare path is refused like an unknown
    // option.
    const std::vector<TCase> cases{
        {{"--folder", "/srv/mailer", "--all", "--once"}, ""},
        {{"--follow", "--json"}, ""},
        {{"/I/etc/velmo"}, ""},
        {{"--folder"}, "--folder needs a folder"},
        {{"--folder", ""}, "--folder needs a folder"},
        {{"--once", "--follow"}, "--once and --follow exclude each other"},
        {{"--onse"}, "unknown option '--onse'"},
        {{"/srv/mailer"}, "unknown option '/srv/mailer'"},
    };
    for (const TCase& c : cases) {
        // front() needs at least one argument in each row, so a case with an empty list cannot be
        // added here.
        SCOPED_TRACE(c.Args.front());
        EXPECT_EQ(ParseTopOptions(c.Args).Error, c.Error);
    }
    // The settings folder may follow -i as well as /I without a space, and a missing final slash
    // is added: "-ic:/cfg" gives "c:/cfg/". Folder keeps the text as typed, its slash only comes
    // in ResolveFolders.
    const TTopOptions options = ParseTopOptions({"--folder", "/srv/mailer", "--all", "-ic:/cfg"}).Options;
    EXPECT_EQ(options.Folder, "/srv/mailer");
    EXPECT_EQ(options.IniFolder, "c:/cfg/");
    EXPECT_TRUE(options.All);
    EXPECT_FALSE(options.ForScripts());
}

TEST(TopOptions, FoldersComeFromTheFolderOptionOrFromTheSettingsFile)
{
    TTempDir dir;
    WriteText(dir.Path() / "TBVELMO.INI", "[Directories]\nDatabase=/srv/db\nHistory=/srv/his\n");
    EXPECT_EQ(ResolveFolders(ParseTopOptions({"/I" + dir.Folder()}).Options, "/opt/tb/").Database, "/srv/db/");
    EXPECT_EQ(ResolveFolders(ParseTopOptions({"/I" + dir.Folder()}).Options, "/opt/tb/").History, "/srv/his/");

    // --folder wins over the settings file and serves for both folders, so neither /srv/db nor the
    // fallback /x/ shows up.
    const TTopFolders given = ResolveFolders(ParseTopOptions({"--folder", "/m", "/I" + dir.Folder()}).Options, "/x/");
    EXPECT_EQ(given.Database, "/m/");
    EXPECT_EQ(given.History, "/m/");

    // Without a settings file in the named folder, both folders fall back to the second argument
    // of ResolveFolders.
    TTempDir empty;
    const TTopFolders defaults = ResolveFolders(ParseTopOptions({"/I" + empty.Folder()}).Options, "/opt/tb/");
    EXPECT_EQ(defaults.Database, "/opt/tb/");
    EXPECT_EQ(defaults.History, "/opt/tb/");
}

TEST(TopJson, StringsAreEscaped)
{
    EXPECT_EQ(JsonString("plain"), "\"plain\"");
    EXPECT_EQ(JsonString("a \"b\" \\ c"), "\"a \\\"b\\\" \\\\ c\"");
    EXPECT_EQ(JsonString("tab\there\n\x01"), "\"tab\\u0009here\\u000a\\u0001\"");
    // Bytes above 0x7f pass through unchanged, so UTF-8 text stays UTF-8.
    EXPECT_EQ(JsonString("\xc3\xbc"), "\"\xc3\xbc\"");
    EXPECT_EQ(JsonTime({2026, 1, 2, 3, 4, 5}), "2026-01-02T03:04:05");
}

TEST(HeaderLine, FillsTheWidthWithTheIndicatorsInTheirPlaces)
{
    TIndicatorFlags flags;
    flags.Raise(stFaxWaiting);
    const std::string line = HeaderLine(100, "/srv/mailer/ACTMONDB.TB", "10:15:03", flags, {2, 1, 3});
    EXPECT_EQ(TextWidth(line), 100u);
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // line is covered by the width check alone. Indicators that are not raised leave their places
    // blank, which explains the gaps around "Fax".
    EXPECT_EQ(line.rfind("/srv/mailer/ACTMONDB.TB  10:15:03       Fax         2 waiting  1 in session  3 busy", 0), 0u)
        << line;

    // At 80 columns the file gives way: its end stays, after a mark.
    const std::string cut = HeaderLine(80, "/srv/mailer/ACTMONDB.TB", "10:15:03", {}, {});
    EXPECT_EQ(TextWidth(cut), 80u);
    // The path shrinks from 23 to 20 characters: "/srv" goes and "<" takes one place.
    EXPECT_EQ(cut.rfind("</mailer/ACTMONDB.TB  10:15:03", 0), 0u) << cut;
}

TEST(ScreenColumns, UseTheWholeWidthAndAddColumnsOnWiderScreens)
{
    for (const std::size_t width : {80u, 100u, 120u, 160u}) {
        SCOPED_TRACE(width);
        std::size_t used = 0;
        for (const TColumnWidth& column : ScreenColumns(width))
            used += column.Width + 1;
        // Each column is counted with one separator after it, but the last has none, hence the 1
        // taken off.
        EXPECT_EQ(used - 1, width);
    }
    const auto has = [](std::size_t width, TRowColumn wanted) {
        for (const TColumnWidth& column : ScreenColumns(width))
            if (column.Column == wanted)
                return true;
        return false;
    };
    // Sent is absent at 80 and present at 100, Program absent at 120 and present at 140; the exact
    // widths in between where they appear are left open.
    EXPECT_FALSE(has(80, TRowColumn::Sent));
    EXPECT_TRUE(has(100, TRowColumn::Sent));
    EXPECT_FALSE(has(120, TRowColumn::Program));
    EXPECT_TRUE(has(140, TRowColumn::Program));
}

TEST(FitText, CountsCharactersNotBytes)
{
    // Six characters in seven bytes get two spaces to reach 8. The escape \xbc ends before "l"
    // because that is no hex digit; a letter from a to f there would be read as part of it.
    EXPECT_EQ(FitText("M\xc3\xbcller", 8), "M\xc3\xbcller  ");
    EXPECT_EQ(FitText("M\xc3\xbcller", 2), "M\xc3\xbc");
}

TEST(HistoryView, ShowsTheNewestEntriesOfEitherFileInTheGridsColumns)
{
    TTempDir dir;
    THistoryEntry in;
    in.SystemName = "Hub";
    in.BytesSent = 2048;
    THistoryEntry out = in;
    out.SystemName = "Far Away BBS";
    out.Task = 12;
    // Two entries go to one file and one to the other, so the row count alone tells which file was
    // read.
    WriteHistoryFile(dir.Path() / "INBOUND.HIS", THistoryEntry{}, {in, in});
    WriteHistoryFile(dir.Path() / "OUTBOUND.HIS", THistoryEntry{}, {out});
    TFixedDateTimeFormatter formatter;
    THistoryView view(dir.Folder(), formatter);

    view.Look();
    EXPECT_EQ(view.Caption(), "[Inbound] Mail History * " + dir.Folder() + "INBOUND.HIS");
    EXPECT_EQ(view.Heading(), "History file created/packed on 2024-05-06 at 07:08 by task 1");
    ASSERT_EQ(view.Rows().size(), 2u);
    const auto lines = HistoryLines(view.Rows());
    EXPECT_EQ(lines[0], "End                 Task System Address Online Sent Rcvd Cost Location");
    // 2048 bytes show as 2 Kb. Address, online time and location were not set above, they are the
    // defaults of THistoryEntry.
    EXPECT_EQ(lines[1], "2024-05-06 at 07:08    1 Hub    2:280/1   1:05 2 Kb         0 Zurich");

    view.SwitchDirection();
    view.Look();
    EXPECT_EQ(view.Caption(), "[Outbound] Mail History * " + dir.Folder() + "OUTBOUND.HIS");
    ASSERT_EQ(view.Rows().size(), 1u);
    // The task number is padded on the left to three characters, so 12 becomes " 12".
    EXPECT_EQ(view.Rows()[0][HistoryColumn::Task], " 12");
}
