// The real pelvo3 started on a fresh program folder reports every hook slot
// of its cycles, its language, its alert manager and its chart events, and
// every command and window name it knows: each one is bound, or stands in
// the program's list of what stays unbound with the reason why.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "programs/pelvo3/pelvo3_process.h"
#include "support/temp_dir.h"

namespace {

// "<slot> bound|unbound" a line.
std::map<std::string, bool> ReadReport(const std::filesystem::path& file) {
    std::map<std::string, bool> found;
    std::ifstream in(file);
    std::string slot, state;
    while (in >> slot >> state) found[slot] = state == "bound";
    return found;
}

// "<slot> <reason>" a line; "#" starts a comment line.
std::map<std::string, std::string> ReadList(const std::filesystem::path& file) {
    std::map<std::string, std::string> listed;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string slot, reason;
        fields >> slot;
        std::getline(fields >> std::ws, reason);
        listed[slot] = reason;
    }
    return listed;
}

TEST(Pelvo3Wiring, EverySlotIsBoundOrListedWithItsReason) {
    testsupport::TempDir home;
    const std::filesystem::path reportFile = home.file("wiring.txt");
    QProcess process;
    auto env = testsupport::Pelvo3Environment(home.path(), 120000);
    env.insert("PELVO3_WIRING_FILE", QString::fromStdString(reportFile.string()));
    process.setProcessEnvironment(env);
    process.start(PELVO3_EXE, {"/NOSPLASH"});
    for (int i = 0; i < 1200 && !std::filesystem::exists(reportFile); ++i) process.waitForFinished(100);
    process.kill();
    process.waitForFinished();
    ASSERT_TRUE(std::filesystem::exists(reportFile)) << "the program wrote no wiring report";

    const auto report = ReadReport(reportFile);
    const auto listed = ReadList(PELVO3_WIRING_LIST);
    ASSERT_GT(report.size(), 100u);

    std::string unlisted, boundButListed, unknown, noReason;
    for (const auto& [slot, bound] : report)
        if (!bound && !listed.contains(slot)) unlisted += "  " + slot + "\n";
    for (const auto& [slot, reason] : listed) {
        const auto it = report.find(slot);
        if (it == report.end()) unknown += "  " + slot + "\n";
        else if (it->second) boundButListed += "  " + slot + "\n";
        if (reason.empty()) noReason += "  " + slot + "\n";
    }
    EXPECT_EQ(unlisted, "") << "unbound and not in the list:\n" << unlisted;
    EXPECT_EQ(boundButListed, "") << "bound now, take them off the list:\n" << boundButListed;
    EXPECT_EQ(unknown, "") << "listed but no such slot:\n" << unknown;
    EXPECT_EQ(noReason, "") << "listed without a reason:\n" << noReason;
}

}  // namespace
