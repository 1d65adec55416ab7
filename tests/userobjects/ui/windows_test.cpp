#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>

#include "../fake_viewport.h"
#include "../route_builder.h"
#include "../store_fixture.h"
#include "userobjects/object_painter.h"
#include "userobjects/overlay_painters.h"
#include "userobjects/route_export.h"
#include "userobjects/route_files.h"
#include "userobjects/store_geo.h"
#include "userobjects/ui/mariner_objects_window.h"
#include "userobjects/ui/object_info_window.h"
#include "userobjects/ui/past_tracks_window.h"
#include "userobjects/ui/point_list_window.h"
#include "userobjects/ui/route_list_window.h"
#include "userobjects/ui/text_viewer_window.h"

namespace userobjects::test {
namespace {

int32_t Units(double deg) { return static_cast<int32_t>(std::lround(deg * 600000)); }

QString PngPath(const char* name) {
    const QString dir = QStringLiteral(USEROBJECTS_UI_PNG_DIR);
    QDir().mkpath(dir);
    return dir + "/" + name;
}

// A store as a ship keeps it: routes of 20 to 500 waypoints, a past track
// of 10 000 points, symbols, lines and an area, around 59-60 N, 5 E.
class WindowsTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        isam::Batch objects(store->engine(), kObjectFile);
        isam::Batch points(store->engine(), kPointFile);
        const struct {
            const char* name;
            int waypoints;
            double lat0, lon0, dlat, dlon;
            const char* from;
        } routes[] = {{"Bergen - Stavanger", 20, 60.39, 5.32, -0.05, -0.01, "Bergen"},
                      {"Coastal passage", 120, 59.5, 4.6, 0.004, 0.006, "Haugesund"},
                      {"Long survey", 500, 59.2, 4.9, 0.0015, 0.0009, ""},
                      {"", 35, 59.8, 5.6, -0.006, 0.004, ""}};
        for (const auto& r : routes) {
            const int32_t id = AddObject(kRoute, Units(r.lat0), Units(r.lon0), r.name, 2,
                                         static_cast<int32_t>(now - r.waypoints * 3600));
            for (int i = 0; i < r.waypoints; ++i)
                AddPoint(id, i + 1, Units(r.lat0 + r.dlat * i + 0.01 * std::sin(i)), Units(r.lon0 + r.dlon * i));
            if (*r.from) store->WriteInfo(id, 1, std::string("{FR}") + r.from + "\r\n{TO}Oslo\r\n");
            routeIds.push_back(id);
        }
        const int32_t track = AddObject(kTrack, Units(59.6), Units(5.0), "", 1, static_cast<int32_t>(now - 3600));
        for (int i = 0; i < 10000; ++i) {
            PointRecord p;
            p.objectId = track;
            p.number = static_cast<int16_t>(i + 1);
            p.lat = Units(59.6 + 0.3 * std::sin(i / 2000.0));
            p.lon = Units(5.0 + i * 0.00005);
            p.depth = p.depthScale = static_cast<uint16_t>(150 + i % 300);
            p.time = static_cast<int32_t>(now - 3600 + i * 6);
            store->SavePoint(p);
        }
        trackId = track;
        for (int i = 0; i < 6; ++i) {
            const int32_t s = AddObject(kSymbol, Units(59.55 + 0.03 * i), Units(5.2 + 0.04 * i), i % 2 ? "Buoy" : "",
                                        static_cast<int16_t>(i + 1));
            ObjectRecord r;
            store->ReadObject(kSymbol, s, &r);
            r.valueB = static_cast<uint16_t>(3 + i);
            store->RewriteObject(r);
            if (i == 0) store->WriteInfo(s, 0, "Fishing gear");
        }
        lineId = AddObject(kLine, Units(59.7), Units(4.8), "Cable", 1);
        for (int i = 0; i < 8; ++i) AddPoint(lineId, i + 1, Units(59.7 + 0.01 * i), Units(4.8 + 0.03 * i));
        AddArea("Anchorage", 13,
                {{Units(59.45), Units(5.3)},
                 {Units(59.5), Units(5.3)},
                 {Units(59.5), Units(5.4)},
                 {Units(59.45), Units(5.4)},
                 {Units(59.45), Units(5.3)}});
        objects.Commit();
        points.Commit();

        painter = std::make_unique<UserObjectPainter>(*store, painters);
        AimPainter(*painter, view, 100000);
        painter->env.active = &active;
        painter->env.primary = &active;
        host.programFolder = QString::fromStdString(dir.path().string());
        host.saveFile = [this](const QString&, const QString&, const QString&, int index, const QString& name) {
            offeredName = name;
            return ui::FileChoice{chosenPath, index};
        };
        host.openFile = [this](const QString&, const QString&, const QString&) {
            return ui::FileChoice{chosenPath, 1};
        };
    }
    FakeViewport view{59.65, 5.15, 1800.0, 1200, 800};
    OverlayPainters painters;
    std::unique_ptr<UserObjectPainter> painter;
    shell::R_typ active;
    ui::WindowHost host;
    QString chosenPath, offeredName;
    std::vector<int32_t> routeIds;
    int32_t trackId = 0, lineId = 0;
};

TEST_F(WindowsTest, TheStoredObjectsAreDrawnOnTheChart) {
    QImage image(1200, 800, QImage::Format_ARGB32);
    image.fill(QColor(210, 230, 250));
    QPainter p(&image);
    store->ShowTrack(trackId);
    painter->DrawObjectsOfType(&p, 2);
    painter->DrawObjectsOfType(&p, 101);
    painter->DrawObjectsOfType(&p, 103);
    painter->DrawObjectsOfType(&p, 105);
    p.end();
    EXPECT_TRUE(image.save(PngPath("user_objects_on_chart.png")));
    EXPECT_EQ(painter->shownTrackCount, 1);
    // The loaded route is drawn by the active-route painter with its labels.
    active.routeId = routeIds[0];
    active.loadPending = 1;
    painter->DrawStoredObject(nullptr, 0, false, routeIds[0]);
    ASSERT_EQ(active.count, 20);
    QImage second(1200, 800, QImage::Format_ARGB32);
    second.fill(QColor(210, 230, 250));
    QPainter q(&second);
    painter->DrawObjectsOfType(&q, 2);
    q.end();
    EXPECT_TRUE(second.save(PngPath("active_route_on_chart.png")));
}

TEST_F(WindowsTest, TheRouteListSortsSearchesAndLoadsARoute) {
    RouteExporter exporter(*store);
    ui::RouteListWindow w(*store, *painter, exporter, host);
    w.activeRoute = [this] { return &active; };
    w.ShowFor(ui::ListKind::kRoutes);
    ASSERT_EQ(w.list()->count(), 4);
    EXPECT_TRUE(w.list()->itemText(0).startsWith("Bergen - Stavanger"));
    EXPECT_TRUE(w.list()->itemText(3).startsWith("   "));  // the unnamed route last
    w.SortChosen(4);                                       // age: newest first
    EXPECT_TRUE(w.list()->itemText(0).startsWith("Bergen - Stavanger"));
    EXPECT_TRUE(w.list()->itemText(3).startsWith("Long survey"));
    w.SearchChosen(1);  // from
    w.SearchTextChanged("HAUGE");
    ASSERT_EQ(w.list()->count(), 1);
    EXPECT_TRUE(w.list()->itemText(0).contains("Haugesund"));
    w.ItemChosen(0);
    EXPECT_TRUE(w.selectButton()->isEnabled());
    w.SelectClicked(true);
    EXPECT_EQ(active.routeId, routeIds[1]);
    EXPECT_EQ(active.count, 120);
    EXPECT_STREQ(active.name, "Coastal passage (Retour)");
    w.SortChosen(0);
    w.resize(480, 200);
    EXPECT_TRUE(w.grab().toImage().save(PngPath("route_list.png")));

    // Export to a CSV chosen under the LST filter: the writer follows the path.
    chosenPath = QString::fromStdString((dir.path() / "export.csv").string());
    answerYes = false;
    w.ExportClicked();
    EXPECT_EQ(offeredName, "Coastal passage (Retour).lst");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "export.csv"));
    EXPECT_EQ(boxes.back().caption, "Saved");
    // An export that cannot be written says so.
    chosenPath = QString::fromStdString((dir.path() / "no" / "export.lst").string());
    w.ExportClicked();
    EXPECT_EQ(boxes.back().caption, "Save failed");
}

TEST_F(WindowsTest, TheTextViewerShowsPrintsAndSavesWhereTheMarinerChose) {
    ASSERT_TRUE(store->WriteLinePoints(lineId));
    RouteExporter exporter(*store);
    ui::TextViewerWindow w(*store, exporter, host);
    w.ShowFile(QString::fromStdString((dir.path() / "Log" / "line.txt").string()), 3);
    EXPECT_TRUE(w.memo()->toPlainText().contains("008:"));
    EXPECT_TRUE(w.grab().toImage().save(PngPath("text_viewer.png")));
    chosenPath = QString::fromStdString((dir.path() / "copy.txt").string());
    ASSERT_TRUE(w.SaveClicked());
    EXPECT_NE(testsupport::TempDir::read(dir.path() / "copy.txt").find("008:"), std::string::npos);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((dir.path() / "print.pdf").string()));
    EXPECT_TRUE(w.Print(&printer));
    EXPECT_GT(std::filesystem::file_size(dir.path() / "print.pdf"), 500u);
}

TEST_F(WindowsTest, TheMarinerObjectsDialogKeepsOneKindShown) {
    ui::MarinerObjectsWindow w(painter->env.objects);
    painter->env.objects.on = true;
    w.show();
    w.SymbolsClicked(false);
    EXPECT_FALSE(painter->env.objects.symbols);
    EXPECT_TRUE(painter->env.objects.lines);
    w.LinesClicked(false);
    EXPECT_TRUE(painter->env.objects.symbols);
    EXPECT_FALSE(painter->env.objects.lines);
    w.FilterSwitched(true);
    EXPECT_FALSE(painter->env.objects.on);
    EXPECT_FALSE(w.symbols()->isEnabled());
    EXPECT_TRUE(w.grab().toImage().save(PngPath("mariner_objects.png")));
}

TEST_F(WindowsTest, TheInformationDialogShowsAndSavesAPickedObject) {
    ObjectInfoModel model(*store);
    ui::ObjectInfoWindow w(model);
    PickedItem item;
    store->ReadObject(kTrack, trackId, &item.object);
    item.waypointIndex = 99;
    w.ShowItem(item, nullptr);
    EXPECT_NE(model.summary.find(" Point: 100"), std::string::npos);
    EXPECT_TRUE(w.grab().toImage().save(PngPath("object_info_track.png")));
    w.hide();

    active.routeId = routeIds[0];
    active.loadPending = 1;
    painter->DrawStoredObject(nullptr, 0, false, routeIds[0]);
    ObjectRecord route;
    store->ReadObject(kRoute, routeIds[0], &route);
    item.object = route;
    item.waypointIndex = 0;
    item.waypointNumber = 1;
    w.ShowItem(item, &active);
    EXPECT_EQ(model.from, "Bergen");
    EXPECT_TRUE(w.grab().toImage().save(PngPath("object_info_route.png")));
    w.hide();

    // A linked file that is no picture: showing it removes the link and says so.
    const std::string notAPicture = dir.write("chart-note.png", "no picture").string();
    store->WriteInfo(routeIds[0], 1, "{FR}Bergen\r\n{IM}" + notAPicture + "\r\nPilot at Marstein");
    w.ShowItem(item, &active);
    ASSERT_EQ(model.picture, notAPicture);
    QPushButton* show = nullptr;
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == "Show Picture") show = b;
    ASSERT_NE(show, nullptr);
    boxes.clear();
    show->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Removing invalid Picture link");
    EXPECT_EQ(store->ReadInfo(routeIds[0], 1).find("{IM}"), std::string::npos);
    EXPECT_NE(store->ReadInfo(routeIds[0], 1).find("Pilot at Marstein"), std::string::npos);

    // With the program's picture window: the picture goes there, and its
    // "Remove Picture" drops the link the same way.
    store->WriteInfo(routeIds[0], 1, "{FR}Bergen\r\n{IM}" + notAPicture + "\r\nPilot at Marstein");
    w.ShowItem(item, &active);
    std::string shown;
    std::function<void()> remove;
    bool readable = true;
    w.showPicture = [&](const std::string& file, std::function<void()> removeLink) {
        shown = file;
        remove = std::move(removeLink);
        return readable;
    };
    boxes.clear();
    show->click();
    EXPECT_EQ(shown, notAPicture);
    EXPECT_TRUE(boxes.empty());
    EXPECT_NE(store->ReadInfo(routeIds[0], 1).find("{IM}"), std::string::npos);
    ASSERT_TRUE(remove);
    remove();
    EXPECT_EQ(model.picture, "");
    EXPECT_EQ(store->ReadInfo(routeIds[0], 1).find("{IM}"), std::string::npos);
    // A picture window that cannot read the file: said, and the link goes.
    store->WriteInfo(routeIds[0], 1, "{FR}Bergen\r\n{IM}" + notAPicture + "\r\nPilot at Marstein");
    w.ShowItem(item, &active);
    readable = false;
    show->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Removing invalid Picture link");
    EXPECT_EQ(store->ReadInfo(routeIds[0], 1).find("{IM}"), std::string::npos);
}

TEST_F(WindowsTest, ThePastTracksDialogReadsTheDeviationAsTyped) {
    ui::PastTrackSettings settings;
    settings.from = settings.to = settings.after = QDate(2023, 11, 14);
    ui::PastTracksWindow w(*store, settings, host);
    w.totals = [] { return QString("1 tracks 12.3 NM"); };
    w.show();
    w.DeviationTyped("0,25 NM");
    EXPECT_EQ(settings.deviation, 25);
    w.DeviationTyped("0,");
    EXPECT_EQ(settings.deviation, 25);
    w.DeviationTyped("0.25 NM");
    // Track colours are chosen in presentation mode 1 only.
    EXPECT_FALSE(w.findChild<QPushButton*>("pnBlue")->isVisible());
    w.hide();
    settings.presentationMode = 1;
    w.show();
    w.findChild<QPushButton*>("pnBlue")->click();
    EXPECT_EQ(settings.colourCode, 2);
    EXPECT_TRUE(w.grab().toImage().save(PngPath("past_tracks.png")));
}

TEST_F(WindowsTest, ThePointListStoresTypedPointsAndRefusesImpossibleLatitudes) {
    int32_t selectedLine = lineId;
    int pointCount = 8;
    PointListTarget target;
    target.route = false;
    target.selectedLine = &selectedLine;
    target.newObjectPointCount = &pointCount;
    ui::PointListWindow w(*store, target);
    w.show();
    ASSERT_EQ(w.grid()->rowCount(), 9);
    w.grid()->item(8, 1)->setText(QString::fromLatin1(" 59\xB0 50.000' N"));
    w.grid()->item(8, 2)->setText(QString::fromLatin1("005\xB0 10.000' E"));
    EXPECT_TRUE(w.CommitRow(9));
    EXPECT_EQ(PointCount(lineId), 9);
    EXPECT_EQ(w.grid()->rowCount(), 10);
    w.grid()->item(9, 1)->setText(QString::fromLatin1(" 97\xB0 50.000' N"));
    w.grid()->item(9, 2)->setText(QString::fromLatin1("005\xB0 10.000' E"));
    EXPECT_FALSE(w.CommitRow(10));
    EXPECT_NE(boxes.back().text.find("90 degrees"), std::string::npos);
    EXPECT_EQ(PointCount(lineId), 9);
    EXPECT_TRUE(w.grab().toImage().save(PngPath("point_list.png")));
}

}  // namespace
}  // namespace userobjects::test
