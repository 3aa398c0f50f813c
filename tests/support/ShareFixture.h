#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

#include "support/FreezableShare.h"
#include "support/TempDir.h"

// A folder on the disk and the same folder seen through a freezable share. Skips the test
// where the machine has no FUSE at all; fails it where FUSE should work but does not mount.
class ShareFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const auto reason = TFreezableShare::Unavailable())
            GTEST_SKIP() << *reason;
        std::filesystem::create_directories(Disk());
        Share = std::make_unique<TFreezableShare>(Disk(), Mount());
        ASSERT_TRUE(Share->Mounted()) << Share->Failure();
    }
    // The share goes before the folders, which it keeps open.
    void TearDown() override { Share.reset(); }

    [[nodiscard]] std::filesystem::path Disk() const { return Dir.Path() / "disk"; }
    [[nodiscard]] std::filesystem::path Mount() const { return Dir.Path() / "share"; }

    TTempDir Dir;
    std::unique_ptr<TFreezableShare> Share;
};
