// The import log kept open between lines: each line goes to the file its
// path names when it is written, whatever became of the file in between.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/chartkernel/append_log.h"
#include "support/temp_dir.h"

namespace chartkernel {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(AppendLog, ALineGoesToTheFileThePathNamesAfterTheFileWasRemovedRotatedOrReplaced) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* what;
        void (*between)(const fs::path& log);
        Names atPath;     // the log's lines after the second
        Names elsewhere;  // those of "import.log.1", when the first went there
    } const cases[] = {
        {"left alone", [](const fs::path&) {}, {"first", "second"}, {}},
        {"removed", [](const fs::path& log) { fs::remove(log); }, {"second"}, {}},
        {"rotated", [](const fs::path& log) { fs::rename(log, fs::path(log.string() + ".1")); }, {"second"}, {"first"}},
        {"rotated and made anew",
         [](const fs::path& log) {
             fs::rename(log, fs::path(log.string() + ".1"));
             std::ofstream(log) << "head\n";
         },
         {"head", "second"},
         {"first"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const fs::path log = dir.path() / "import.log";
        AppendLog file;
        ASSERT_TRUE(file.Append(log.string(), "first"));
        c.between(log);
        ASSERT_TRUE(file.Append(log.string(), "second"));
        EXPECT_EQ(Lines(log), c.atPath);
        EXPECT_EQ(Lines(log.string() + ".1"), c.elsewhere);
    }
}

TEST(AppendLog, AnotherPathOrAClosedLogOpensTheFileAgainAndAFolderMissingIsAFailure) {
    testsupport::TempDir dir;
    AppendLog file;
    ASSERT_TRUE(file.Append((dir.path() / "a.log").string(), "one"));
    ASSERT_TRUE(file.Append((dir.path() / "b.log").string(), "two"));
    file.Close();
    ASSERT_TRUE(file.Append((dir.path() / "a.log").string(), "three"));
    EXPECT_EQ(Lines(dir.path() / "a.log"), (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(Lines(dir.path() / "b.log"), (std::vector<std::string>{"two"}));
    EXPECT_FALSE(file.Append((dir.path() / "gone" / "a.log").string(), "four"));
    // The next line to a path that can be written is written.
    EXPECT_TRUE(file.Append((dir.path() / "a.log").string(), "five"));
    EXPECT_EQ(Lines(dir.path() / "a.log").back(), "five");
}

}  // namespace
}  // namespace chartkernel
