// The store on a full disk: the mariner and the log are told that the disk
// is full and where, nothing is rebuilt, what is stored stays readable, and
// writes work again once there is room. A small tmpfs is the full disk; the
// test is skipped where mounting is not permitted.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shell/route_types.h"
#include "shell/target_types.h"
#include "support/small_disk.h"
#include "userobjects/object_store.h"
#include "userobjects/rtz_hand_off.h"

namespace userobjects {
namespace {

namespace fs = std::filesystem;

using testsupport::SmallDisk;

class OneRoute : public RtzHandOff {
public:
    bool Load(const std::string&, std::string*) override { return true; }
    bool ToRoute(shell::R_typ* route, std::string*) override {
        route->routeId = 500;
        std::snprintf(route->name, sizeof route->name, "Replacement");
        route->count = 300;
        for (int i = 0; i < route->count; ++i) {
            route->wp[i].lat = 36000000 + i * 1000;
            route->wp[i].lon = 6000000 + i * 1000;
            route->wp[i].name = std::string(200, static_cast<char>('a' + i % 26));
        }
        return true;
    }
    bool FromRoute(const shell::R_typ&, std::string*) override { return true; }
    bool Save(const std::string&, std::string*) override { return true; }
    void Free() override {}
};

TEST(StoreFullDisk, SaysTheDiskIsFullRebuildsNothingAndKeepsTheObjects) {
    SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    std::vector<std::string> boxes, notices;
    StoreHooks hooks;
    hooks.message = [&](BoxKind, const std::string& caption, const std::string& text) {
        boxes.push_back(caption + ": " + text);
    };
    hooks.notice = [&](const std::string& caption, const std::string& text) { notices.push_back(caption + ": " + text); };
    hooks.askYesNo = [](const std::string&, const std::string&) { return true; };
    StoreSettings settings;
    settings.programFolder = disk.path();
    TDbObj store(settings, hooks);
    ASSERT_TRUE(store.OpenDatabase());

    // A stored route with its points and text.
    ObjectRecord route;
    route.type = kRoute;
    route.id = 500;
    route.lat1 = 36000000;
    route.lon1 = 6000000;
    route.SetName("Kept");
    ASSERT_EQ(store.AddObject(&route), 0);
    for (int n = 1; n <= 3; ++n) {
        PointRecord p;
        p.objectId = 500;
        p.number = static_cast<int16_t>(n);
        p.lat = 36000000 + n;
        store.SavePoint(p);
    }
    ASSERT_EQ(store.WriteInfo(500, 1, "Kept text"), 0);

    disk.Fill();
    // Track points until the disk refuses one.
    PointRecord p;
    p.objectId = 1001;
    for (int n = 1; n <= 5000 && notices.empty() && boxes.empty(); ++n) {
        p.number = static_cast<int16_t>(n);
        p.lat = n;
        store.SavePoint(p);
    }
    ASSERT_EQ(boxes, std::vector<std::string>{});  // no box, no rebuild
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("The disk is full"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find((disk.path() / "Data_A").string()), std::string::npos) << notices[0];
    EXPECT_TRUE(store.IsOpen());
    EXPECT_TRUE(store.DiskFullReported());
    // Told once, however many writes fail.
    for (int n = 1; n <= 20; ++n) {
        p.number = static_cast<int16_t>(6000 + n);
        store.SavePoint(p);
    }
    EXPECT_EQ(notices.size(), 1u);

    // A route replaced on the full disk: the old one stays whole.
    OneRoute rtz;
    store.rtz = &rtz;
    auto replacement = std::make_unique<shell::R_typ>();
    EXPECT_FALSE(store.ImportRtzFile("x.rtz", replacement.get()));
    ObjectRecord read;
    ASSERT_EQ(store.ReadObject(kRoute, 500, &read), 0);
    EXPECT_EQ(read.Name(), "Kept");
    int points = 0;
    store.ForEachPoint(500, [&](const PointRecord&) { return ++points, true; });
    EXPECT_EQ(points, 3);
    EXPECT_EQ(store.ReadInfo(500, 1), "Kept text");
    for (const auto& entry : fs::directory_iterator(disk.path() / "Data_A"))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();

    // Room again: writes work and a later full disk is told again.
    disk.Free();
    p.number = 7000;
    store.SavePoint(p);
    PointRecord back;
    EXPECT_EQ(store.ReadPoint(1001, 7000, &back), 0);
    EXPECT_FALSE(store.DiskFullReported());
    store.CloseDatabase();
}

TEST(StoreFullDisk, RouteSavesThatFailTellTheFullDiskOnceUntilOneSucceeds) {
    SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    std::vector<std::string> boxes, notices;
    StoreHooks hooks;
    hooks.message = [&](BoxKind, const std::string& caption, const std::string& text) {
        boxes.push_back(caption + ": " + text);
    };
    hooks.notice = [&](const std::string& caption, const std::string& text) { notices.push_back(caption + ": " + text); };
    hooks.askYesNo = [](const std::string&, const std::string&) { return false; };
    StoreSettings settings;
    settings.programFolder = disk.path();
    TDbObj store(settings, hooks);
    ASSERT_TRUE(store.OpenDatabase());
    OneRoute rtz;
    store.rtz = &rtz;
    auto route = std::make_unique<shell::R_typ>();

    // Each save of a route writes its points in a batch that succeeds in
    // memory; only the commit meets the full disk.
    disk.Fill();
    for (int n = 0; n < 50; ++n) EXPECT_FALSE(store.ImportRtzFile("x.rtz", route.get()));
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(boxes, std::vector<std::string>{});

    disk.Free();
    ASSERT_TRUE(store.ImportRtzFile("x.rtz", route.get()));
    EXPECT_FALSE(store.DiskFullReported());
    disk.Fill();
    for (int n = 0; n < 5; ++n) EXPECT_FALSE(store.ImportRtzFile("x.rtz", route.get()));
    EXPECT_EQ(notices.size(), 2u);
    store.CloseDatabase();
}

TEST(StoreFullDisk, ARadarTrackThatCannotBeSavedStaysWithItsTargetForTheNextSave) {
    SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    std::vector<std::string> notices;
    StoreHooks hooks;
    hooks.notice = [&](const std::string& caption, const std::string& text) { notices.push_back(caption + ": " + text); };
    StoreSettings settings;
    settings.programFolder = disk.path();
    TDbObj store(settings, hooks);
    ASSERT_TRUE(store.OpenDatabase());
    shell::Arpa_typ target;
    target.slotInUse = 1001;
    target.kind = 2;
    target.historyCount = 120;
    for (int k = 1; k <= 120; ++k) {
        target.history[k - 1][0] = 1000 + k;
        target.history[k - 1][1] = 2000 + k;
        target.storedTrack[k - 1] = {static_cast<int16_t>(k), 900, 1700000000 + k};
    }
    const auto tracks = [&] {
        int n = 0;
        store.ForEachObject(kTrack, [&](const ObjectRecord&) { return ++n, true; });
        return n;
    };

    disk.Fill();
    for (int n = 0; n < 5; ++n) store.SaveArpaTrack(target);
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(target.historyCount, 120);  // nothing of the history is dropped
    EXPECT_EQ(tracks(), 0);               // and no track record stands without its points

    disk.Free();
    store.SaveArpaTrack(target);
    EXPECT_EQ(target.historyCount, 1);
    ASSERT_EQ(tracks(), 1);
    int points = 0;
    store.ForEachObject(kTrack, [&](const ObjectRecord& r) {
        store.ForEachPoint(r.id, [&](const PointRecord&) { return ++points, true; });
        return true;
    });
    EXPECT_EQ(points, 120);
    store.CloseDatabase();
}

}  // namespace
}  // namespace userobjects
