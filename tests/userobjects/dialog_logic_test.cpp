#include <gtest/gtest.h>

#include <vector>

#include <algorithm>
#include <ctime>
#include <fstream>

#include "route_builder.h"
#include "shell/text/text_formats.h"
#include "store_fixture.h"
#include "userobjects/object_info.h"
#include "userobjects/object_painter.h"
#include "userobjects/point_list.h"
#include "userobjects/route_export.h"
#include "userobjects/rtz_hand_off.h"
#include "userobjects/track_dialog.h"

namespace userobjects::test {
namespace {

namespace fs = std::filesystem;

TEST(PointList, TypedPositionsFollowTheirLayout) {
    const struct {
        const char* text;
        bool longitude;
        bool ok;
        int32_t value;
        bool refused;
    } cases[] = {
        {"  5\xB0 30.250' N", false, true, 3302500, false},
        {" 59\xB0 30.250' S", false, true, -35702500, false},
        {" 00\xB0 00.000' N", false, false, 0, false},  // nothing is stored
        {" 95\xB0 10.000' N", false, false, 0, true},   // beyond the pole
        {" 90\xB0 00.001' N", false, false, 0, true},
        {" 90\xB0 00.000' N", false, true, 54000000, false},
        {"190\xB0 10.000' E", true, true, 179 * 600000 + 100000, false},
        {"190\xB0 00.000' E", true, true, 179 * 600000 + 599990, false},
        {"180\xB0 30.000' W", true, true, -(180 * 600000 + 300000), false},
        {"0x5\xB0 10.000' E", true, false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TypedPosition p = c.longitude ? ParseTypedLongitude(c.text) : ParseTypedLatitude(c.text);
        EXPECT_EQ(p.ok, c.ok);
        if (c.ok) { EXPECT_EQ(p.value, c.value); }
        EXPECT_EQ(!p.refusal.empty(), c.refused);
    }
    // Stored positions come back in the layout they are typed in.
    for (const char* typed : {" 05\xB0 30.250' N", " 59\xB0 42.600' S"}) {
        const TypedPosition p = ParseTypedLatitude(typed);
        EXPECT_EQ(shell::text::FormatLatLon(p.value, false), typed);
    }
    EXPECT_EQ(shell::text::FormatLatLon(ParseTypedLongitude("010\xB0 15.000' W").value, true), "010\xB0 15.000' W");
}

TEST_F(StoreTest, TheFirstCommitOfANewLineMakesItAndLaterOnesOnlyStorePoints) {
    int32_t selectedLine = 0;
    int points = 0;
    PointListTarget target;
    target.route = false;
    target.selectedLine = &selectedLine;
    target.lineColourCode = 3;
    target.newObjectPointCount = &points;
    CommitResult r = CommitRow(*store, target, 1, " 59\xB0 30.000' N", "010\xB0 30.000' E");
    EXPECT_TRUE(r.createdObject);
    EXPECT_TRUE(r.stored);
    ASSERT_NE(selectedLine, 0);
    r = CommitRow(*store, target, 2, " 59\xB0 31.000' N", "010\xB0 31.000' E");
    EXPECT_FALSE(r.createdObject);
    EXPECT_EQ(PointCount(selectedLine), 2);
    r = CommitRow(*store, target, 3, " 99\xB0 00.000' N", "010\xB0 31.000' E");
    EXPECT_FALSE(r.stored);
    EXPECT_NE(r.refusal.find("90 degrees"), std::string::npos);
    EXPECT_EQ(PointCount(selectedLine), 2);
    ObjectRecord line;
    ASSERT_EQ(store->ReadObject(kLine, selectedLine, &line), 0);
    EXPECT_EQ(line.style, 3);
}

TEST(TrackDialog, DeviationTextAndPeriods) {
    EXPECT_EQ(ParseDeviationText("0,25 NM"), 25);
    EXPECT_EQ(ParseDeviationText("0.5"), 50);
    EXPECT_EQ(ParseDeviationText("0,"), std::nullopt);
    EXPECT_EQ(ParseDeviationText(",25"), std::nullopt);
    EXPECT_EQ(ParseDeviationText("abc"), std::nullopt);
    EXPECT_EQ(DeviationText(25), "0.25 NM");
    EXPECT_EQ(PeriodItemOfDays(0, 11), 2);
    EXPECT_EQ(PeriodItemOfDays(1000, 11), 10);
    EXPECT_EQ(PeriodItemOfDays(2500, 11), -1);
    EXPECT_DOUBLE_EQ(DaysOfPeriodItem(0, 6), 0.25);
}

// The stored tracks shown by the date window or by the last period.
TEST(TrackDialog, TrackWindowOfTheSettings) {
    // 17 May 2024 14:00 local; the C times of local midnights (+1 s) by mktime.
    const double now = 45429 + 14.0 / 24;
    const auto midnight = [](int day) {
        std::tm t{};
        t.tm_year = 124, t.tm_mon = 4, t.tm_mday = day, t.tm_sec = 1, t.tm_isdst = 0;
        return static_cast<int64_t>(std::mktime(&t));
    };
    const int64_t nowSeconds = midnight(17) + 14 * 3600;
    constexpr int64_t kNoLimit = 315529201;
    struct Case {
        double days;
        int64_t after, after2;
    } cases[] = {{0, midnight(17), midnight(17)},
                 {0.5, midnight(17), nowSeconds - 43200},
                 {1.0 / 24, midnight(17), nowSeconds - 3600},
                 {7, midnight(10), midnight(10)},
                 {1000, kNoLimit, kNoLimit}};
    for (const Case& c : cases) {
        TrackFilter f;
        SetTrackWindow(&f, false, 45400, 45410, 45420, c.days, now, nowSeconds);
        EXPECT_EQ(f.from, kNoLimit) << c.days;
        EXPECT_EQ(f.to, kNoLimit) << c.days;
        EXPECT_EQ(f.after, c.after) << c.days;
        EXPECT_EQ(f.after2, c.after2) << c.days;
    }
    // Span: the three dates, the track start with the day start.
    TrackFilter span;
    SetTrackWindow(&span, true, 45429 - 2, 45429 - 1, 45429, 7, now, nowSeconds);
    EXPECT_EQ(span.from, midnight(15));
    EXPECT_EQ(span.to, midnight(16));
    EXPECT_EQ(span.after, midnight(17));
    EXPECT_EQ(span.after2, span.after);
}

TEST_F(StoreTest, SoundingsSkipShallowAndCrowdedPoints) {
    const int32_t track = AddObject(kTrack, 35400000, 6000000, "t", 1, static_cast<int32_t>(now));
    auto point = [&](int n, int32_t lat, int32_t lon, uint16_t depth) {
        PointRecord p;
        p.objectId = track;
        p.number = static_cast<int16_t>(n);
        p.lat = lat;
        p.lon = lon;
        p.depth = depth;
        p.depthScale = depth;
        p.time = static_cast<int32_t>(now);
        store->SavePoint(p);
    };
    point(1, 35400000, 6000000, 123);
    point(2, 35400050, 6000150, 200);  // 50 and 150 units on: skipped
    point(3, 35401000, 6001000, 5);    // shallower than a metre
    point(4, 35402000, 6002000, 87);
    ObjectRecord r;
    ASSERT_EQ(store->ReadObject(kTrack, track, &r), 0);
    r.valueB = 4;
    store->RewriteObject(r);
    SoundingSelection s;
    s.after = now - 10;
    ASSERT_TRUE(ExportSoundings(*store, dir.file("s.csv"), s));
    const std::string text = testsupport::TempDir::read(dir.file("s.csv"));
    EXPECT_NE(text.find(" 59\xB0"
                        "00.000'N;010\xB0"
                        "00.000'E;12,3\n"),
              std::string::npos);
    EXPECT_NE(text.find(";8,7\n"), std::string::npos);
    EXPECT_EQ(text.find(";20,0"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    EXPECT_FALSE(ExportSoundings(*store, dir.path() / "none" / "s.csv", s));
}

TEST_F(StoreTest, TheInformationDialogWritesNamesFillsAndTexts) {
    const int32_t area = AddObject(kLine, 100, 100, "area", 13);
    const int32_t zone = AddObject(kZone, 200, 200, "zone", 21);
    ObjectInfoModel m(*store);
    PickedItem item;
    store->ReadObject(kLine, area, &item.object);
    m.Activate(item, nullptr);
    EXPECT_TRUE(m.fillVisible);
    EXPECT_TRUE(m.fillOn);
    m.fillOn = false;
    m.fieldsChanged = true;
    m.SaveChanges();
    ObjectRecord r;
    store->ReadObject(kLine, area, &r);
    EXPECT_EQ(r.style, 23);
    item.object = r;
    m.Activate(item, nullptr);
    m.fillOn = true;
    m.fieldsChanged = true;
    m.SaveChanges();
    store->ReadObject(kLine, area, &r);
    EXPECT_EQ(r.style, 13);

    store->ReadObject(kZone, zone, &item.object);
    m.Activate(item, nullptr);
    EXPECT_FALSE(m.fillOn);
    m.fillOn = true;
    m.fieldsChanged = true;
    m.SaveChanges();
    store->ReadObject(kZone, zone, &r);
    EXPECT_EQ(r.style, 1);

    // "@12.5" makes a depth label of 12 m; an empty text removes the record.
    item.object = r;
    m.Activate(item, nullptr);
    store->WriteInfo(zone, 0, "old text");
    m.name = "@12.5";
    m.nameChanged = true;
    m.freeText.clear();
    m.textChanged = true;
    m.SaveChanges();
    store->ReadObject(kZone, zone, &r);
    EXPECT_EQ(r.valueA, 120);
    EXPECT_EQ(r.style, 6);
    EXPECT_FALSE(store->HasInfo(zone, 0));
}

TEST_F(StoreTest, RouteHeaderTextsAreWrittenOnlyThroughTheFirstWaypoint) {
    const int32_t route = AddObject(kRoute, 100, 100, "r", 2);
    auto active = MakeRoute("r", route);
    AddWaypoint(*active, 60, 5);
    AddWaypoint(*active, 60.1, 5);
    ObjectInfoModel m(*store);
    PickedItem item;
    store->ReadObject(kRoute, route, &item.object);
    item.waypointIndex = 1;
    item.waypointNumber = 2;
    m.Activate(item, active.get());
    m.from = "Bergen";
    m.freeText = "wp two";
    m.textChanged = true;
    m.SaveChanges();
    EXPECT_EQ(store->ReadInfo(route, 2), "wp two");
    item.waypointIndex = 0;
    item.waypointNumber = 1;
    m.Activate(item, active.get());
    EXPECT_TRUE(m.routeInfoShown);
    m.from = "Bergen";
    m.to = "Oslo";
    m.freeText = "route text";
    m.textChanged = true;
    m.SaveChanges();
    EXPECT_EQ(store->ReadInfo(route, 1), "{FR}Bergen\r\n{TO}Oslo\r\nroute text");
    EXPECT_EQ(active->from, "Bergen");
}

// The route exchange's stand-in: files are a route count and name.
class FakeRtz : public RtzHandOff {
public:
    bool Load(const std::string& file, std::string* reason) override {
        if (file.find("bad") != std::string::npos) return *reason = "not an RTZ file", false;
        loaded = true;
        return true;
    }
    bool ToRoute(shell::R_typ* route, std::string*) override {
        *route = *source;
        return loaded;
    }
    bool FromRoute(const shell::R_typ& route, std::string*) override {
        saved = route.count;
        return true;
    }
    bool Save(const std::string& file, std::string* reason) override {
        std::ofstream out(file);
        if (!out) return *reason = "cannot write", false;
        out << "rtz " << saved;
        return true;
    }
    void Free() override { loaded = false; }
    const shell::R_typ* source = nullptr;
    bool loaded = false;
    int saved = 0;
};

TEST_F(StoreTest, RoutesGoOutInEveryFormatAndAFailureIsNeverSaved) {
    auto route = MakeRoute("id: 42", 0);
    AddWaypoint(*route, 60, 5);
    AddWaypoint(*route, 60.1, 5);
    RouteExporter x(*store);
    EXPECT_EQ(x.DefaultFileName(*route, false), "id# 42.lst");
    EXPECT_EQ(x.DefaultFileName(*route, true), "*.lst");
    std::snprintf(route->name, sizeof route->name, "../../etc/passwd");
    EXPECT_EQ(x.DefaultFileName(*route, false), "_.._etc_passwd.lst");
    EXPECT_EQ(SafeFileName(".."), "");
    std::string proposed;
    EXPECT_NE(x.ExtensionQuestion("/d/a.csv", RouteFileKind::kLst, &proposed), "");
    EXPECT_EQ(proposed, "/d/a.lst");
    EXPECT_EQ(x.ExtensionQuestion("/d/a.lst", RouteFileKind::kLst, &proposed), "");

    for (const char* name : {"r.lst", "r.csv", "r.pdf"}) {
        const SaveOutcome o = x.Save(*route, dir.file(name));
        EXPECT_TRUE(o.ok) << name;
        EXPECT_EQ(o.caption, "Saved");
        EXPECT_GT(fs::file_size(dir.file(name)), 0u) << name;
    }
    EXPECT_EQ(x.rememberedType, RouteFileKind::kPdf);
    // With the route report generator linked, a PDF is its report: asked
    // for, told later by the report viewer; its refusal is a failure.
    std::vector<fs::path> asked;
    x.reportPdf = [&asked](const fs::path& file, std::string* error) {
        asked.push_back(file);
        if (file.filename() == "refused.pdf") *error = "Failed to prepare route data.";
        return file.filename() != "refused.pdf";
    };
    const SaveOutcome queued = x.Save(*route, dir.file("report.pdf"));
    EXPECT_TRUE(queued.ok);
    EXPECT_FALSE(queued.shown);
    EXPECT_FALSE(fs::exists(dir.file("report.pdf"))) << "the generator writes it, not the table";
    const SaveOutcome refused = x.Save(*route, dir.file("refused.pdf"));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.caption, "Save failed");
    EXPECT_EQ(refused.text, "Failed to prepare route data.");
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(x.Save(*route, dir.file("r2.csv")).ok) << "other formats stay the route's own";
    x.reportPdf = nullptr;
    const SaveOutcome failed = x.Save(*route, dir.path() / "missing" / "r.csv");
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.caption, "Save failed");
    // RTZ: without the route exchange a clear failure; with it, written.
    EXPECT_FALSE(x.Save(*route, dir.file("r.rtz")).ok);
    FakeRtz rtz;
    store->rtz = &rtz;
    EXPECT_TRUE(x.Save(*route, dir.file("r.rtzp")).ok);
    EXPECT_EQ(testsupport::TempDir::read(dir.file("r.rtzp")), "rtz 2");
    // A one-waypoint route is refused without a message.
    auto single = MakeRoute("one", 1);
    AddWaypoint(*single, 60, 5);
    EXPECT_FALSE(x.Save(*single, dir.file("one.rtz")).shown);
    // The viewer's lines go to the file chosen.
    const std::vector<std::string> lines{"a", "b"};
    EXPECT_TRUE(x.Save(*route, dir.file("chosen.txt"), &lines).ok);
    EXPECT_EQ(testsupport::TempDir::read(dir.file("chosen.txt")), "a\r\nb\r\n");
}

TEST_F(StoreTest, AnRtzRouteIsStoredAndReplacesTheOneOfItsIdOnlyWhenAsked) {
    FakeRtz rtz;
    store->rtz = &rtz;
    auto source = MakeRoute("From RTZ", 0);
    AddWaypoint(*source, 60, 5).name = "first note";
    AddWaypoint(*source, 60.1, 5.1);
    source->from = "Bergen";
    rtz.source = source.get();
    shell::R_typ loaded;
    EXPECT_FALSE(store->ImportRtzFile("bad.rtz", &loaded));
    EXPECT_EQ(boxes.back().text, "File load failed\nReason:not an RTZ file");
    ASSERT_TRUE(store->ImportRtzFile("good.rtz", &loaded));
    const int32_t id = loaded.routeId;
    EXPECT_EQ(loaded.loadPending, 1);
    EXPECT_EQ(PointCount(id), 2);
    EXPECT_EQ(store->ReadInfo(id, 1), "{FR}Bergen\r\nfirst note");

    source->routeId = id;  // the same route again
    answerYes = false;
    ASSERT_TRUE(store->ImportRtzFile("good.rtz", &loaded));
    EXPECT_NE(loaded.routeId, id);
    ObjectRecord r;
    EXPECT_EQ(store->ReadObject(kRoute, id, &r), 0);
    answerYes = true;
    ASSERT_TRUE(store->ImportRtzFile("good.rtz", &loaded));
    EXPECT_EQ(loaded.routeId, id);
}

}  // namespace
}  // namespace userobjects::test
