#include "support/SmallFileSystem.h"

#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

#include "support/PrivateMounts.h"

TSmallFileSystem::TSmallFileSystem(const std::filesystem::path& folder, std::size_t bytes) : FFolder(folder)
{
    std::filesystem::create_directories(folder);
    const std::string options = "size=" + std::to_string(bytes);
    FMounted = PrivateMounts() && mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

TSmallFileSystem::~TSmallFileSystem()
{
    if (FMounted)
        umount2(FFolder.c_str(), MNT_DETACH);
}

void TSmallFileSystem::Fill() const
{
    const int file = open((FFolder / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const std::vector<char> block(512, 'f');
    while (write(file, block.data(), block.size()) > 0) {
    }
    // Whatever is smaller than a block still fits byte by byte.
    while (write(file, block.data(), 1) > 0) {
    }
    close(file);
}

bool TSmallFileSystem::MakeReadOnly() const
{
    return mount("tmpfs", FFolder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}
