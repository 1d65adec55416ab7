// The mariner objects window and the object information window in the
// running program: the filter redraws the chart, Hide takes the symbols and
// lines off it, Select line and Print list the selected line's positions,
// "Query chart" reports the chart objects where the object was picked, and
// a line typed into the point list opens its information.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chart/view/map_view.h"
#include "interaction/interaction_state.h"
#include "mainwindow/controls.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/frame/program_cycles.h"
#include "programs/pelvo3/display/program_display.h"
#include "programs/pelvo3/frame/program_interaction.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "programs/pelvo3/running_program.h"
#include "programs/pelvo3/stored_line.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "shell/text/text_formats.h"
#include "userobjects/object_painter.h"
#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"
#include "userobjects/ui/object_info_window.h"
#include "userobjects/ui/point_list_window.h"
#include "userobjects/ui/route_list_window.h"
#include "userobjects/ui/text_viewer_window.h"

using namespace pelvo3;
using runningprogram::RunningProgramTest;
using runningprogram::Settle;
using runningprogram::Until;
namespace wn = mainwindow::windowname;
namespace uo = userobjects;

namespace {

class ProgramObjectTools : public RunningProgramTest {
protected:
    static void Mouse(QWidget& area, QEvent::Type type, QPoint at) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), area.mapToGlobal(QPointF(at)), button,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&area, &event);
    }
    static void Click(RunningProgram& p, QPoint at) {
        QWidget& area = p.window.ChartArea();
        for (QEvent::Type t : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) Mouse(area, t, at);
        Settle();
    }
    template <class W>
    static W* Child(QWidget* window, const QString& text) {
        for (W* w : window->findChildren<W*>())
            if (w->text() == text) return w;
        return nullptr;
    }
    // A blue line across the chart from (300, y) to (500, y), stored now.
    static int32_t AddLine(RunningProgram& p, int y) {
        return runningprogram::StoreLineThrough(p, {{300, y}, {400, y}, {500, y}});
    }
    static QImage Chart(RunningProgram& p) { return p.window.ChartArea().grab().toImage(); }
    static bool Shown(RunningProgram& p, const char* window) {
        const QWidget* w = p.context.windows->Find(window);
        return w && w->isVisible();
    }
    static bool Down(RunningProgram& p, const char* button) {
        const auto* b = p.window.findChild<QAbstractButton*>(button);
        return b && b->isChecked();
    }
    static void Press(RunningProgram& p, const char* button) {
        auto* b = p.window.findChild<QAbstractButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        b->click();
        Settle();
    }
    // Pixels of the colour around (x, y).
    static int Pixels(const QImage& chart, QPoint at, const QColor& colour) {
        int n = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -20; dx <= 20; ++dx)
                if ((chart.pixel(at + QPoint(dx, dy)) & 0xFFFFFF) == (colour.rgb() & 0xFFFFFF)) ++n;
        return n;
    }
};

// The window opens from the Symbol button. Unchecking the line's colour
// under "Selection" takes it off the chart and checking it brings it back;
// Hide releases the Symbol button and takes every line off, the button
// brings them back. Select line lets the chart pick a line; then Print
// (greyed before) writes its positions and shows them in the text viewer.
TEST_F(ProgramObjectTools, TheMarinerObjectsWindowFiltersHidesSelectsAndPrintsLines) {
    Run([this](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        mainwindow::WindowRegistry& windows = *p.context.windows;
        uo::UserObjectPainter& painter = *p.context.userObjects->painter();
        const int32_t line = AddLine(p, 300);
        // The line's middle stays where it is on the earth; on the screen it
        // moves when the chart area changes its size (a panel or a notice
        // shown late on a loaded machine).
        GeoPoint onLine;
        ASSERT_TRUE(p.context.mainView->ToGeo(350, 300, &onLine));
        const auto middle = [&] {
            int32_t x = 0, y = 0;
            EXPECT_TRUE(p.context.mainView->ToScreen(onLine, &x, &y));
            return QPoint(x, y);
        };
        p.cycles.Requests().overlayRepaint.Set();
        // Blue as the chart's user colours give it.
        const auto drawn = [&] { return Pixels(Chart(p), middle(), painter.env.colours[2]) > 4; };
        ASSERT_TRUE(Until(drawn, 20)) << "the stored line is drawn";

        // Every date passes: only the colours choose.
        painter.env.objects.after = 0;
        auto* symbolButton = p.window.findChild<QAbstractButton*>("SymbolBtn");
        ASSERT_NE(symbolButton, nullptr);
        symbolButton->click();
        QWidget* dialog = windows.Find(wn::kMarinerObjects);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(Until([&] { return dialog->isVisible(); }, 5));
        EXPECT_TRUE(dialog->grab().save(QString(PELVO3_PNG_DIR) + "/mariner_objects_program.png"));
        QPushButton* print = Child<QPushButton>(dialog, "Print");
        ASSERT_NE(print, nullptr);
        EXPECT_FALSE(print->isEnabled()) << "no line selected yet";

        Child<QRadioButton>(dialog, "Selection")->click();
        auto* colours = dialog->findChild<QListWidget*>();
        ASSERT_NE(colours, nullptr);
        colours->item(1)->setCheckState(Qt::Unchecked);  // blue
        EXPECT_TRUE(Until([&] { return !drawn(); }, 10)) << "a blue line filtered out";
        colours->item(1)->setCheckState(Qt::Checked);
        EXPECT_TRUE(Until(drawn, 10)) << "and shown again";

        Child<QPushButton>(dialog, "Hide")->click();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(symbolButton->isChecked());
        EXPECT_TRUE(Until([&] { return !drawn(); }, 10)) << "Hide takes the lines off";
        symbolButton->click();
        EXPECT_TRUE(symbolButton->isChecked());
        EXPECT_TRUE(Until(drawn, 10)) << "the Symbol button shows them";

        // Select line: the lines are listed and the next line clicked is the selected one.
        ASSERT_TRUE(Until([&] { return dialog->isVisible(); }, 5));
        Child<QPushButton>(dialog, "Select line")->click();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(p.interaction.State().selectMode, 3);
        auto* list = windows.Find<uo::ui::RouteListWindow>(wn::kRouteList);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->isVisible());
        EXPECT_GE(list->list()->count(), 1);
        EXPECT_FALSE(list->findChild<QPushButton*>("btnRetour")->isEnabled());
        Click(p, middle());
        EXPECT_EQ(painter.env.selectedLine, line);
        EXPECT_EQ(p.interaction.State().selectMode, 0);
        EXPECT_FALSE(list->isVisible());

        // Or the line is chosen by name; the chart then stops picking lines.
        painter.env.selectedLine = 0;
        symbolButton->click();
        ASSERT_TRUE(Until([&] { return dialog->isVisible(); }, 5));
        Child<QPushButton>(dialog, "Select line")->click();
        ASSERT_EQ(p.interaction.State().selectMode, 3);
        ASSERT_GE(list->list()->count(), 1);
        list->list()->setCurrentIndex(0);
        list->SelectClicked();
        EXPECT_EQ(painter.env.selectedLine, line);
        EXPECT_EQ(p.interaction.State().selectMode, 0);
        list->OkClicked();

        symbolButton->click();
        ASSERT_TRUE(Until([&] { return dialog->isVisible(); }, 5));
        ASSERT_TRUE(print->isEnabled());
        print->click();
        const std::filesystem::path written = home.path() / "Log" / "line.txt";
        ASSERT_TRUE(std::filesystem::exists(written));
        std::ifstream in(written);
        std::vector<std::string> rows;
        for (std::string row; std::getline(in, row);) rows.push_back(row);
        ASSERT_EQ(rows.size(), 6u) << "three heading lines and the three points";
        EXPECT_EQ(rows[3].substr(0, 5), "001: ");
        EXPECT_EQ(rows[5].substr(0, 5), "003: ");
        auto* viewer = windows.Find<uo::ui::TextViewerWindow>(wn::kTextViewer);
        ASSERT_NE(viewer, nullptr);
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_TRUE(viewer->findChild<QPlainTextEdit*>()->toPlainText().contains("003: "));
    });
}

// A line picked with the Query button opens its information; "Query chart"
// closes it and shows the chart objects at the point clicked (not at the
// line's first point) in the chart object inspector.
TEST_F(ProgramObjectTools, QueryChartReportsTheChartWhereTheObjectWasPicked) {
    Run([this](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        mainwindow::WindowRegistry& windows = *p.context.windows;
        AddLine(p, 300);
        p.window.findChild<QAbstractButton*>("SymbolBtn")->click();
        windows.Hide(wn::kMarinerObjects);
        auto* query = p.window.findChild<QAbstractButton*>("QueryBtn");
        ASSERT_NE(query, nullptr);
        query->click();
        ASSERT_TRUE(query->isChecked());
        // Where the click lands on the earth, taken as it is made: the chart
        // area may change its size later (a panel shown late under load).
        const QPoint clicked(450, 300);
        GeoPoint at;
        ASSERT_TRUE(p.context.mainView->ToGeo(clicked.x(), clicked.y(), &at));
        Click(p, clicked);
        auto* info = windows.Find<uo::ui::ObjectInfoWindow>(wn::kObjectInfo);
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(info->isVisible());
        EXPECT_TRUE(info->windowTitle().startsWith("Mariner object: LINE")) << info->windowTitle().toStdString();
        EXPECT_TRUE(info->grab().save(QString(PELVO3_PNG_DIR) + "/object_info_program.png"));

        Child<QPushButton>(info, "Query chart")->click();
        EXPECT_FALSE(info->isVisible());
        QWidget* inspector = windows.Find(wn::kObjectInspector);
        ASSERT_NE(inspector, nullptr);
        ASSERT_TRUE(inspector->isVisible());
        const QString reported = inspector->windowTitle();
        EXPECT_TRUE(reported.startsWith("Cursor pick report at")) << reported.toStdString();
        ASSERT_TRUE(p.context.display->PickAtPosition(at));
        EXPECT_EQ(reported, inspector->windowTitle()) << "the report is for the point clicked";
        GeoPoint first;
        ASSERT_TRUE(p.context.mainView->ToGeo(300, 300, &first));
        ASSERT_TRUE(p.context.display->PickAtPosition(first));
        EXPECT_NE(reported, inspector->windowTitle());
    });
}

// The line tool bar's list: the first position typed into it makes a new
// line, whose information window opens at once.
TEST_F(ProgramObjectTools, TheFirstPointTypedIntoThePointListOpensTheNewLinesInformation) {
    Run([](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        mainwindow::WindowRegistry& windows = *p.context.windows;
        p.window.findChild<QAbstractButton*>("SymbolBtn")->click();
        QWidget* dialog = windows.Find(wn::kMarinerObjects);
        ASSERT_TRUE(dialog && dialog->isVisible());
        Child<QPushButton>(dialog, "Edit Line/Area")->click();
        p.window.findChild<QAbstractButton*>("btnLiDraw")->click();
        p.window.findChild<QAbstractButton*>("btnLiList")->click();
        auto* points = windows.Find<uo::ui::PointListWindow>(wn::kPointList);
        ASSERT_NE(points, nullptr);
        ASSERT_TRUE(points->isVisible());
        auto* info = windows.Find<uo::ui::ObjectInfoWindow>(wn::kObjectInfo);
        EXPECT_TRUE(!info || !info->isVisible());

        const GeoPoint centre = p.context.mainView->Centre();
        QTableWidget* grid = points->grid();
        grid->item(0, 1)->setText(QString::fromStdString(shell::text::FormatLatLon(uo::ToStoreUnits(centre.lat), false)));
        grid->item(0, 2)->setText(QString::fromStdString(shell::text::FormatLatLon(uo::ToStoreUnits(centre.lon), true)));
        ASSERT_TRUE(points->CommitRow(1));
        const int32_t line = p.interaction.State().editedObjectId;
        ASSERT_NE(line, 0);
        info = windows.Find<uo::ui::ObjectInfoWindow>(wn::kObjectInfo);
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->isVisible());
        EXPECT_TRUE(info->windowTitle().contains(QString("(id: %1)").arg(line))) << info->windowTitle().toStdString();
    });
}

// Track and Symbol are kept as the mariner leaves them, in the settings
// and in a user settings file, and are set again without opening their
// windows: a fresh folder starts with both down, Symbol released by "Hide"
// is saved so, a user settings file saved with it down sets it down again,
// and the next start sets Track down and Symbol up.
TEST_F(ProgramObjectTools, TrackAndSymbolComeBackAsLeftWithoutOpeningTheirWindows) {
    const std::filesystem::path userFile = home.path() / "symbols_down.ordcfg";
    const auto releaseSymbols = [](RunningProgram& p) {
        Press(p, "SymbolBtn");
        QWidget* dialog = p.context.windows->Find(wn::kMarinerObjects);
        ASSERT_TRUE(dialog && dialog->isVisible());
        Child<QPushButton>(dialog, "Hide")->click();
        Settle();
        ASSERT_FALSE(Down(p, "SymbolBtn"));
    };
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        EXPECT_TRUE(Down(p, "TrackBtn"));
        EXPECT_TRUE(Down(p, "SymbolBtn"));
        EXPECT_TRUE(p.context.userObjects->painter()->env.symbolButtonDown);
        EXPECT_FALSE(Shown(p, wn::kMarinerObjects));
        EXPECT_FALSE(Shown(p, wn::kPastTracks));
        std::string error;
        ASSERT_TRUE(p.context.display->SaveUserSettings(userFile, &error)) << error;

        releaseSymbols(p);
        EXPECT_FALSE(p.context.userObjects->painter()->env.symbolButtonDown);
        ASSERT_TRUE(p.context.display->LoadUserSettings(userFile, &error)) << error;
        Settle();
        EXPECT_TRUE(Down(p, "SymbolBtn"));
        EXPECT_TRUE(p.context.userObjects->painter()->env.symbolButtonDown);
        EXPECT_FALSE(Shown(p, wn::kMarinerObjects)) << "the loaded setting opens no window";

        releaseSymbols(p);
        // The ship's MMSI, as the Boat/TGT page sets it: from now on settings are kept.
        p.context.records.settings.mmsi = 219000002;
    });
    // What a new process holds before it reads the folder again.
    shell::SettingsBlock = shell::SettingsRecord{};
    settingsfile::settingsFileValues = settingsfile::SettingsFileValues{};
    sensors::ResetOwnShipState();
    sensors::ResetSensorSources();
    sensors::ResetSentenceHandlers();
    Run([](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        EXPECT_TRUE(Down(p, "TrackBtn"));
        EXPECT_FALSE(Down(p, "SymbolBtn"));
        EXPECT_FALSE(p.context.userObjects->painter()->env.symbolButtonDown);
        EXPECT_FALSE(Shown(p, wn::kMarinerObjects));
        EXPECT_FALSE(Shown(p, wn::kPastTracks));
    });
}

// "Edit Symbol" and "Edit Line/Area" of the mariner objects window first
// finish the edit in progress on another bar (its OK run, so what was drawn
// is kept) and close that bar: a route being drawn, a symbol being placed,
// a line being drawn.
TEST_F(ProgramObjectTools, EditSymbolAndEditLineFinishTheOtherEditFirst) {
    Run([](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        mainwindow::Controls& controls = p.window.WindowControls();
        interaction::InteractionState& state = p.interaction.State();
        uo::TDbObj& store = *p.context.userObjects->store();
        const auto editButton = [&p](const char* caption) {
            Press(p, "SymbolBtn");
            QWidget* dialog = p.context.windows->Find(wn::kMarinerObjects);
            ASSERT_TRUE(dialog && dialog->isVisible());
            Child<QPushButton>(dialog, caption)->click();
            Settle();
            EXPECT_FALSE(dialog->isVisible());
        };

        // A route with two points placed, still being drawn.
        Press(p, "RouteBtn");
        Press(p, "btnDrawRt");
        Click(p, QPoint(300, 300));
        Click(p, QPoint(400, 260));
        ASSERT_TRUE(state.editActive);
        const shell::R_typ& route = *p.context.records.editedRoute;
        ASSERT_EQ(route.count, 2);
        const int32_t routeId = route.routeId;
        ASSERT_NE(routeId, 0);
        editButton("Edit Symbol");
        EXPECT_FALSE(controls.IsVisible("RouteBar"));
        EXPECT_FALSE(Down(p, "btnDrawRt"));
        EXPECT_FALSE(state.editActive);
        EXPECT_TRUE(controls.IsVisible("SymbBar"));
        EXPECT_EQ(store.Points(routeId).size(), 2u) << "the route drawn is kept";

        // A symbol being placed, the symbol selection open.
        Press(p, "btnSyDraw");
        Press(p, "SymbSelBtn");
        ASSERT_TRUE(state.symbolPlaceMode);
        ASSERT_TRUE(controls.IsVisible("SymbSelection"));
        editButton("Edit Line/Area");
        EXPECT_FALSE(controls.IsVisible("SymbBar"));
        EXPECT_FALSE(controls.IsVisible("SymbSelection"));
        EXPECT_FALSE(Down(p, "SymbSelBtn"));
        EXPECT_FALSE(state.symbolPlaceMode);
        EXPECT_FALSE(state.editActive);
        EXPECT_TRUE(controls.IsVisible("LineBar"));

        // A line of two points being drawn.
        Press(p, "btnLiDraw");
        Click(p, QPoint(300, 350));
        Click(p, QPoint(420, 350));
        ASSERT_TRUE(state.editActive);
        const int32_t line = state.editedObjectId;
        ASSERT_NE(line, 0);
        editButton("Edit Symbol");
        EXPECT_FALSE(controls.IsVisible("LineBar"));
        EXPECT_FALSE(state.editActive);
        EXPECT_EQ(state.lineEditMode, 0);
        EXPECT_TRUE(controls.IsVisible("SymbBar"));
        uo::ObjectRecord kept;
        EXPECT_EQ(store.ReadObject(uo::kLine, line, &kept), 0) << "the line drawn is kept";
    });
}

}  // namespace
