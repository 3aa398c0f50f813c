// One profile Save of 256 monitors beside the floor of that save: the same bytes written
// once to a new file, flushed once and renamed once over the old one.

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "RatioReport.h"
#include "common/MonitorTypes.h"
#include "shell/ProfileFile.h"
#include "support/TaskSettings.h"
#include "support/TempDir.h"

namespace {

class TProfileBed {
public:
    TProfileBed() : File((Dir.Path() / "night.mpr").string())
    {
        for (std::int16_t task = 0; task < 256; ++task)
            Profile.Monitors.push_back(MonitorSettings(task, StandardMonitorType, task, task, 363, 350));
        Save();
        Bytes = ReadText(File);
    }

    // The main window moved by a pixel since the last save, so that every save has a line
    // to change and writes the file.
    void Save()
    {
        Profile.WinPosX = static_cast<std::int16_t>(Profile.WinPosX == 10 ? 11 : 10);
        if (WriteProfile(File, Profile))
            throw std::runtime_error("the bench profile could not be saved");
    }

    TTempDir Dir;
    std::string File;
    TProfile Profile;
    std::string Bytes;
};

void ProfileSave(benchmark::State& state)
{
    TProfileBed bed;
    for (auto _ : state)
        bed.Save();
}

void ProfileSaveFloor(benchmark::State& state)
{
    TProfileBed bed;
    const std::string temporary = bed.File + ".new";
    for (auto _ : state) {
        const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool done = ::write(file, bed.Bytes.data(), bed.Bytes.size()) == static_cast<ssize_t>(bed.Bytes.size()) &&
                          ::fsync(file) == 0 && ::close(file) == 0 && ::rename(temporary.c_str(), bed.File.c_str()) == 0;
        if (!done)
            state.SkipWithError("the floor's write failed");
    }
}

} // namespace

BENCHMARK(ProfileSave)->UseRealTime();
BENCHMARK(ProfileSaveFloor)->UseRealTime();

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, {{"profile save, 256 monitors vs write+fsync+rename", "ProfileSave/real_time",
                                       "ProfileSaveFloor/real_time", 2.0}});
}
