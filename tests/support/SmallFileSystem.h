#pragma once

#include <cstddef>
#include <filesystem>

// A memory file system of `bytes` mounted on `folder` while it lives, in a mount namespace of
// this process alone, so that a test can fill a disk for real or make a folder read-only for
// the superuser too. Mounted() is false where the machine allows no mounting.
class TSmallFileSystem {
public:
    TSmallFileSystem(const std::filesystem::path& folder, std::size_t bytes);
    ~TSmallFileSystem();
    TSmallFileSystem(const TSmallFileSystem&) = delete;
    TSmallFileSystem& operator=(const TSmallFileSystem&) = delete;

    [[nodiscard]] bool Mounted() const { return FMounted; }
    // Writes files until no byte more fits.
    void Fill() const;
    [[nodiscard]] bool MakeReadOnly() const;

private:
    std::filesystem::path FFolder;
    bool FMounted = false;
};
