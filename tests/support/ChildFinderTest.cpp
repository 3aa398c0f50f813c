#include <gtest/gtest.h>

#include "support/RunProcess.h"

// A renamed control fails its one test with the missing name, where it was asked for; the
// test program goes on with the next test instead of crashing.
TEST(ChildFinder, MissingChildFailsTheTestNamingIt)
{
    const TProcessResult r = RunProcess(CHILD_FINDER_PROBE_PATH, {}, {"QT_QPA_PLATFORM=offscreen"});
    EXPECT_EQ(r.ExitCode, 1) << r.Output << r.Errors;
    EXPECT_NE(r.Output.find("FAIL!  : TChildFinderProbe::missingChildFailsThisTest() no child named Missing"),
              std::string::npos)
        << r.Output;
    EXPECT_NE(r.Output.find("ChildFinderProbe.cpp(16)"), std::string::npos) << r.Output;
    EXPECT_NE(r.Output.find("PASS   : TChildFinderProbe::laterTestsStillRun()"), std::string::npos) << r.Output;
    EXPECT_NE(r.Output.find("Totals: 3 passed, 1 failed"), std::string::npos) << r.Output;
}
