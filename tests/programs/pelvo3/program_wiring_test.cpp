// The real pelvo3 started on a fresh program folder reports every hook slot
// of its cycles, its language, its alert manager and its chart events, and
// every command and window name it knows: each one is bound, or stands in
// the program's list of what stays unbound with the reason why. Beside the
// slots the program reports, every std::function member its sources declare
// is assigned by the program's code, or listed with its reason too.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <vector>
#include <sstream>
#include <string>

#include "programs/pelvo3/function_members.h"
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

const testsupport::FunctionScan& Sources() {
    static const testsupport::FunctionScan scan = testsupport::ScanFunctionMembers(PELVO3_SOURCE_DIR);
    return scan;
}

// The report of one real start, shared by the tests below.
const std::map<std::string, bool>& RunningReport() {
    static const std::map<std::string, bool> report = [] {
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
        return ReadReport(reportFile);
    }();
    return report;
}

TEST(Pelvo3Wiring, EverySlotIsBoundOrListedWithItsReason) {
    const auto& report = RunningReport();
    ASSERT_FALSE(report.empty()) << "the program wrote no wiring report";
    const auto listed = ReadList(PELVO3_WIRING_LIST);
    ASSERT_GT(report.size(), 100u);
    std::set<std::string> declared;
    for (const auto& m : Sources().members) declared.insert(m.owner + "." + m.member);

    std::string unlisted, boundButListed, unknown, noReason;
    for (const auto& [slot, bound] : report)
        if (!bound && !listed.contains(slot)) unlisted += "  " + slot + "\n";
    for (const auto& [slot, reason] : listed) {
        const auto it = report.find(slot);
        if (it == report.end()) {
            if (!declared.contains(slot)) unknown += "  " + slot + "\n";
        } else if (it->second) {
            boundButListed += "  " + slot + "\n";
        }
        if (reason.empty()) noReason += "  " + slot + "\n";
    }
    EXPECT_EQ(unlisted, "") << "unbound and not in the list:\n" << unlisted;
    EXPECT_EQ(boundButListed, "") << "bound now, take them off the list:\n" << boundButListed;
    EXPECT_EQ(unknown, "") << "listed but no such slot:\n" << unknown;
    EXPECT_EQ(noReason, "") << "listed without a reason:\n" << noReason;
}

// A member no code of the program assigns fails open or never runs: the
// program binds it, or the list says why it stays empty.
TEST(Pelvo3Wiring, EveryFunctionMemberOfTheSourcesIsAssignedOrListed) {
    const auto& report = RunningReport();
    ASSERT_FALSE(report.empty()) << "the program wrote no wiring report";
    const auto listed = ReadList(PELVO3_WIRING_LIST);
    const testsupport::FunctionScan& scan = Sources();
    ASSERT_GT(scan.members.size(), 200u) << "the scan found too few members: is " << PELVO3_SOURCE_DIR << " the source tree?";

    std::map<std::string, int> owners;  // how many classes declare the name
    for (const auto& m : scan.members) ++owners[m.member];
    std::string unaccounted, boundButListed;
    for (const auto& m : scan.members) {
        const std::string slot = m.owner + "." + m.member;
        const auto reported = report.find(slot);
        const bool bound = reported != report.end() ? reported->second : scan.assigned.contains(m.member);
        if (!bound && !listed.contains(slot)) unaccounted += "  " + slot + " (" + m.header + ")\n";
        // A name only one class declares tells by its assignment that it is bound.
        if (reported == report.end() && listed.contains(slot) && scan.assigned.contains(m.member) && owners[m.member] == 1)
            boundButListed += "  " + slot + "\n";
    }
    EXPECT_EQ(unaccounted, "") << "no code of the program assigns these, and the list gives no reason:\n" << unaccounted;
    EXPECT_EQ(boundButListed, "") << "assigned now, take them off the list:\n" << boundButListed;
}

// The scan reads members the way the sources write them.
TEST(Pelvo3Wiring, TheScanFindsMembersInTheirClassesAndTheirAssignments) {
    const std::string header = R"(
        namespace a {
        struct Hooks {
            std::function<void(const std::string&, std::vector<int>)> told;  // std::function<void()> notMe;
            std::function<bool()> asked = nullptr;
        public:
            struct Inner { std::function<int(int)> inner{}; };
            void Set(std::function<void()> parameter) { std::function<void()> local = parameter; }
        };
        enum class Kind { A, B };
        class Part final : public Base<int> { std::function<void()> done_; };
        }
        std::function<void()> global;
        const char* text = "struct Fake { std::function<void()> quoted; };";
    )";
    std::vector<std::string> found;
    for (const auto& m : testsupport::FunctionMembersOf(header, "h.h")) found.push_back(m.owner + "." + m.member);
    EXPECT_EQ(found, (std::vector<std::string>{"Hooks.told", "Hooks.asked", "Inner.inner", "Part.done_"}));

    testsupport::AssignmentScan scan;
    scan.Add("hooks.told = [](auto) {};\nif (a == b) {}\npart(std::move(x)), other{[this] {}}\n"
             "std::function<void()> declared = nullptr;\n"
             "void Set(std::function<void()> given) { kept_ = std::move(given); }\n"
             "void SetOnlyTestsCall(std::function<void()> given) { lost_ = std::move(given); }\n"
             "Holder::Holder(std::function<void()> f) : held_(std::move(f)) {}\n");
    // Another file declares the setters and calls one of them and the constructor.
    scan.Add("struct Holder { Holder(std::function<void()> f); std::function<void()> held_; };\n"
             "void SetOnlyTestsCall(std::function<void()> given);\nvoid Bind() { Set(Run); Holder h(Run); }\n");
    EXPECT_EQ(scan.Assigned(), (std::set<std::string>{"told", "part", "other", "kept_", "held_"}));
}

}  // namespace
