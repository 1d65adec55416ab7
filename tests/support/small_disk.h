#pragma once

// A full disk for a test: a 1 MB tmpfs mounted on a folder, filled by a
// file whose removal frees the room again. mounted() is false where
// mounting is not permitted; the test is then skipped.

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "support/temp_dir.h"

namespace testsupport {

class SmallDisk {
public:
    // On a folder of its own, or on the given folder (made when missing).
    SmallDisk() : SmallDisk(std::filesystem::path()) {}
    explicit SmallDisk(std::filesystem::path at) : path_(at.empty() ? dir_.path() / "disk" : std::move(at)) {
        std::filesystem::create_directories(path_);
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=1m") == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }
    const std::filesystem::path& path() const { return path_; }
    // Fills what is left with a file.
    void Fill() {
        std::FILE* f = std::fopen((path_ / "filler").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::vector<char> block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
        }
        std::fclose(f);
    }
    void Free() { std::filesystem::remove(path_ / "filler"); }

private:
    TempDir dir_;
    std::filesystem::path path_;
    bool mounted_ = false;
};

}  // namespace testsupport
