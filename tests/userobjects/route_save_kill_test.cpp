// A process saving a route again and again is killed (SIGKILL) at twenty
// moments; each time the store holds the route of one version, whole: its
// record, all 20 waypoints and every text of that same version.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "support/temp_dir.h"
#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"

namespace userobjects {
namespace {

// Starts the saver with its output in a file; its pid.
pid_t StartSaver(const std::filesystem::path& folder, const std::filesystem::path& output) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) ::dup2(fd, 1);
        ::execl(ROUTE_SAVE_LOOP, ROUTE_SAVE_LOOP, folder.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

int SavedCount(const std::filesystem::path& output) {
    std::FILE* f = std::fopen(output.c_str(), "r");
    if (!f) return 0;
    int n = 0, last = 0;
    while (std::fscanf(f, "saved %d\n", &n) == 1) last = n;
    std::fclose(f);
    return last;
}

// Empty when route 77 is whole and of one version, else what is wrong.
std::string CheckRoute(TDbObj& store, int* version) {
    ObjectRecord r;
    if (store.ReadObject(kRoute, 77, &r) != 0) return "no route";
    if (std::sscanf(r.Name().c_str(), "Version %d", version) != 1) return "name " + r.Name();
    const std::string v = "v" + std::to_string(*version);
    int count = 0;
    std::string wrong;
    store.ForEachPoint(77, [&](const PointRecord& p) {
        ++count;
        if (p.lat != ToStoreUnitsRounded(36000000 + *version * 100 + (p.number - 1) * 10000))
            wrong = "point " + std::to_string(p.number) + " of another version";
        const std::string text = store.ReadInfo(77, p.number);
        const std::string name = v + " wp" + std::to_string(p.number);
        if (text.size() < name.size() || text.compare(text.size() - name.size(), name.size(), name) != 0)
            wrong = "text of point " + std::to_string(p.number) + ": " + text;
        return true;
    });
    if (count != 20) return std::to_string(count) + " points";
    if (store.ReadInfo(77, 1).find("From " + v) == std::string::npos) return "route text " + store.ReadInfo(77, 1);
    return wrong;
}

TEST(RouteSaveKill, AKilledSaveLeavesTheOldRouteOrTheNewOneWhole) {
    testsupport::TempDir dir;
    const auto output = dir.file("saver.out");
    std::mt19937 random(46);
    int whole = 0, duringSave = 0, undone = 0;
    std::set<int> versionsSeen;
    for (int round = 0; round < 20; ++round) {
        std::filesystem::remove(output);  // what the run before printed is no sign of this one
        const pid_t pid = StartSaver(dir.path(), output);
        ASSERT_GT(pid, 0);
        // At least one save of this run, then a moment anywhere in the next ones.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (SavedCount(output) < 1 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver ended by itself: " << status;
        const int saved = SavedCount(output);
        ASSERT_GE(saved, 1);

        if (std::filesystem::exists(dir.path() / "Data_A" / "objsave.jnl")) ++duringSave;
        StoreSettings settings;
        settings.programFolder = dir.path();
        TDbObj store(settings, StoreHooks{});
        ASSERT_TRUE(store.OpenDatabase());
        int version = 0;
        const std::string why = CheckRoute(store, &version);
        EXPECT_EQ(why, "") << "round " << round;
        if (!why.empty()) continue;
        ++whole;
        versionsSeen.insert(version);
        // The last version reported saved, or the one being saved.
        EXPECT_TRUE(version == saved || version == saved + 1) << version << " after " << saved;
        if (version == saved) ++undone;
    }
    std::printf("20 kills: %d routes whole, %d kills during a save (journal left), %d at the last saved version\n",
                whole, duringSave, undone);
    RecordProperty("whole", whole);
    RecordProperty("killedDuringSave", duringSave);
}

}  // namespace
}  // namespace userobjects
