#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "platform/win/file_replace.h"
#include "platform/win/system_id.h"
#include "support/temp_dir.h"
#include "tests/platform/win/file_size_limit.h"

using testsupport::TempDir;

TEST(SystemId, AStoreWithoutOneGetsOneAndKeepsItAfterwards) {
    TempDir dir;
    win::Registry registry(dir.file(win::Registry::kFileName));
    EXPECT_EQ(win::ReadSystemId(registry), "");
    ASSERT_TRUE(win::EnsureSystemId(registry));
    const std::string id = win::ReadSystemId(registry);
    EXPECT_EQ(id.size(), 38u);
    ASSERT_TRUE(win::EnsureSystemId(registry));
    EXPECT_EQ(win::ReadSystemId(win::Registry(dir.file(win::Registry::kFileName))), id);

    ASSERT_TRUE(registry.WriteString(win::Registry::Root::LocalMachine, "SOFTWARE\\Z-Ivi\\CM93v3\\Enum", "SystemID",
                                     "VESSEL-0042"));
    ASSERT_TRUE(win::EnsureSystemId(registry));
    EXPECT_EQ(win::ReadSystemId(registry), "VESSEL-0042");
}

TEST(ReplaceFileContents, AFailedWriteLeavesTheOldFileAsItWas) {
    TempDir dir;
    const auto file = dir.write("doc.xml", "old contents");
    // The file-size limit makes the write of the new text fail half way.
    testsupport::FileSizeLimit limit(64);
    const bool written = win::ReplaceFileContents(file, std::string(4096, 'x'));
    limit.Lift();
    EXPECT_FALSE(written);
    EXPECT_EQ(TempDir::read(file), "old contents");
    int leftovers = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) leftovers += e.path() != file;
    EXPECT_EQ(leftovers, 0);
}

TEST(ReplaceFileContents, OwnerOnlyFilesAreReadableByTheOwnerAlone) {
    TempDir dir;
    const auto file = dir.write("configuration.xml", "x");
    ::chmod(file.c_str(), 0644);
    ASSERT_TRUE(win::ReplaceFileContents(file, "secret", win::FileAccess::OwnerOnly));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_TRUE(win::ReplaceFileContents(file, "again"));  // Keep keeps the owner-only mode
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(TempDir::read(file), "again");
}

TEST(ReplaceFileContents, StaleTemporariesOfAKilledReplacementAreRemoved) {
    TempDir dir;
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    const auto stale = dir.write(".replace-a1B2c3", "half a file");
    const auto staleInSub = dir.write("Color/.ini-x9Y8z7", "what the former profile writer left");
    const auto tooDeep = dir.write("Charts/cell/.replace-q1w2e3", "not ours to look at");
    const auto running = dir.write(".replace-r4t5y6", "a save running now");
    const auto otherName = dir.write(".replace-abc", "not a temporary");
    const auto settings = dir.write("DIDidazo.ini", "[A]\r\n");
    for (const auto& f : {stale, staleInSub, tooDeep, otherName, settings}) std::filesystem::last_write_time(f, old);

    EXPECT_EQ(win::RemoveStaleReplacements(dir.path()), 2);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_FALSE(std::filesystem::exists(staleInSub));
    for (const auto& f : {tooDeep, running, otherName, settings}) EXPECT_TRUE(std::filesystem::exists(f)) << f;
}
