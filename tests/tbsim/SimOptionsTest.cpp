/*
 * Tests how the simulator's command line becomes a TSimOptions and how faulty input is refused.
 * ReadSimOptions takes the arguments without the program's name, fills the caller's options and
 * returns a result that carries the error line. ParseTaskList reads a task list on its own and
 * returns an empty optional for a faulty text. The refusals and the task lists are tables of
 * cases, so a new rule there needs just another row.
 */
#include "SimOptions.h"

#include <gtest/gtest.h>

TEST(SimOptions, ReadsEveryOptionInEitherForm)
{
    // Read into several times below, which shows that values from an earlier command line do not
    // stay behind.
    TSimOptions o;
    // A value may follow a space or an equals sign, and both forms occur here. --overwrite needs
    // --create beside it, and --steps comes without --duration, as those two exclude each other.
    ASSERT_TRUE(ReadSimOptions({"--folder", "/m", "--create", "--overwrite", "--tasks=0,3,7", "--rate", "0.5",
                                "--seed=4294967295", "--steps", "12", "--step", "--in-turn", "--busy", "--history-day"},
                               o)
                    .Ok());
    EXPECT_EQ(o.Folder, "/m");
    EXPECT_TRUE(o.Create);
    EXPECT_TRUE(o.Overwrite);
    EXPECT_EQ(o.Tasks, (std::vector<std::uint8_t>{0, 3, 7}));
    EXPECT_EQ(o.Rate, 0.5);
    // The largest seed that fits into 32 bits must come through unchanged.
    EXPECT_EQ(o.Seed, 4294967295u);
    EXPECT_EQ(o.Steps, 12u);
    EXPECT_FALSE(o.Duration);
    EXPECT_TRUE(o.StepByStep);
    EXPECT_TRUE(o.InTurn);
    EXPECT_TRUE(o.Busy);
    EXPECT_TRUE(o.HistoryDay);

    // Options left out go back to their defaults: tasks 1 to 4, a rate of 2 steps per second and
    // no seed.
    ASSERT_TRUE(ReadSimOptions({"--folder=/m", "--duration", "2.5"}, o).Ok());
    EXPECT_EQ(o.Tasks, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(o.Rate, 2.0);
    EXPECT_FALSE(o.Seed);
    EXPECT_EQ(o.Duration, 2.5);
    EXPECT_FALSE(o.Create);
    EXPECT_FALSE(o.InTurn);
    EXPECT_FALSE(o.Busy);
    EXPECT_FALSE(o.HistoryDay);

    EXPECT_TRUE(ReadSimOptions({"--help"}, o).Ok()) << "help needs no folder";
    EXPECT_TRUE(o.Help);
    EXPECT_TRUE(ReadSimOptions({"--version"}, o).Ok()) << "nor does the version";
    EXPECT_TRUE(o.Version);
    EXPECT_FALSE(ReadSimOptions({"--version=1"}, o).Ok());
}

TEST(SimOptions, RefusesFaultyCommandLinesWithAClearLine)
{
    struct Case {
        std::vector<std::string> Args;
        // Compared as a whole, so a change of wording has to be made here too.
        std::string Error;
    };
    const Case cases[] = {
        {{}, "--folder is missing"},
        {{"--create"}, "--folder is missing"},
        {{"--folder"}, "--folder needs a value"},
        {{"--folder", "/m", "--bogus"}, "unknown option '--bogus'"},
        {{"--folder", "/m", "extra"}, "unknown option 'extra'"},
        {{"--folder", "/m", "--create=yes"}, "--create takes no value"},
        {{"--folder", "/m", "--overwrite"}, "--overwrite only goes with --create"},
        {{"--folder", "/m", "--steps", "5", "--duration", "5"}, "--duration and --steps exclude each other"},
        {{"--folder", "/m", "--rate", "0"}, "--rate: '0' is not a number of steps per second above 0 and up to 1000"},
        {{"--folder", "/m", "--rate", "1001"},
         "--rate: '1001' is not a number of steps per second above 0 and up to 1000"},
        {{"--folder", "/m", "--rate", "fast"},
         "--rate: 'fast' is not a number of steps per second above 0 and up to 1000"},
        {{"--folder", "/m", "--rate", "nan"},
         "--rate: 'nan' is not a number of steps per second above 0 and up to 1000"},
        {{"--folder", "/m", "--seed", "-1"}, "--seed: '-1' is not a seed 0-4294967295"},
        {{"--folder", "/m", "--seed", "4294967296"}, "--seed: '4294967296' is not a seed 0-4294967295"},
        {{"--folder", "/m", "--steps", "5x"}, "--steps: '5x' is not a number of steps"},
        {{"--folder", "/m", "--duration", "-3"}, "--duration: '-3' is not a number of seconds above 0"},
        {{"--folder", "/m", "--tasks", "1-256"},
         "--tasks: '1-256' is not a list of task numbers 0-255 such as 1-4 or 0,3,7"},
        {{"--folder="}, "--folder: '' is not a folder"},
    };
    for (const Case& c : cases) {
        TSimOptions o;
        EXPECT_EQ(ReadSimOptions(c.Args, o).Error, c.Error) << c.Error;
    }
}

TEST(SimOptions, TaskListsTakeRangesAndCommas)
{
    struct Case {
        const char* Text;
        // Empty when the text must be refused as a whole, even if a part of it reads well, as in
        // "1,".
        std::optional<std::vector<std::uint8_t>> Tasks;
    };
    // The tasks come out sorted and without duplicates: "9,0-2,1" names task 1 twice and gives 0,
    // 1, 2, 9.
    const Case cases[] = {
        {"1-4", std::vector<std::uint8_t>{1, 2, 3, 4}},
        {"0,3,7", std::vector<std::uint8_t>{0, 3, 7}},
        {"9,0-2,1", std::vector<std::uint8_t>{0, 1, 2, 9}},
        {"255", std::vector<std::uint8_t>{255}},
        {"254-255", std::vector<std::uint8_t>{254, 255}},
        {"", std::nullopt},
        {"1,", std::nullopt},
        {",1", std::nullopt},
        {"4-1", std::nullopt},
        {"1-", std::nullopt},
        {"-1", std::nullopt},
        {"256", std::nullopt},
        {"1--2", std::nullopt},
        {"a", std::nullopt},
        {" 1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseTaskList(c.Text), c.Tasks) << '"' << c.Text << '"';
    // The full range ends at the largest byte value, where a byte-sized loop counter would wrap to
    // 0 instead of stopping.
    EXPECT_EQ(ParseTaskList("0-255")->size(), 256u);
}
