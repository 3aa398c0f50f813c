/*
 * Runs the built velmo program as a separate process and checks its answers to --version and
 * --help by exit code, output and error text. Its home and runtime folders point to a temporary
 * folder, so a file or socket left there by a run would show.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/RunProcess.h"
#include "support/TempDir.h"

namespace {

// No display and no platform chosen: a run that started Qt would fail here.
TProcessResult Velmo(const std::vector<std::string>& args, const TTempDir& runtime)
{
    return RunProcess(VELMO_PATH, args, {"LANG=C.UTF-8", "HOME=" + runtime.Folder(), "XDG_RUNTIME_DIR=" + runtime.Folder()});
}

bool IsEmpty(const TTempDir& folder)
{
    return std::filesystem::is_empty(folder.Path());
}

} // namespace

TEST(VelmoCommandLine, VersionAndHelpAnswerWithoutADisplayOrTheSingleCopySocket)
{
    struct Case {
        std::vector<std::string> Args;
        std::string OutputStart;
    };
    // When both switches are given, the first one is answered. The settings switch may stand
    // before them and begin with / or -.
    const Case cases[] = {
        {{"--version"}, "velmo " VELMO_VERSION "\n"},
        {{"/I/nowhere/", "--version", "--help"}, "velmo " VELMO_VERSION "\n"},
        {{"--help"}, "usage: velmo [/I<folder>]\n"},
        {{"-I/nowhere/", "--help", "--version"}, "usage: velmo [/I<folder>]\n"},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps one run's leftovers from failing the next.
        const TTempDir runtime;
        const TProcessResult r = Velmo(c.Args, runtime);
        EXPECT_EQ(r.ExitCode, 0) << c.Args.front() << r.Errors;
        EXPECT_TRUE(r.Output.starts_with(c.OutputStart)) << r.Output;
        EXPECT_EQ(r.Errors, "");
        EXPECT_TRUE(IsEmpty(runtime)) << "no socket and no settings are made";
    }
}

TEST(VelmoCommandLine, HelpTellsTheSettingsSwitchAndWhereTheSettingsLive)
{
    const TTempDir runtime;
    const std::string help = Velmo({"--help"}, runtime).Output;
    // The variable's name must appear as written, not replaced by its value.
    for (const char* part : {"/I<folder>", "TBVELMO.INI", "$XDG_CONFIG_HOME/velmo/", "--version"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
}
