// The main window shows the main chart view over the demo exchange set at
// the start position; the chart database is made once and reopened after.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "platform/chartkernel/render/s52_colours.h"
#include "platform/geodesy/geodesy.h"
#include "platform/win/program_folder.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/display/chart_display.h"
#include "programs/pelvo3/display/program_chart_sets.h"
#include "platform/win/ini_file.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/main_settings.h"
#include "shell/settingsfile/settings_file_values.h"
#include "support/demo_database.h"
#include "support/event_wait.h"
#include "support/temp_dir.h"

using namespace pelvo3;

namespace {

bool WaitForScene(chart::view::MapView& view, QSize size) {
    return testsupport::RunEventsUntil([&view, size] {
        return view.Renderer().SwapCount() >= 1 && view.Renderer().IsIdle() &&
               view.Renderer().FrontSceneImage().size() == size;
    });
}

TEST(Pelvo3Chart, MainWindowShowsTheDemoChartAtTheStartPosition) {
    if (!std::filesystem::exists(BundledDemoEncRoot() / "CATALOG.031"))
        GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    testsupport::TempDir home;
    win::SetProgramFolder(home.path());
    for (int run = 0; run < 2; ++run) {  // the second run reopens the stored database
        QMainWindow window;
        auto* widget = new chart::view::MapViewWidget(&window);
        window.setCentralWidget(widget);
        window.resize(1000, 700);
        window.show();
        ProgramContext context = MakeProgramContext();
        ChartDisplay chart(context);
        std::string why;
        ASSERT_TRUE(chart.Start(home.path(), BundledDemoEncRoot(), *widget, &why)) << why;
        // The program's other parts find the manager and the view in the context.
        EXPECT_EQ(context.chartManager, chart.Manager());
        EXPECT_EQ(context.mainView, chart.View());
        // The view is attached through the chart manager, which holds the database.
        ASSERT_NE(chart.Manager(), nullptr);
        ASSERT_EQ(chart.Manager()->Views().size(), 1u);
        EXPECT_EQ(chart.Manager()->Views()[0], static_cast<chart::manager::MapViewLink*>(chart.View()));
        EXPECT_EQ(chart.Manager()->MainView(), static_cast<chart::manager::MapViewLink*>(chart.View()));
        EXPECT_EQ(chart.View()->Owner(), chart.Manager());
        EXPECT_TRUE(chart.View()->IsReady());
        ASSERT_EQ(chart.View()->Databases().size(), 1u);
        EXPECT_EQ(chart.View()->Databases()[0].name, "Demo");
        EXPECT_TRUE(chart.Manager()->HasBase("Demo"));
        EXPECT_TRUE(std::filesystem::exists(home.path() / "Color" / "Standard.pal"));
        ASSERT_TRUE(WaitForScene(*chart.View(), widget->size()));
        QApplication::processEvents();
        const QImage image = window.grab().toImage();
        QDir().mkpath(PELVO3_PNG_DIR);
        image.save(QStringLiteral(PELVO3_PNG_DIR "/main_window_chart.png"));

        // The island "Pelvo" lies east of the start position.
        int32_t x = 0, y = 0;
        ASSERT_EQ(chart.View()->GeoToScreenDeg(58.0 + 54.0 / 60.0, 10.0 + 42.0 / 60.0, &x, &y), 0);
        const QPoint inWindow = widget->mapTo(&window, QPoint(x, y));
        EXPECT_EQ(image.pixel(inWindow) & 0xFFFFFF,
                  chartkernel::SchemeColour(chartkernel::ColourScheme::DayBright, chartkernel::Colour::LANDA))
            << "run " << run;
        chart.Stop();
        EXPECT_EQ(chart.Manager(), nullptr);
        EXPECT_EQ(chart.View(), nullptr);
        chart.Stop();  // twice is harmless
    }
}

TEST(Pelvo3Chart, TheChartSetListSwitchesDatabasesOffAndOn) {
    if (!std::filesystem::exists(BundledDemoEncRoot() / "CATALOG.031"))
        GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    testsupport::TempDir home;
    win::SetProgramFolder(home.path());
    chart::view::MapViewWidget widget;
    widget.resize(400, 300);
    ProgramContext context = MakeProgramContext();
    ChartDisplay chart(context);
    std::string why;
    ASSERT_TRUE(chart.Start(home.path(), BundledDemoEncRoot(), widget, &why)) << why;
    chart::manager::MapManager& charts = *chart.Manager();
    // The installed set is listed, checked while it is open.
    const mainwindow::chartsets::ChartSetList listed = ListedChartSets(context);
    ASSERT_EQ(listed.items.size(), 1u);
    EXPECT_EQ(listed.items[0].name, "Demo");
    EXPECT_TRUE(listed.items[0].checked);
    EXPECT_TRUE(listed.visible);
    // A cleared mark closes it, a set mark opens it again; an unchanged mark does nothing.
    EXPECT_TRUE(ApplyChartSetMarks(context, {listed.items[0].label}, {false}));
    EXPECT_FALSE(charts.HasBase("Demo"));
    EXPECT_FALSE(ListedChartSets(context).items.at(0).checked);
    EXPECT_TRUE(ApplyChartSetMarks(context, {listed.items[0].label}, {true}));
    EXPECT_TRUE(charts.HasBase("Demo"));
    EXPECT_FALSE(ApplyChartSetMarks(context, {listed.items[0].label}, {true}));
    chart.Stop();
    // Without the chart manager nothing is listed or changed.
    EXPECT_TRUE(ListedChartSets(context).items.empty());
    EXPECT_FALSE(ApplyChartSetMarks(context, {"Demo"}, {false}));
}

// At start the chart sets open by the name stored in the main settings file;
// an older file's flags by list position are taken over once, by name.
TEST(Pelvo3Chart, StartOpensTheChartSetsSelectedByName) {
    if (!std::filesystem::exists(BundledDemoEncRoot() / "CATALOG.031"))
        GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    testsupport::TempDir home;
    win::SetProgramFolder(home.path());
    const std::filesystem::path ini = home.file(settingsfile::kMainSettingsFileName);
    struct Case {
        const char* file;  // null: no settings file
        int flag;          // positional flag set, 0 none
        bool demoOpen;
        const char* storedAfter;  // [SelectedChartDBs] Demo afterwards, "" absent
    } cases[] = {
        {nullptr, 0, true, "1"},                             // the program's own demo set stays selected
        {"[SelectedChartDBs]\nDemo=0\n", 0, false, "0"},     // the mariner switched it off
        {"[SelectedChartDBs]\n", 0, false, ""},               // an empty selection: nothing taken over
        {"[MenuSetup]\nchartset_1=1\n", 1, true, "1"},         // flag 1 is the first listed set
        {"[MenuSetup]\nchartset_2=1\n", 2, false, ""},         // nothing is installed at position 2
    };
    for (const Case& c : cases) {
        std::filesystem::remove(ini);
        if (c.file) home.write(settingsfile::kMainSettingsFileName, c.file);
        chart::view::MapViewWidget widget;
        widget.resize(300, 200);
        ProgramContext context = MakeProgramContext();
        std::fill(std::begin(context.records.settings.chartset), std::end(context.records.settings.chartset), 0);
        if (c.flag > 0) context.records.settings.chartset[c.flag - 1] = 1;
        context.records.settingsFile.mainWindow.chartDbList.clear();
        std::vector<std::string> notices;
        ProgramChartSets chartSets(context);
        chartSets.numberedMessage = [&notices](const std::string& section, int number, int) {
            notices.push_back(section + " " + std::to_string(number));
        };
        chartSets.messageBox = [&notices](const std::string& caption, const std::string&, int) { notices.push_back(caption); };
        ChartDisplay chart(context);
        chart.openChartSets = [&](chart::manager::MapManager& charts) {
            chartSets.OpenSelectedChartSets(charts, home.path());
        };
        std::string why;
        ASSERT_TRUE(chart.Start(home.path(), BundledDemoEncRoot(), widget, &why)) << why;
        const std::string label = c.file ? c.file : "(none)";
        EXPECT_EQ(chart.Manager()->HasBase("Demo"), c.demoOpen) << label;
        EXPECT_EQ(chart.View()->Databases().size(), c.demoOpen ? 1u : 0u) << label;
        EXPECT_TRUE(notices.empty()) << label;  // the set is listed either way
        EXPECT_EQ(win::IniFile(ini).ReadString("SelectedChartDBs", "Demo", ""), c.storedAfter) << label;
        // What the list shows is what is open.
        EXPECT_EQ(ListedChartSets(context).items.at(0).checked, c.demoOpen) << label;

        // A mark changed later is kept by name and written with the settings.
        ApplyChartSetMarks(context, {"Demo"}, {!c.demoOpen});
        ASSERT_TRUE(settingsfile::WriteMainSettings(home.path(), context.records.settings, context.records.settingsFile));
        EXPECT_EQ(win::IniFile(ini).ReadString("SelectedChartDBs", "Demo", ""), c.demoOpen ? "0" : "1") << label;
        chart.Stop();
        std::fill(std::begin(context.records.settings.chartset), std::end(context.records.settings.chartset), 0);
        context.records.settingsFile.mainWindow.chartDbList.clear();
    }
}

// "World" the only open chart set: "Check non-ENC bases" is forced on and
// locked until another set opens, then cleared; the box shows the lock.
TEST(Pelvo3Chart, WorldAloneLocksTheNonEncCheck) {
    if (!std::filesystem::exists(BundledDemoEncRoot() / "CATALOG.031"))
        GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    testsupport::TempDir home;
    win::SetProgramFolder(home.path());
    {
        chartkernel::ComPtr<chartkernel::IGeoDatabase> db;
        chartkernel::ComPtr<chartkernel::IGeoDatabaseImport> import;
        ASSERT_EQ(testsupport::OpenNewDatabase(home.path() / "Charts", "World", &db, &import), "");
    }
    home.write(settingsfile::kMainSettingsFileName, "[SelectedChartDBs]\nWorld=1\nDemo=0\n");
    chart::view::MapViewWidget widget;
    widget.resize(300, 200);
    ProgramContext context = MakeProgramContext();
    uint8_t& nonEnc = context.records.settings.agWorld;
    const uint8_t kept = nonEnc;
    nonEnc = 0;
    ProgramChartSets chartSets(context);
    ChartDisplay chart(context);
    chart.openChartSets = [&](chart::manager::MapManager& charts) {
        chartSets.OpenSelectedChartSets(charts, home.path());
    };
    std::string why;
    ASSERT_TRUE(chart.Start(home.path(), BundledDemoEncRoot(), widget, &why)) << why;
    ASSERT_TRUE(chart.Manager()->HasBase("World"));
    EXPECT_FALSE(chart.Manager()->HasBase("Demo"));
    EXPECT_EQ(nonEnc, 1);
    EXPECT_TRUE(NonEncCheckLocked(context));
    QWidget pages;
    auto* box = new QCheckBox(&pages);
    box->setObjectName("ckWorldCheck");
    ShowNonEncCheckLock(context, &pages);
    EXPECT_FALSE(box->isEnabled());

    ApplyChartSetMarks(context, {"World", "Demo"}, {true, true});
    EXPECT_FALSE(NonEncCheckLocked(context));
    EXPECT_EQ(nonEnc, 0) << "the lock went and the box was cleared";
    ShowNonEncCheckLock(context, &pages);
    EXPECT_TRUE(box->isEnabled());
    ApplyChartSetMarks(context, {"World", "Demo"}, {true, false});
    EXPECT_EQ(nonEnc, 1);
    chart.Stop();
    nonEnc = kept;
    context.records.settingsFile.mainWindow.chartDbList.clear();
}

TEST(Pelvo3Chart, MissingDemoDataIsReportedNotFatal) {
    testsupport::TempDir home;
    chart::view::MapViewWidget widget;
    ProgramContext context = MakeProgramContext();
    ChartDisplay chart(context);
    std::string why;
    EXPECT_FALSE(chart.Start(home.path(), home.path() / "nothing-here", widget, &why));
    EXPECT_NE(why.find("demo exchange set"), std::string::npos);
    EXPECT_EQ(context.mainView, nullptr);
}

}  // namespace
