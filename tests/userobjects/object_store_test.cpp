#include "userobjects/object_store.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include "store_fixture.h"
#include "userobjects/store_geo.h"

namespace userobjects::test {
namespace {

namespace fs = std::filesystem;

TEST_F(StoreTest, IdPoolsStartAtTheirBaseAndSkipTakenIds) {
    EXPECT_EQ(store->NewObjectId(kRoute), 1);
    const int32_t r1 = AddObject(kRoute, 100, 100);
    const int32_t r2 = AddObject(kRoute, 200, 200);
    EXPECT_EQ(r1, 1);
    EXPECT_EQ(r2, 2);
    EXPECT_EQ(store->NewObjectId(kRoute), 3);
    // An id is unique across types: a line that took 3 pushes routes on.
    ObjectRecord line;
    line.type = kLine;
    line.id = 3;
    ASSERT_EQ(store->AddObject(&line), 0);
    EXPECT_EQ(store->NewObjectId(kRoute), 4);

    const struct {
        int type;
        int32_t first;
    } pools[] = {{kTrack, 1001}, {kLine, 10001}, {kRadarTrackPool, 9001}, {kSymbol, 20001}, {kRouteLinked, 200001}};
    for (const auto& p : pools) EXPECT_EQ(store->NewObjectId(p.type), p.first) << p.type;

    std::set<int32_t> fileIds;
    for (int i = 0; i < 120; ++i) {
        const int32_t id = AddObject(kFileObject, 1000 + i, 0);
        EXPECT_GT(id, 100000);
        fileIds.insert(id);
    }
    EXPECT_EQ(fileIds.size(), 120u);

    StoreSettings replicated;
    replicated.routeReplication = true;
    replicated.unitNumber = 7;
    Reopen(replicated);
    EXPECT_EQ(store->NewObjectId(kRoute), 500070001);
}

TEST_F(StoreTest, NewIdPurgesLeftoversOfAnEarlierObject) {
    // Points and a text under id 1 with no object record, left by a crash.
    AddPoint(1, 1, 10, 10);
    ASSERT_EQ(store->WriteInfo(1, 1, "old"), 0);
    EXPECT_EQ(store->NewObjectId(kRoute), 1);
    EXPECT_EQ(PointCount(1), 0);
    EXPECT_FALSE(store->HasInfo(1, 1));
}

TEST_F(StoreTest, TwoObjectsOfATypeAtOnePositionAreMovedApart) {
    const int32_t a = AddObject(kSymbol, 35701234, 6000000);
    const int32_t b = AddObject(kSymbol, 35701234, 6000000);
    ObjectRecord ra, rb;
    ASSERT_EQ(store->ReadObject(kSymbol, a, &ra), 0);
    ASSERT_EQ(store->ReadObject(kSymbol, b, &rb), 0);
    EXPECT_EQ(ra.lon1, 6000000);
    EXPECT_EQ(rb.lon1, 6000001);
    // Another type may start at the same place.
    const int32_t c = AddObject(kLine, 35701234, 6000000);
    ObjectRecord rc;
    ASSERT_EQ(store->ReadObject(kLine, c, &rc), 0);
    EXPECT_EQ(rc.lon1, 6000000);
}

TEST_F(StoreTest, WalksFollowTypeAndIdAndSurviveARestart) {
    std::vector<int32_t> routes;
    for (int i = 0; i < 5; ++i) routes.push_back(AddObject(kRoute, 1000 * i, 0, "route " + std::to_string(i)));
    AddObject(kSymbol, 0, 0);
    AddObject(kTrack, 0, 0);
    Reopen();
    std::vector<int32_t> walked;
    store->ForEachObject(kRoute, [&](const ObjectRecord& r) {
        walked.push_back(r.id);
        return true;
    });
    EXPECT_EQ(walked, routes);
    ObjectRecord r;
    ASSERT_EQ(store->ReadObject(kRoute, routes[3], &r), 0);
    EXPECT_EQ(r.Name(), "route 3");
    // Rewrite and delete of the current record.
    r.SetName("renamed");
    ASSERT_EQ(store->RewriteObject(r), 0);
    store->DeleteObject(kRoute, routes[1]);
    walked.clear();
    store->ForEachObject(kRoute, [&](const ObjectRecord& o) {
        walked.push_back(o.id);
        return true;
    });
    EXPECT_EQ(walked, (std::vector<int32_t>{routes[0], routes[2], routes[3], routes[4]}));
    ASSERT_EQ(store->ReadObjectById(routes[3], &r), 0);
    EXPECT_EQ(r.Name(), "renamed");
}

TEST_F(StoreTest, DeletingKeepsTheRecordedTrackAndRecentTracksButRemovesOldOnes) {
    constexpr int64_t kDay = 86400;
    auto track = [&](int64_t ageDays, uint16_t tenthsNm) {
        ObjectRecord r;
        r.type = kTrack;
        r.id = store->NewObjectId(kTrack);
        r.lat1 = static_cast<int32_t>(ageDays);
        r.time = static_cast<int32_t>(now - ageDays * kDay);
        r.style = 1;
        r.valueA = tenthsNm;
        EXPECT_EQ(store->AddObject(&r), 0);
        AddPoint(r.id, 1, 0, 0);
        AddPoint(r.id, 2, 1, 1);
        store->WriteInfo(r.id, 0, "note");
        return r.id;
    };
    const int32_t recording = track(0, 50);
    store->CurrentTrackId = recording;
    const int32_t recent = track(10, 50), recent2 = track(11, 50), old = track(100, 50), tiny = track(10, 1);

    store->DeleteObject(kTrack, recording);
    EXPECT_EQ(PointCount(recording), 2);

    store->ArmTrackDeleteWarning();
    store->DeleteObject(kTrack, recent);
    store->DeleteObject(kTrack, recent2);
    ObjectRecord r;
    EXPECT_EQ(store->ReadObject(kTrack, recent, &r), 0);
    EXPECT_EQ(PointCount(recent2), 2);
    ASSERT_EQ(boxes.size(), 1u);  // one warning per command
    EXPECT_EQ(boxes[0].caption, "Info !");

    store->DeleteObject(kTrack, old);
    store->DeleteObject(kTrack, tiny);
    for (int32_t id : {old, tiny}) {
        EXPECT_NE(store->ReadObject(kTrack, id, &r), 0);
        EXPECT_EQ(PointCount(id), 0);
        EXPECT_FALSE(store->HasInfo(id, 0));
    }
}

TEST_F(StoreTest, DeletingARouteTakesItsLinkedRecordsButNotTheirPoints) {
    const int32_t route = AddObject(kRoute, 0, 0);
    const int32_t other = AddObject(kRoute, 10, 0);
    auto linked = [&](int32_t owner, int32_t lat) {
        ObjectRecord r;
        r.type = kRouteLinked;
        r.id = store->NewObjectId(kSymbol);
        r.lat1 = lat;
        r.time = owner;
        EXPECT_EQ(store->AddObject(&r), 0);
        AddPoint(r.id, 1, 5, 5);
        return r.id;
    };
    const int32_t mine = linked(route, 1), theirs = linked(other, 2);
    AddPoint(route, 1, 0, 0);
    store->DeleteObject(kRoute, route);
    ObjectRecord r;
    EXPECT_NE(store->ReadObject(kRouteLinked, mine, &r), 0);
    EXPECT_EQ(store->ReadObject(kRouteLinked, theirs, &r), 0);
    EXPECT_EQ(PointCount(mine), 1);
    EXPECT_EQ(PointCount(route), 0);
    // A missing object record is no failure: its points still go.
    AddPoint(777, 1, 0, 0);
    store->DeleteObject(kLine, 777);
    EXPECT_EQ(PointCount(777), 0);
}

TEST_F(StoreTest, CriticalPointNumbersRunFrom501To549) {
    const int32_t route = AddObject(kRoute, 0, 0);
    EXPECT_EQ(store->NextCriticalPointNumber(route), 501);
    AddPoint(route, 501, 0, 0);
    AddPoint(route, 503, 0, 0);
    EXPECT_EQ(store->NextCriticalPointNumber(route), 502);
    for (int n = 501; n < 550; ++n) AddPoint(route, n, 0, 0);
    EXPECT_EQ(store->NextCriticalPointNumber(route), -1);
}

TEST_F(StoreTest, InfoTextsReadBackWholeAndOverlongOnesAreCut) {
    const std::string full(4800, 'a');
    ASSERT_EQ(store->WriteInfo(5, 0, full), 0);
    Reopen();
    EXPECT_EQ(store->ReadInfo(5, 0), full);
    ASSERT_EQ(store->WriteInfo(5, 0, full + "overflow"), 0);
    EXPECT_EQ(store->ReadInfo(5, 0), full);
    ASSERT_EQ(store->WriteInfo(5, 0, "short"), 0);
    EXPECT_EQ(store->ReadInfo(5, 0), "short");
    // An empty text removes the record.
    ASSERT_EQ(store->WriteInfo(5, 0, ""), 0);
    bool found = true;
    EXPECT_EQ(store->ReadInfo(5, 0, &found), "");
    EXPECT_FALSE(found);

    ASSERT_EQ(store->WriteInfo(9, 1, "{FR}Bergen\r\n{TO}Oslo\r\n{OW}Mate\r\nfree text"), 0);
    std::string from, sw = "x", tag = "x", owner, to;
    ASSERT_TRUE(store->ReadObjectInfo(9, &from, &sw, &tag, &owner, &to));
    EXPECT_EQ(from, "Bergen");
    EXPECT_EQ(to, "Oslo");
    EXPECT_EQ(owner, "Mate");
    EXPECT_EQ(sw, "");
    EXPECT_EQ(tag, "");
    EXPECT_FALSE(store->ReadObjectInfo(10, &from, &sw, &tag, &owner, &to));
}

TEST_F(StoreTest, ADamagedStoreIsKeptAsideRebuiltAndTheMarinerTold) {
    {
        isam::Batch batch(store->engine(), kObjectFile);
        for (int i = 0; i < 2000; ++i) AddObject(kSymbol, i, i, "sym");
    }
    store.reset();
    const fs::path data = dir.path() / "Data_A" / "id.dat";
    {
        std::fstream f(data, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(fs::file_size(data) / 2));
        const std::string junk(16384, '\x33');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    boxes.clear();
    Reopen();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, BoxKind::kWarning);
    EXPECT_NE(boxes[0].text.find("damaged"), std::string::npos);
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir.path() / "Data_A"))
        if (e.path().filename().string().find("id.dat.damaged-") == 0) ++aside;
    EXPECT_EQ(aside, 1);
    int n = 0;
    store->ForEachObject(kSymbol, [&](const ObjectRecord&) { return ++n, true; });
    EXPECT_GT(n, 0);
    EXPECT_LT(n, 2000);
}

TEST_F(StoreTest, AKilledWriterLosesNoCommittedObjectAndLeavesAStoreThatOpens) {
    store.reset();
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipefd[0]);
        StoreSettings s;
        s.programFolder = dir.path();
        TDbObj writer(s, {});
        if (!writer.OpenDatabase()) _exit(2);
        for (int i = 0; i < 1000; ++i) {
            ObjectRecord r;
            r.type = kSymbol;
            r.id = 20001 + i;
            r.lat1 = i;
            if (writer.AddObjectOnce(r) != 0) _exit(3);
            // Reported only once committed.
            if (write(pipefd[1], &r.id, sizeof r.id) != sizeof r.id) _exit(4);
        }
        _exit(0);
    }
    close(pipefd[1]);
    std::vector<int32_t> committed;
    int32_t id = 0;
    while (committed.size() < 300 && read(pipefd[0], &id, sizeof id) == sizeof id) committed.push_back(id);
    kill(child, SIGKILL);
    while (read(pipefd[0], &id, sizeof id) == sizeof id) committed.push_back(id);
    close(pipefd[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_GE(committed.size(), 300u);

    boxes.clear();
    Reopen();
    EXPECT_TRUE(boxes.empty());  // nothing to repair
    for (int32_t c : committed) {
        ObjectRecord r;
        ASSERT_EQ(store->ReadObject(kSymbol, c, &r), 0) << c;
    }
}

TEST_F(StoreTest, AnObjectSaveCutShortIsUndoneWhenTheStoreOpens) {
    // Route 10 with two points and a text.
    const int32_t id = AddObject(kRoute, 100, 100, "Old");
    AddPoint(id, 1, 100, 100);
    AddPoint(id, 2, 200, 200);
    ASSERT_EQ(store->WriteInfo(id, 1, "old text"), 0);
    const auto journal = dir.path() / "Data_A" / "objsave.jnl";
    std::string kept;
    {
        // A new version of it; the journal as it stands before the commits
        // is what a crash between them would leave.
        ObjectSave save(*store, id);
        ObjectRecord r;
        ASSERT_EQ(store->ReadObject(kRoute, id, &r), 0);
        store->DeleteObject(kRoute, id);
        r.SetName("New");
        ASSERT_EQ(store->AddObjectOnce(r), 0);
        for (int n = 1; n <= 3; ++n) AddPoint(id, n, 300 * n, 300);
        ASSERT_EQ(store->WriteInfo(id, 1, "new text"), 0);
        ASSERT_TRUE(std::filesystem::exists(journal));
        kept = testsupport::TempDir::read(journal);
        ASSERT_EQ(save.Commit(), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(journal));
    EXPECT_EQ(PointCount(id), 3);

    dir.write("Data_A/objsave.jnl", kept);
    Reopen();
    ObjectRecord r;
    ASSERT_EQ(store->ReadObject(kRoute, id, &r), 0);
    EXPECT_EQ(r.Name(), "Old");
    EXPECT_EQ(PointCount(id), 2);
    EXPECT_EQ(store->ReadInfo(id, 1), "old text");
    EXPECT_FALSE(std::filesystem::exists(journal));

    // Undone in the program itself: the writes are dropped.
    {
        ObjectSave save(*store, id);
        store->DeleteObject(kRoute, id);
        save.Undo();
    }
    EXPECT_EQ(store->ReadObject(kRoute, id, &r), 0);
    EXPECT_EQ(PointCount(id), 2);
    EXPECT_FALSE(std::filesystem::exists(journal));

    // A new object cut short leaves nothing behind.
    {
        ObjectSave save(*store, 777);
        kept = testsupport::TempDir::read(journal);
    }
    ObjectRecord fresh;
    fresh.type = kRoute;
    fresh.id = 777;
    fresh.lat1 = 5;
    ASSERT_EQ(store->AddObjectOnce(fresh), 0);
    AddPoint(777, 1, 5, 5);
    dir.write("Data_A/objsave.jnl", kept);
    Reopen();
    EXPECT_NE(store->ReadObject(kRoute, 777, &r), 0);
    EXPECT_EQ(PointCount(777), 0);
}

TEST_F(StoreTest, LegCrossingTestsDangerLinesZonesAndFields) {
    auto deg = [](double d) { return static_cast<int32_t>(d * 600000); };
    // A danger line from (60N, 5E) to (60N, 6E); a line of another style beside it.
    const int32_t line = AddObject(kLine, deg(60), deg(5), "", 1);
    AddPoint(line, 1, deg(60), deg(5));
    AddPoint(line, 2, deg(60), deg(6));
    const int32_t harmless = AddObject(kLine, deg(61), deg(5), "", 3);
    AddPoint(harmless, 1, deg(61), deg(5));
    AddPoint(harmless, 2, deg(61), deg(6));
    // A danger zone round (62N, 5E), radius 1', and a field 63N..63.1N, 5E..5.1E.
    ObjectRecord zone;
    zone.type = kZone;
    zone.id = store->NewObjectId(kZone);
    zone.lat1 = deg(62);
    zone.lon1 = deg(5);
    zone.lat2 = deg(62) + 10000;
    zone.lon2 = deg(5);
    zone.style = 1;
    ASSERT_EQ(store->AddObject(&zone), 0);
    ObjectRecord field = zone;
    field.type = kField;
    field.id = store->NewObjectId(kField);
    field.lat1 = deg(63);
    field.lat2 = deg(63.1);
    field.lon1 = deg(5);
    field.lon2 = deg(5.1);
    ASSERT_EQ(store->AddObject(&field), 0);

    auto leg = [&](double lat0, double lon0, double lat2, double lon2) {
        const shell::ChartPoint a = StoreToChart(deg(lat0), deg(lon0)), b = StoreToChart(deg(lat2), deg(lon2));
        const shell::ChartPoint p[4] = {a, a, b, a};
        return store->LegCrossesUserLines(p, false);
    };
    EXPECT_TRUE(leg(59.9, 5.5, 60.1, 5.5));      // across the danger line
    EXPECT_FALSE(leg(60.9, 5.5, 61.1, 5.5));     // across the other line only
    EXPECT_TRUE(leg(61.9, 5.0, 62.1, 5.0));      // through the zone
    EXPECT_TRUE(leg(62.95, 5.05, 63.05, 5.05));  // into the field
    EXPECT_FALSE(leg(64, 5, 64, 5));             // no leg
}

TEST_F(StoreTest, LinePointsAreWrittenAsAText) {
    const int32_t line = AddObject(kLine, 35407407, 6045000);
    AddPoint(line, 1, 35407407, 6045000);
    AddPoint(line, 2, -35407407, -6045000);
    ASSERT_TRUE(store->WriteLinePoints(line));
    const std::string text = testsupport::TempDir::read(dir.path() / "Log" / "line.txt");
    const std::string head = "\n\nWP    Lat.          Lon.\n";
    const std::size_t body = text.find(head);
    ASSERT_NE(body, std::string::npos);
    EXPECT_EQ(text.substr(body + head.size()),
              "001:  59\xB0"
              "00.740'N  010\xB0"
              "04.500'E\n002:  59\xB0"
              "00.740'S  010\xB0"
              "04.500'W\n");
    EXPECT_FALSE(store->WriteLinePoints(0));
}

}  // namespace
}  // namespace userobjects::test
