#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/zip/zip_archive.h"
#include "route_builder.h"
#include "shell/globals.h"
#include "store_fixture.h"
#include "userobjects/lst_format.h"
#include "userobjects/object_copy.h"
#include "userobjects/route_files.h"
#include "userobjects/store_geo.h"

namespace userobjects::test {
namespace {

namespace fs = std::filesystem;

class FilesTest : public StoreTest {
protected:
    // Every object of the store: type, name, first position, points, texts.
    std::string Dump(TDbObj& s) {
        std::string out;
        s.ForEachObjectAnyType([&](const ObjectRecord& r) {
            char line[160];
            std::snprintf(line, sizeof line, "%d %s %d %d %d %d style %d A %d\n", r.type, r.Name().c_str(), r.lat1,
                          r.lon1, r.lat2, r.lon2, r.style, r.valueA);
            out += line;
            s.ForEachPoint(r.id, [&](const PointRecord& p) {
                std::snprintf(line, sizeof line, "  %d: %d %d %u %u %d %u %u %u %u %u\n", p.number, p.lat, p.lon,
                              p.speed, p.course, p.waterTemp, p.depth, p.windSpeed, p.windDir, p.marker, p.extra);
                out += line;
                bool found = false;
                const std::string t = s.ReadInfo(r.id, p.number, &found);
                if (found) out += "  text " + std::to_string(p.number) + ": " + t + "\n";
                return true;
            });
            bool found = false;
            const std::string t = s.ReadInfo(r.id, 0, &found);
            if (found) out += "  text: " + t + "\n";
            return true;
        });
        return out;
    }
    CopyResult Import(const fs::path& file, CopyOptions o, CopyContext* c = nullptr) {
        CopyContext local;
        CopyContext& ctx = c ? *c : local;
        ctx.file = file;
        return CopyUserObjects(*store, o, ctx);
    }
    static CopyOptions All() {
        CopyOptions o;
        o.tracks = o.routes = o.symbols = o.lines = true;
        return o;
    }
};

TEST_F(FilesTest, TheRouteWriterWritesTheLstRecords) {
    auto route = MakeRoute("A route name of exactly forty characters", 7);
    std::snprintf(route->comment, sizeof route->comment, "second");
    shell::WP_typ& a = AddWaypoint(*route, 60 + 23.5 / 60, 5 + 19.25 / 60);
    a.lane = 20;
    a.turnRadius = 50;
    a.speed = 120;
    a.legMode = 1;
    a.warnMode = 1;
    a.warnValue = 5;
    a.name = std::string(200, 'n');
    shell::WP_typ& b = AddWaypoint(*route, 59.9, 10 + 44.0 / 60);
    b.legMode = 2;
    b.lane = 20;
    b.name = "first\r\nsecond";
    shell::WP_typ& c = AddWaypoint(*route, 0, 0);
    c.delay = 15;
    c.warnMode = 2;
    c.warnValue = 3;
    shell::WP_typ& cp = route->wp[shell::kFirstCriticalPointSlot];
    route->criticalPointCount = 1;
    cp.lane = 150;
    cp.index = 1;
    cp.warnMode = 2;
    cp.warnValue = 1;
    store->WriteInfo(7, 1, "{FR}Bergen\r\n{TO}Oslo\r\n{SW}ref\r\nfree");
    ObjectRecord linked;
    linked.type = kRouteLinked;
    linked.id = 200001;
    linked.lat1 = 36000000;
    linked.lat2 = 36060000;
    linked.lon1 = linked.lon2 = 6000000;
    linked.time = 7;
    linked.style = 2;
    linked.valueB = 44;
    ASSERT_EQ(store->AddObject(&linked), 0);

    const fs::path file = dir.file("route.lst");
    ASSERT_TRUE(WriteRouteLst(*store, *route, file));
    const std::string n73(73, 'n'), n54(54, 'n');
    EXPECT_EQ(testsupport::TempDir::read(file),
              "$PODNR,0,0,A route name of exactly forty\r\n"
              "$PODNP,8,6023.500,N,00519.250,E,10,20,100\r\n"
              "$PODNP,9,6023.500,N,00519.250,E,20,50,120,0,G,T,5\r\n"
              "$PODNI,{FR}Bergen\r\n$PODNI,{TO}Oslo\r\n"
              "$PODNI," +
                  n73 + "\r\n$PODNI," + n73 + "\r\n$PODNI," + n54 +
                  "\r\n"
                  "$PODNP,13,5954.000,N,01044.000,E,20,0,0\r\n"
                  "$PODNI,first\r\n$PODNI,second\r\n"
                  "$PODNP,9,0000.000,S,00000.000,W,0,0,0,15,L,D,3\r\n"
                  "$PODNP,10,600,N,0100,E,150,0,1,0,L,D,1\r\n"
                  "$PODNP,11,6000.000,N,01000.000,E,44,0,2\r\n"
                  "$PODNP,12,6006.000,N,01000.000,E,44,0,2\r\n");
    // A file that cannot be written is a failure.
    EXPECT_FALSE(WriteRouteLst(*store, *route, dir.path() / "missing" / "x.lst"));
}

TEST_F(FilesTest, CoordinatesOfPointAndObjectSentencesReadAsTheFilesMeanThem) {
    int32_t v = 0;
    ASSERT_TRUE(ParseLstCoordinate("5930.123", "N", false, true, &v));
    EXPECT_EQ(v, 35701234);
    ASSERT_TRUE(ParseLstCoordinate("5930.123", "N", false, false, &v));
    EXPECT_EQ(v, 35701229);
    ASSERT_TRUE(ParseLstCoordinate("01015.000", "W", true, false, &v));
    EXPECT_EQ(v, -6150000);
    for (const char* bad : {"", "5", "ab30.0", "59xx"}) EXPECT_FALSE(ParseLstCoordinate(bad, "N", false, true, &v));
    EXPECT_FALSE(ParseLstCoordinate("5930.0", "E", false, true, &v));
    EXPECT_EQ(LstPosition(0, 0), "0000.000,S,00000.000,W");
    std::string name = "150312 0830 Buoy";
    const int64_t t = TakeNameTime(&name, 5);
    EXPECT_EQ(name, "Buoy");
    std::tm local{};
    const std::time_t tt = static_cast<std::time_t>(t);
    localtime_r(&tt, &local);
    EXPECT_EQ(local.tm_year, 112);
    EXPECT_EQ(local.tm_mon, 2);
    EXPECT_EQ(local.tm_mday, 15);
    name = "no date here";
    EXPECT_EQ(TakeNameTime(&name, 5), 5);
}

TEST_F(FilesTest, ARouteWrittenAndImportedAgainKeepsItsWaypointsAndTexts) {
    auto route = MakeRoute("Bergen - Oslo", 7);
    shell::WP_typ& a = AddWaypoint(*route, 60.4, 5.3);
    a.legMode = 1;
    a.lane = 25;
    a.warnMode = 1;
    a.warnValue = 4;
    a.name = "Leave the pier";
    shell::WP_typ& b = AddWaypoint(*route, 59.9, 10.7);
    b.lane = 30;
    b.turnRadius = 40;
    b.speed = 95;
    b.delay = 10;
    b.warnMode = 2;
    b.warnValue = 2;
    AddWaypoint(*route, 59.0, 10.0);
    store->WriteInfo(7, 1, "{FR}Bergen\r\n{OW}Mate\r\n");
    const fs::path file = dir.file("Bergen.lst");
    ASSERT_TRUE(WriteRouteLst(*store, *route, file));

    testsupport::TempDir other;
    StoreSettings s;
    s.programFolder = other.path();
    TDbObj fresh(s, Hooks());
    ASSERT_TRUE(fresh.OpenDatabase());
    CopyOptions o;
    o.routes = o.singleRoute = true;
    CopyContext c;
    c.file = file;
    const CopyResult r = CopyUserObjects(fresh, o, c);
    EXPECT_EQ(r.routes, 1);
    ASSERT_GT(r.importedRouteId, 0);
    ObjectRecord rec;
    ASSERT_EQ(fresh.ReadObject(kRoute, r.importedRouteId, &rec), 0);
    EXPECT_EQ(rec.Name(), "Bergen - Oslo");
    EXPECT_EQ(rec.style, 2);
    PointRecord p1, p2;
    ASSERT_EQ(fresh.ReadPoint(rec.id, 1, &p1), 0);
    ASSERT_EQ(fresh.ReadPoint(rec.id, 2, &p2), 0);
    EXPECT_EQ(p1.lat, 36240005);  // the file's thousandths of a minute, read to their middle
    EXPECT_EQ(p1.lon, 3180005);
    EXPECT_EQ(p1.windDir, 1);     // great circle
    EXPECT_EQ(p1.marker, 1);      // "T" replaces the default lane
    EXPECT_EQ(p1.depth, 20);      // the route's default turn radius
    EXPECT_EQ(p1.extra, 100);     // and default speed
    EXPECT_EQ(p2.speed, 30);      // lane
    EXPECT_EQ(p2.depth, 40);      // turn radius
    EXPECT_EQ(p2.windSpeed, 95);  // speed
    EXPECT_EQ(p2.waterTemp, 10);  // delay
    EXPECT_EQ(p2.marker, 2);
    EXPECT_EQ(p2.extra, 2);
    EXPECT_EQ(fresh.ReadInfo(rec.id, 1), "{FR}Bergen\r\n{OW}Mate\r\nLeave the pier");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Import");
    EXPECT_NE(boxes[0].text.find("Bergen - Oslo"), std::string::npos);
}

TEST_F(FilesTest, AnObjectFileStoresSymbolsLinesAreasAndZones) {
    const fs::path file = dir.write("objects.lst",
                                    "$PODNS,15,1,5930.000,N,01030.000,E,150312 0830 Buoy\r\n"
                                    "$PODNI,Painted red{}Lit at night\r\n"
                                    "$PODNS,3,2,5931.000,N,01031.000,E,@12.5\r\n"
                                    "$PODNS,20,3,5932.000,N,01032.000,E,Fence\r\n"
                                    "$PODNP,5932.000,N,01032.000,E\r\n"
                                    "$PODNP,5933.000,N,01033.000,E\r\n"
                                    "$PODNS,30,4,5934.000,N,01034.000,E,Area\r\n"
                                    "$PODNP,5934.000,N,01034.000,E\r\n"
                                    "$PODNP,5935.000,N,01034.000,E\r\n"
                                    "$PODNP,5935.000,N,01035.000,E\r\n"
                                    "$PODNS,22,5,5936.000,N,01036.000,E, \r\n"
                                    "$PODNP,5936.000,N,01036.000,E\r\n"
                                    "$PODNP,5937.000,N,01036.000,E\r\n"
                                    "$PODNS,25,1,5938.000,N,01038.000,E,lonely\r\n"
                                    "$PODNS,1,1,5939.000,N,01039.000,E,after\r\n"
                                    "$PODNS,150,1,5939.000,N,01039.000,E,bad kind\r\n"
                                    "$PODNS,1,1,5939.000,N,01039.000,X,bad letter\r\n");
    const CopyResult r = Import(file, All());
    EXPECT_EQ(r.symbols, 3);
    EXPECT_EQ(r.lines, 3);
    std::vector<ObjectRecord> symbols, lines, zones;
    store->ForEachObject(kSymbol, [&](const ObjectRecord& o) { return symbols.push_back(o), true; });
    store->ForEachObject(kLine, [&](const ObjectRecord& o) { return lines.push_back(o), true; });
    store->ForEachObject(kZone, [&](const ObjectRecord& o) { return zones.push_back(o), true; });
    ASSERT_EQ(symbols.size(), 3u);
    std::sort(symbols.begin(), symbols.end(),
              [](const ObjectRecord& a, const ObjectRecord& b) { return a.lat1 < b.lat1; });
    EXPECT_EQ(symbols[0].Name(), "Buoy");
    EXPECT_EQ(symbols[0].valueB, 36);  // kind 15 is symbol 48, less 12
    EXPECT_EQ(symbols[0].style, 1);
    EXPECT_EQ(store->ReadInfo(symbols[0].id, 0), "Painted red\r\nLit at night");
    EXPECT_EQ(symbols[1].Name(), "@");
    EXPECT_EQ(symbols[1].valueA, 125);
    EXPECT_EQ(symbols[2].Name(), "after");  // the broken zone pair did not swallow it
    ASSERT_EQ(lines.size(), 2u);
    std::sort(lines.begin(), lines.end(), [](const ObjectRecord& a, const ObjectRecord& b) { return a.lat1 < b.lat1; });
    EXPECT_EQ(PointCount(lines[0].id), 2);
    EXPECT_EQ(lines[1].style, 14);  // kind 30: colour + 10
    PointRecord corner;
    ASSERT_EQ(store->ReadPoint(lines[1].id, 3, &corner), 0);
    EXPECT_EQ(corner.extra, 9999);
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones[0].Name(), "");
    EXPECT_EQ(zones[0].lat2, 35770005);
}

TEST_F(FilesTest, GarbageAndTruncatedLstFilesStoreOnlyWholeObjects) {
    const std::string garbage = "\x01\x02 not a sentence\n$PODNR\n$PODNP,9,zz,N\n$PODNS,,,,\n" + std::string(500, 'x');
    EXPECT_EQ(Import(dir.write("garbage.lst", garbage), All()).errors, 0);
    EXPECT_EQ(Dump(*store), "");

    auto route = MakeRoute("Truncated", 3);
    for (int i = 0; i < 5; ++i) AddWaypoint(*route, 60 + i * 0.1, 5);
    ASSERT_TRUE(WriteRouteLst(*store, *route, dir.file("full.lst")));
    const std::string full = testsupport::TempDir::read(dir.file("full.lst"));
    const CopyResult r = Import(dir.write("cut.lst", full.substr(0, full.size() * 2 / 3)), All());
    EXPECT_EQ(r.routes, 1);
    EXPECT_GT(PointCount(r.importedRouteId), 0);
    EXPECT_LT(PointCount(r.importedRouteId), 5);
}

TEST_F(FilesTest, ABackupRestoresWhatWasExported) {
    auto deg = [](double d) { return static_cast<int32_t>(d * 600000); };
    const int32_t route = AddObject(kRoute, deg(60), deg(5), "Backup route", 2, 1000);
    for (int i = 1; i <= 3; ++i) AddPoint(route, i, deg(60 + i * 0.1), deg(5));
    AddPoint(route, 501, deg(60.15), deg(5));
    store->WriteInfo(route, 1, "{FR}Here\r\n");
    store->WriteInfo(route, 2, "wp two");
    ObjectRecord linked;
    linked.type = kRouteLinked;
    linked.id = store->NewObjectId(kSymbol);
    linked.lat1 = deg(61);
    linked.time = route;
    linked.style = 3;
    ASSERT_EQ(store->AddObject(&linked), 0);
    const int32_t track = AddObject(kTrack, deg(58), deg(4), "track", 1);
    for (int i = 1; i <= 4; ++i) AddPoint(track, i, deg(58 + i * 0.01), deg(4));
    const int32_t symbol = AddObject(kSymbol, deg(57), deg(3), "buoy", 3);
    store->WriteInfo(symbol, 0, "symbol text");
    const int32_t line = AddObject(kLine, deg(56), deg(2), "line", 1);
    AddPoint(line, 1, deg(56), deg(2));
    AddPoint(line, 2, deg(56.1), deg(2));

    CopyContext c;
    c.file = dir.file("backup.zip");
    CopyOptions out = All();
    out.exportMode = true;
    const CopyResult exported = CopyUserObjects(*store, out, c);
    EXPECT_TRUE(exported.written);
    EXPECT_EQ(exported.routes, 1);
    EXPECT_EQ(exported.tracks, 1);
    EXPECT_EQ(exported.symbols, 1);
    EXPECT_EQ(exported.lines, 2);  // the line and the route-linked record
    EXPECT_TRUE(fs::exists(dir.file("backup.txt")));

    testsupport::TempDir other;
    StoreSettings s;
    s.programFolder = other.path();
    TDbObj fresh(s, Hooks());
    ASSERT_TRUE(fresh.OpenDatabase());
    CopyContext in;
    in.file = c.file;
    const CopyResult imported = CopyUserObjects(fresh, All(), in);
    EXPECT_EQ(imported.pendingError, 0);
    EXPECT_EQ(imported.routes, 1);
    EXPECT_EQ(imported.tracks, 1);
    ObjectRecord r;
    ASSERT_EQ(fresh.ReadObject(kRoute, route, &r), 0);  // routes keep their id
    EXPECT_EQ(r.time, 1328800001);                      // an old route went out in the new layout
    EXPECT_EQ(PointCount(route), 4);
    int restoredPoints = 0;
    fresh.ForEachPoint(route, [&](const PointRecord&) { return ++restoredPoints, true; });
    EXPECT_EQ(restoredPoints, 4);  // the critical point came along
    EXPECT_EQ(fresh.ReadInfo(route, 2), "wp two");
    int linkedCount = 0;
    fresh.ForEachObject(kRouteLinked, [&](const ObjectRecord& l) { return linkedCount += l.time == route, true; });
    EXPECT_GE(linkedCount, 1);
    int symbols = 0;
    fresh.ForEachObject(kSymbol, [&](const ObjectRecord& o) {
        EXPECT_EQ(fresh.ReadInfo(o.id, 0), "symbol text");
        return ++symbols, true;
    });
    EXPECT_EQ(symbols, 1);
    // Restoring into the store it came from stores nothing twice.
    const std::string before = Dump(fresh);
    CopyUserObjects(fresh, All(), in);
    EXPECT_EQ(Dump(fresh), before);
}

// A backup whose data file is the given bytes.
fs::path BackupOf(const testsupport::TempDir& dir, const std::string& name, const std::string& data) {
    const fs::path zip = dir.file(name);
    EXPECT_EQ(platform::zip::WriteZip(zip, {{"rorivi.dat", data, {}}}), platform::zip::ZipError::kNone);
    return zip;
}

TEST_F(FilesTest, ABadBackupIsAnErrorAndKeepsWhatIsStored) {
    const int32_t keep = AddObject(kSymbol, 100, 100, "kept");
    const int32_t route = AddObject(kRoute, 200, 200, "route");
    AddPoint(route, 1, 200, 200);
    AddPoint(route, 2, 300, 300);
    CopyContext c;
    c.file = dir.file("good.zip");
    CopyOptions out;
    out.exportMode = out.routes = true;
    ASSERT_TRUE(CopyUserObjects(*store, out, c).written);
    std::string data;
    ASSERT_EQ(platform::zip::ReadZipMember(c.file, "rorivi.dat", &data), platform::zip::ZipError::kNone);

    struct Case {
        const char* what;
        std::string bytes;
        int code;
    };
    std::string wrongCrc = data;
    wrongCrc[wrongCrc.size() - 1] ^= 0x55;
    std::string longText = data;
    // The first point's text length word, after the 64-byte record and the 38-byte point.
    longText[64 + 38] = static_cast<char>(0xC1);
    longText[64 + 39] = static_cast<char>(0x12);  // 4801
    std::string badType = data;
    badType[2] = 11;
    const Case cases[] = {{"wrong CRC", wrongCrc, 6},
                          {"text too long", longText, 3},
                          {"bad type", badType, 2},
                          {"truncated", data.substr(0, data.size() - 10), 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        store->DeleteObject(kRoute, route);
        boxes.clear();
        CopyContext in;
        in.file = BackupOf(dir, "bad.zip", k.bytes);
        const CopyResult r = CopyUserObjects(*store, All(), in);
        EXPECT_EQ(r.pendingError, k.code);
        EXPECT_EQ(r.routes, 0);
        ObjectRecord o;
        EXPECT_NE(store->ReadObject(kRoute, route, &o), 0);  // nothing of the bad block
        EXPECT_EQ(store->ReadObject(kSymbol, keep, &o), 0);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().caption, "Transferred");
        EXPECT_NE(boxes.back().text.find("error:1"), std::string::npos);
    }
    EXPECT_EQ(PendingErrorMessage(*store, 6).text, "CRC checksum error !");

    // A damaged zip (its own CRC wrong) and a zip without the data file.
    std::string zipBytes = testsupport::TempDir::read(c.file);
    CopyContext in;
    in.file = dir.write("nodata.zip", "garbage");
    boxes.clear();
    EXPECT_TRUE(CopyUserObjects(*store, All(), in).noData);
    EXPECT_EQ(boxes.back().text, "No data available !");
    in.file = dir.file("escape.zip");
    ASSERT_EQ(platform::zip::WriteZip(in.file, {{"other.dat", data, {}}}), platform::zip::ZipError::kNone);
    EXPECT_TRUE(CopyUserObjects(*store, All(), in).noData);
}

TEST_F(FilesTest, ArchiveAndDeleteRemovesObjectsOnlyAfterTheArchiveIsWritten) {
    const int32_t symbol = AddObject(kSymbol, 100, 100, "old", 1, 1000);
    CopyContext c;
    c.copyFrom = 0;
    CopyOptions o;
    o.archive = true;
    o.symbols = true;
    const CopyResult r = CopyUserObjects(*store, o, c);
    EXPECT_TRUE(r.written);
    ObjectRecord rec;
    EXPECT_NE(store->ReadObject(kSymbol, symbol, &rec), 0);
    const fs::path archive = dir.path() / "data" / "deleted.zip";
    ASSERT_TRUE(fs::exists(archive));
    CopyContext in;
    in.file = archive;
    EXPECT_EQ(CopyUserObjects(*store, All(), in).symbols, 1);

    // An archive that cannot be written deletes nothing.
    const int32_t second = AddObject(kSymbol, 300, 300, "second", 1, 1000);
    fs::remove(archive);
    fs::create_directories(archive);  // a folder where the archive should go
    CopyUserObjects(*store, o, c);
    EXPECT_EQ(store->ReadObject(kSymbol, second, &rec), 0);
}

TEST_F(FilesTest, TheCsvTableOfARoute) {
    auto route = MakeRoute("Coast", 0);
    route->defaultSpeed = 0;  // filled with 8.0 kn
    route->routeDate = 45000.5;
    shell::WP_typ& a = AddWaypoint(*route, 59.5, 10.25);
    a.legLength = 10.0f;
    a.turnArc = 0.25f;
    a.legCourse = 90.0f;
    a.lane = 15;
    a.name = "Keep; clear\r\nof rocks";
    shell::WP_typ& b = AddWaypoint(*route, -0.5, -10.5);
    b.legLength = 0;
    const std::string csv = RouteCsvText(*store, *route);
    EXPECT_EQ(route->defaultSpeed, 80);
    EXPECT_EQ(csv,
              "WP;Lat.;Lon.;Dist.(NM);Brg.;Spd.(Knot);Lane(NM);Turn(NM);Delay(min);Leg time(min);Notes;\r\n"
              "1; 59\xB0"
              "30.000'N;010\xB0"
              "15.000'E;10,2;90,0\xB0;8,0;0,15;0,20;0;77;Keep: clear, of rocks;\r\n"
              "2; 00\xB0"
              "30.000'S;010\xB0"
              "30.000'W;;;;;;;;;\r\n"
              "\r\nName;From;To;Owner;Tags;Date;Length(NM);WPs;\r\n"
              "Coast;;;;;15.03.2023 12:00:00;10.25 NM;\r\n");
}

TEST_F(FilesTest, TheRouteSnapshotNeedsAnIdAndTwoWaypoints) {
    auto route = MakeRoute("id: 12", 12);
    AddWaypoint(*route, 60, 5);
    EXPECT_FALSE(SaveRouteSnapshot(*store, *route, "delete"));
    AddWaypoint(*route, 61, 5);
    ASSERT_TRUE(SaveRouteSnapshot(*store, *route, "delete"));
    const std::string id = testsupport::TempDir::read(dir.path() / "Data" / "RouteSnapshot.id");
    EXPECT_NE(id.find("route_num=12"), std::string::npos);
    EXPECT_NE(id.find("route_name=\r\n"), std::string::npos);
    EXPECT_NE(id.find("route_operation=delete"), std::string::npos);
    EXPECT_NE(id.find("route_restored=0"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir.path() / "Data" / "RouteSnapshot.lst"));
}

// Undo is offered for a snapshot only while both its files are there and
// undo has not restored it; a snapshot taken now offers it at once.
TEST_F(FilesTest, UndoIsOfferedForASnapshotWithBothFilesNotYetRestored) {
    const fs::path data = dir.path() / "Data";
    struct Case {
        const char* what;
        const char* id;  // the .id file's text; null: no such file
        bool lst;
        bool undoable;
    } cases[] = {
        {"both files, not restored", "[RouteSnapshot]\r\nroute_num=12\r\nroute_restored=0\r\n", true, true},
        {"both files, restored", "[RouteSnapshot]\r\nroute_num=12\r\nroute_restored=1\r\n", true, false},
        {"no restored key", "[RouteSnapshot]\r\nroute_num=12\r\n", true, true},
        {".id without .lst", "[RouteSnapshot]\r\nroute_restored=0\r\n", false, false},
        {".lst without .id", nullptr, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data);
        fs::create_directories(data);
        if (c.id) std::ofstream(data / "RouteSnapshot.id", std::ios::binary) << c.id;
        if (c.lst) std::ofstream(data / "RouteSnapshot.lst") << "x\n";
        EXPECT_EQ(RouteSnapshotUndoable(dir.path()), c.undoable);
    }
    fs::remove_all(data);
    fs::create_directories(data / "RouteSnapshot.id");  // unreadable as a file
    std::ofstream(data / "RouteSnapshot.lst") << "x\n";
    EXPECT_FALSE(RouteSnapshotUndoable(dir.path()));
    fs::remove_all(data);

    auto route = MakeRoute("Coast", 12);
    AddWaypoint(*route, 60, 5);
    AddWaypoint(*route, 61, 5);
    ASSERT_TRUE(SaveRouteSnapshot(*store, *route, "edit"));
    EXPECT_TRUE(RouteSnapshotUndoable(dir.path()));
}

TEST_F(FilesTest, SerialObjectsAreStoredAndDeletedOnlyFromTheObjectInput) {
    SerialObjectReceiver rx(*store);
    // The name stands from the 41st character on.
    auto named = [](std::string head, const char* name) {
        head.resize(40, ' ');
        return head + name;
    };
    rx.ParseReceivedObjectSentence(named("$PODNS 115 1 5930.000 N 01030.000 E", "Buoy"), true);
    rx.ParseReceivedObjectSentence(named("$PODNS 120 2 5931.000 N 01031.000 E", "Line"), true);
    EXPECT_GE(rx.openLineId(), 200000);
    rx.ParseReceivedObjectSentence("$PODNP 5931.000 N 01031.000 E", true);
    rx.ParseReceivedObjectSentence("$PODNP,5932.000,N,01032.000,E*4A", true);
    const int32_t line = rx.openLineId();
    rx.ParseReceivedObjectSentence("$GPGGA,whatever", true);
    EXPECT_EQ(rx.openLineId(), 0);
    EXPECT_EQ(PointCount(line), 2);
    ObjectRecord r;
    ASSERT_EQ(store->ReadObject(kLine, line, &r), 0);
    EXPECT_EQ(r.Name(), "Line");
    int symbols = 0;
    store->ForEachObject(kSymbol, [&](const ObjectRecord& o) {
        EXPECT_GE(o.id, 200000);
        EXPECT_EQ(o.valueB, 36);
        return ++symbols, true;
    });
    EXPECT_EQ(symbols, 1);
    const int32_t mine = AddObject(kSymbol, 5, 5, "mine");

    rx.ParseReceivedObjectSentence("$PODNS 100 0 0000.000 N 00000.000 E", false);  // another input
    EXPECT_EQ(store->ReadObject(kLine, line, &r), 0);
    rx.ParseReceivedObjectSentence("$PODNS,100,0,0000.000,N,00000.000,E", true);
    EXPECT_NE(store->ReadObject(kLine, line, &r), 0);
    EXPECT_EQ(PointCount(line), 0);
    EXPECT_EQ(store->ReadObject(kSymbol, mine, &r), 0);
}

}  // namespace
}  // namespace userobjects::test
