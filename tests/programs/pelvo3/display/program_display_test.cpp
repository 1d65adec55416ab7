// The chart display settings of the running program over the demo chart:
// the display mode, the safety contour, a viewing group switched through
// the catalogue and the colour scheme each change the drawn chart; the
// catalogues are saved with the viewing groups and read back the same.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

#include "alerts/route_check_results.h"
#include "alerts/ui/route_check_window.h"
#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "display/chart_settings_periods.h"
#include "display/zoom_steps.h"
#include "chart/viewing_group.h"
#include "platform/win/ole_date.h"
#include "display/ui/legend_window.h"
#include "display/ui/object_query_window.h"
#include "display/ui/object_class_dictionary.h"
#include "display/ui/picture_window.h"
#include "display/ui/piracy_window.h"
#include "display/ui/view_groups_dlg.h"
#include "interaction/command_sink.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "platform/chartsdk/chart_versions.h"
#include "platform/win/ini_file.h"
#include "platform/win/program_folder.h"
#include "programs/pelvo3/display/chart_display.h"
#include "programs/pelvo3/alerts/program_alerts_windows.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/display/program_display.h"
#include "programs/pelvo3/display/program_display_detail.h"
#include "programs/pelvo3/display/program_view_groups.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/display_mode_files.h"
#include "shell/settingsfile/settings_file_values.h"
#include "support/temp_dir.h"
#include "support/view_wait.h"

using namespace pelvo3;

using namespace mainwindow;

namespace {

// Waits for the drawing that the last change asked for, and for any pass
// queued behind it: the scene is taken once no pass has run for a while and
// the view has no drawing of its own to come (a pass drawn from stand-in
// bands is drawn again once their own are made).
QImage Drawn(chart::view::MapView& view, uint64_t passesBefore) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    uint64_t seen = 0;
    auto quietSince = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < end) {
        QApplication::processEvents();
        const uint64_t passes = view.Renderer().PassCount();
        if (passes != seen || view.Renderer().IsDrawing()) {
            seen = passes;
            quietSince = std::chrono::steady_clock::now();
        } else if (passes > passesBefore &&
                   std::chrono::steady_clock::now() - quietSince > std::chrono::milliseconds(150)) {
            if (!testsupport::WaitForChartIdle(view)) return {};
            // A pass meanwhile (the view's own): quiet again first.
            if (view.Renderer().PassCount() == passes) return view.Renderer().FrontSceneImage().copy();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return {};
}

int DifferentPixels(const QImage& a, const QImage& b) {
    if (a.isNull() || a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

class ProgramDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(BundledDemoEncRoot() / "CATALOG.031"))
            GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
        kernel_ = std::exchange(ChartKernelVersion, settingsfile::kViewGroupsMinKernelVersion);
        win::SetProgramFolder(home_.path());
        widget_ = new chart::view::MapViewWidget(&window_);
        window_.setCentralWidget(widget_);
        window_.resize(900, 640);
        window_.show();
    }
    void TearDown() override {
        if (chart_) chart_->Stop();
        ChartKernelVersion = kernel_;
        win::SetProgramFolder({});
    }
    void Start(ProgramViewGroups& groups, ProgramDisplay& display) {
        chart_ = std::make_unique<ChartDisplay>(context_);
        // As the program does: the display writes the calibrated palettes.
        chart_->writeCalibratedPalettes = [&display](chart::manager::MapManager& m) { display.WritePalettes(m); };
        std::string why;
        ASSERT_TRUE(chart_->Start(home_.path(), BundledDemoEncRoot(), *widget_, &why)) << why;
        // The bundled defaults record a kernel that keeps the display-mode files;
        // this bare program folder has none.
        ChartKernelVersion = settingsfile::kViewGroupsMinKernelVersion;
        display.Attach();
        groups.Start(home_.path());
        display.Start();
    }
    QImage Apply(const std::function<void()>& change, const char* name) {
        chart::view::MapView& view = *context_.mainView;
        const uint64_t passes = view.Renderer().PassCount();
        change();
        QImage image = Drawn(view, passes);
        QDir().mkpath(PELVO3_PNG_DIR);
        image.save(QStringLiteral(PELVO3_PNG_DIR "/display_%1.png").arg(name));
        return image;
    }

    int32_t kernel_ = 0;
    testsupport::TempDir home_;
    QMainWindow window_;
    chart::view::MapViewWidget* widget_ = nullptr;
    ProgramContext context_ = MakeProgramContext();
    std::unique_ptr<ChartDisplay> chart_;
};

TEST_F(ProgramDisplayTest, EachSettingChangesTheChartAndTheCataloguesPersist) {
    context_.records.settings.safety = 30;
    pelvo3::StoreDisplayDetail(context_.records.settings, 2);  // User 1: everything on
    ProgramViewGroups groups(context_);
    ProgramDisplay display(context_, groups);
    Start(groups, display);
    ASSERT_NE(context_.mainView, nullptr);
    EXPECT_EQ(display.Configs().CurrentMode(), 2);
    const QImage base = Apply([&] { display.ApplyChartDisplaySettings(); }, "base");
    ASSERT_FALSE(base.isNull());

    const QImage standard = Apply([&] { display.SetDisplayMode(0); }, "display_base");
    EXPECT_GT(DifferentPixels(base, standard), 10) << "display mode";
    EXPECT_EQ(pelvo3::StoredDisplayDetail(context_.records.settings), 0);
    Apply([&] { display.SetDisplayMode(2); }, "user1");

    const QImage shallow = Apply(
        [&] {
            context_.records.settings.safety = 5;
            display.ApplyChartDisplaySettings();
        },
        "safety5");
    EXPECT_GT(DifferentPixels(base, shallow), 100) << "safety contour";
    context_.records.settings.safety = 30;

    // A setting changed in the catalogue reaches the chart two seconds later.
    const QImage noSoundings = Apply(
        [&] {
            display.Configs().Current().SetBool(display::cfg::kSoundingsAll, false);
            display.SecondTick();
            display.SecondTick();
        },
        "no_soundings");
    EXPECT_GT(DifferentPixels(base, noSoundings), 10) << "viewing group";

    const QImage night = Apply([&] { context_.mainView->SetColourScheme(4); }, "night");
    EXPECT_GT(DifferentPixels(noSoundings, night), 1000) << "colour scheme";

    display.Save();
    const win::IniFile file(home_.file(settingsfile::kMapConfigFileName));
    EXPECT_EQ(file.ReadString("2", "soundings_all", ""), "0");
    EXPECT_EQ(file.ReadString("1", "soundings_all", ""), "0");  // the default of every mode
    EXPECT_EQ(file.ReadSection("4").size(), 34u);

    // Read back: the catalogue and its mode's tree as they were.
    chart_->Stop();
    chart_.reset();
    ProgramViewGroups groups2(context_);
    ProgramDisplay display2(context_, groups2);
    Start(groups2, display2);
    EXPECT_FALSE(display2.Configs().Config(2).GetBool(display::cfg::kSoundingsAll));
    EXPECT_FALSE(groups2.Tables().Tree(2).IsOn(33010, false));
    EXPECT_TRUE(display2.Configs().Config(2).SameValues(display.Configs().Config(2)));
}

TEST_F(ProgramDisplayTest, ZoomStepsAndBandsFollowTheMainView) {
    ProgramViewGroups groups(context_);
    ProgramDisplay display(context_, groups);
    Start(groups, display);
    display.Zoom().ZoomStep = 5;
    Apply([&] { display.ApplyZoomLevel(false); }, "zoom5");
    EXPECT_EQ(context_.mainView->Scale(), 15000);
    display.OnMainViewRedrawn();
    EXPECT_EQ(display.Zoom().ZoomStep, 5);

    // The chart status of the drawing: charts present, no paper chart, no INT 1 symbols.
    const int32_t code = display.ChartStatusCode();
    EXPECT_TRUE(code == 0 || code == 3 || code == 7) << code;
    EXPECT_FALSE(display.NoticeStates().nonEncData);
    EXPECT_FALSE(display.NoticeStates().displayNotRealTime);
    // A custom date range that ended before today: the display is not real time.
    display.Configs().Current().SetInt(display::cfg::kDateDepIndex, 10);
    display.Configs().Current().SetDouble(display::cfg::kDateDepDateStart, 40000);
    display.Configs().Current().SetDouble(display::cfg::kDateDepDateStop, 40001);
    display.OnMainViewRedrawn();
    EXPECT_TRUE(display.NoticeStates().displayNotRealTime);
}

// The mini chart view: attached behind its box, it takes each push without
// texts and the mariner's selections, and follows the main zoom steps.
TEST_F(ProgramDisplayTest, TheMiniViewTakesThePushAndTheZoom) {
    ProgramViewGroups groups(context_);
    ProgramDisplay display(context_, groups);
    Start(groups, display);
    auto* box = new chart::view::MapViewWidget(&window_);
    box->setGeometry(0, 0, 200, 150);
    box->show();
    ASSERT_TRUE(display.StartMiniView(*box));
    chart::view::MapView* mini = display.MiniView();
    ASSERT_NE(mini, nullptr);
    EXPECT_FALSE(display.StartMiniView(*box));  // one mini view

    context_.records.settings.safety = 12;
    display.ApplyChartDisplaySettings();
    chartkernel::Variant v;
    double safety = 0;
    ASSERT_GE(mini->GetKernelProperty(1, &v), 0);
    ASSERT_TRUE(v.ToDouble(&safety));
    EXPECT_EQ(safety, 12);
    chart::TMapViewingGroup tree;
    ASSERT_EQ(mini->GetViewingGroups(&tree), 1);
    EXPECT_TRUE(tree.IsOff(1000, true));  // false also when the group is missing
    EXPECT_TRUE(tree.IsOff(2000, true));

    // The minute job's display times reach both views' kernel as 13 and 63.
    display.GiveDisplayTimes();
    for (chart::view::MapView* view : {context_.mainView, mini}) {
        double first = 0, second = 0;
        ASSERT_GE(view->GetKernelProperty(13, &v), 0);
        ASSERT_TRUE(v.ToDouble(&first));
        ASSERT_GE(view->GetKernelProperty(63, &v), 0);
        ASSERT_TRUE(v.ToDouble(&second));
        EXPECT_NEAR(first, win::NowUtcDateTime(), 5.0 / 86400);
        EXPECT_GT(second, 0);
    }

    display.Zoom().ZoomStep = 7;
    display.ApplyZoomLevel(false);
    EXPECT_EQ(mini->Scale(), display::ZoomStepScales[static_cast<std::size_t>(display::MiniZoomStepOf(7))]);
    display.StopMiniView();
    EXPECT_EQ(display.MiniView(), nullptr);
}

TEST_F(ProgramDisplayTest, UserSettingsFileRestoresTheSameChartAndDefaultsTheDocumentedState) {
    context_.records.settings.safety = 30;
    pelvo3::StoreDisplayDetail(context_.records.settings, 2);
    ProgramViewGroups groups(context_);
    ProgramDisplay display(context_, groups);
    Start(groups, display);
    display::TMapConfig& config = display.Configs().Current();
    const QImage saved = Apply(
        [&] {
            config.SetBool(display::cfg::kSoundingsAll, false);
            config.SetDouble(display::cfg::kShallowContour, 5);
            display.ApplyChartDisplaySettings();
        },
        "user_saved");
    std::string error;
    const auto file = home_.file("user_settings/mine.ordcfg");
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(display.SaveUserSettings(file, &error)) << error;

    const QImage changed = Apply(
        [&] {
            config.SetBool(display::cfg::kSoundingsAll, true);
            groups.Tables().Tree(2).SwitchOff(20000, true, false);
            display.ApplyChartDisplaySettings();
        },
        "user_changed");
    EXPECT_GT(DifferentPixels(saved, changed), 10);

    // A damaged file: a message and nothing changed.
    const auto damaged = home_.write("user_settings/damaged.ordcfg", std::string("\0\x01binary", 8));
    EXPECT_FALSE(display.LoadUserSettings(damaged, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(config.GetBool(display::cfg::kSoundingsAll));

    const QImage loaded = Apply(
        [&] {
            ASSERT_TRUE(display.LoadUserSettings(file, &error)) << error;
            display.SecondTick();  // applied at the next second
        },
        "user_loaded");
    // The restored settings exactly; the chart far nearer the saved one than
    // the changed one (passes still catching up may leave a few pixels).
    EXPECT_FALSE(config.GetBool(display::cfg::kSoundingsAll));
    EXPECT_EQ(config.GetDouble(display::cfg::kShallowContour), 5);
    EXPECT_TRUE(groups.Tables().Tree(2).IsOn(20000, false));
    EXPECT_LT(DifferentPixels(saved, loaded) * 4, DifferentPixels(changed, loaded));

    // Defaults: the standard display in the mode's tree, the fixed settings, S-52, every highlight on.
    context_.records.settingsFile.mainWindow.agnd_highlight = 0x10000;
    display.UpdateHighlightNotices();
    EXPECT_TRUE(display.NoticeStates().highlightsOff);
    Apply(
        [&] {
            display.RestoreDefaults();
            display.SecondTick();
        },
        "defaults");
    EXPECT_EQ(display.Configs().CurrentMode(), 2);  // the mode stays
    EXPECT_TRUE(groups.Tables().Tree(2).IsOn(20000, false));
    EXPECT_TRUE(groups.Tables().Tree(2).IsOff(30000, true));
    EXPECT_TRUE(config.GetBool(display::cfg::kUnknownShown));
    EXPECT_FALSE(config.GetBool(display::cfg::kFourShades));
    EXPECT_EQ(context_.records.settingsFile.mainWindow.agnd_highlight, -1);
    EXPECT_FALSE(display.NoticeStates().highlightsOff);
    EXPECT_EQ(context_.records.settings.presMode, 0);
}

// With the monitor's calibrated tables in the colour folder, the colours
// read back from the chart (the overlay's among them) are the calibrated
// ones; a token the table leaves out keeps the kernel's colour.
TEST_F(ProgramDisplayTest, ACalibrationInTheColourFolderColoursTheOverlay) {
    std::filesystem::create_directories(home_.path() / "Color");
    for (const char* table : {"DAY", "DUSK", "NIGHT"}) {
        std::ofstream(home_.path() / "Color" / (std::string("S52-") + table + ".PAL"))
            << "Table: " << table << "\r\n\r\nSHIPS;own ship;0;0;0;1;2;3\r\nRES05;r;0;0;0;0;0;0\r\n";
    }
    ProgramViewGroups groups(context_);
    ProgramDisplay display(context_, groups);
    Start(groups, display);
    ASSERT_NE(context_.mainView, nullptr);
    chart::manager::MapManager& manager = *context_.chartManager;
    ASSERT_TRUE(manager.ColourCalibration());
    for (int scheme : {0, 1, 2}) {
        display.ApplyColourScheme(scheme);
        EXPECT_EQ(display.Colours().SHIPS, 0x030201u) << "scheme " << scheme;
        EXPECT_NE(display.Colours().CHBLK, 0x030201u);
    }
    EXPECT_EQ(context_.mainView->GetPaletteColour(40, 4), 0x030201u);  // SHIPS at night

    // Without it, the kernel's own.
    manager.SetColourCalibration(false);
    display.ApplyColourScheme(0);
    EXPECT_NE(display.Colours().SHIPS, 0x030201u);
    EXPECT_NE(display.Colours().SHIPS, 0u);
}

// The windows over the demo chart in the main window: the legend of the
// datasets at the chart centre, the dictionary of the kernel's classes, the
// viewing groups; each grabbed to PNG.
TEST(ProgramDisplayWindows, WindowsShowTheDemoChartsContent) {
    if (!std::filesystem::exists(BundledDemoEncRoot() / "CATALOG.031"))
        GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    testsupport::TempDir home;
    win::SetProgramFolder(home.path());
    MainWindow window;
    window.resize(1280, 800);
    window.show();
    ProgramContext context = MakeProgramContext();
    context.windows = &window.Windows();
    ChartDisplay chart(context);
    std::string why;
    ASSERT_TRUE(chart.Start(home.path(), BundledDemoEncRoot(), window.ChartArea(), &why)) << why;
    {
        ProgramViewGroups groups(context);
        ProgramDisplay display(context, groups);
        display.Attach();
        groups.Start(home.path());
        display.Start();
        display.ConnectMainWindow(window);
        QDir().mkpath(PELVO3_PNG_DIR);
        ASSERT_FALSE(Drawn(*context.mainView, 0).isNull());  // the legend lists what the chart drew

        ASSERT_TRUE(window.Windows().Show(windowname::kLegend));
        auto* legend = window.Windows().Find<display::ui::TLegend>(windowname::kLegend);
        ASSERT_NE(legend, nullptr);
        ASSERT_FALSE(display.Legend().Rows().empty()) << "datasets at the chart centre";
        const QString cell = legend->Grid()->item(0, 1)->text();
        EXPECT_TRUE(cell.startsWith("AA")) << cell.toStdString();
        EXPECT_EQ(legend->Grid()->item(5, 1)->text(), "Demo");
        EXPECT_TRUE(legend->grab().save(PELVO3_PNG_DIR "/legend.png"));

        ASSERT_TRUE(window.Windows().Show(windowname::kObjectClasses));
        auto* dictionary = window.Windows().Find<display::ui::TInt1Dic>(windowname::kObjectClasses);
        ASSERT_NE(dictionary, nullptr);
        EXPECT_GT(dictionary->Grid()->rowCount(), 50);
        bool buoy = false;
        for (int r = 0; r < dictionary->Grid()->rowCount(); ++r)
            buoy = buoy || (dictionary->Grid()->item(r, 0) && dictionary->Grid()->item(r, 0)->text() == "BOYLAT");
        EXPECT_TRUE(buoy);
        EXPECT_TRUE(dictionary->grab().save(PELVO3_PNG_DIR "/dictionary.png"));

        ASSERT_TRUE(window.Windows().Show(windowname::kViewGroups));
        auto* groupsWindow = window.Windows().Find<display::ui::TViewGroupsDlg>(windowname::kViewGroups);
        ASSERT_NE(groupsWindow, nullptr);
        EXPECT_GT(groupsWindow->Tree()->topLevelItemCount(), 2);
        EXPECT_TRUE(groupsWindow->grab().save(PELVO3_PNG_DIR "/viewing_groups.png"));

        // The inspector on a buoy picked on the chart, with its attributes.
        bool found = false;
        const QSize area = window.ChartArea().size();
        for (int y = 20; y < area.height() && !found; y += 12)
            for (int x = 20; x < area.width() && !found; x += 12) {
                if (!display.PickAt(x, y)) continue;
                for (const display::InspectedObject& o : display.Inspector().Objects())
                    found = found || (o.acronym.rfind("BOY", 0) == 0 && !o.name.empty());
            }
        ASSERT_TRUE(found) << "no buoy on the demo chart";
        auto* inspector = window.Windows().Find<display::ui::TCM93Inspector>(windowname::kObjectInspector);
        ASSERT_NE(inspector, nullptr);
        EXPECT_TRUE(inspector->isVisible());
        EXPECT_TRUE(inspector->windowTitle().startsWith("Cursor pick report at  "));
        int buoyRow = -1;
        for (size_t i = 0; i < display.Inspector().Objects().size(); ++i)
            if (display.Inspector().Objects()[i].acronym.rfind("BOY", 0) == 0) buoyRow = static_cast<int>(i);
        inspector->List()->setCurrentRow(buoyRow);
        bool named = false;
        for (int r = 0; r < inspector->Attributes()->rowCount(); ++r)
            named = named || inspector->Attributes()->item(r, 0)->text() == "OBJNAM";
        EXPECT_TRUE(named);
        inspector->ValueDescriptions()->click();
        EXPECT_TRUE(inspector->grab().save(PELVO3_PNG_DIR "/inspector.png"));

        // A check result names its object by identifier and database: choosing
        // its row shows that object alone in the inspector.
        context.display = &display;
        const display::InspectedObject buoyObject = display.Inspector().Objects()[static_cast<size_t>(buoyRow)];
        alerts::RouteCheckRecord record;
        std::memcpy(record.objectId.data(), &buoyObject.guid, record.objectId.size());
        ASSERT_EQ(buoyObject.object->GetClass(&record.objectClass), chartkernel::S_OK);
        chart::dangers::goGUID reference;
        for (const chart::view::TMapViewDatabase& database : context.mainView->Databases()) {
            EXPECT_FALSE(context.mainView->Search().ObjectReference(buoyObject.guid, database.name + "x", &reference));
            if (context.mainView->Search().ObjectReference(buoyObject.guid, database.name, &reference))
                record.databaseName = database.name;
        }
        ASSERT_FALSE(record.databaseName.empty());
        EXPECT_TRUE(reference.database);
        {
            ProgramAlertWindows alertWindows(context, &window);
            std::vector<alerts::RouteCheckRecord> first{record}, second;
            alertWindows.TakeOwnShipResults(first, second);
            display.Inspector().Clear();
            inspector->hide();
            alertWindows.ShowOwnShipResults();
            ASSERT_EQ(alertWindows.routeCheck().results().rows.size(), 1u);
            emit alertWindows.routeCheck().resultSelected(1, false);
            EXPECT_TRUE(inspector->isVisible());
            ASSERT_EQ(display.Inspector().Objects().size(), 1u);
            EXPECT_EQ(std::memcmp(&display.Inspector().Objects()[0].guid, &buoyObject.guid, sizeof buoyObject.guid), 0);
            EXPECT_EQ(inspector->List()->count(), 1);
        }
        context.display = nullptr;
        window.Windows().CloseAll();
    }
    chart.Stop();
    win::SetProgramFolder({});
}

// Without charts: a chart click's piracy reports open the piracy window
// (compact: no piracy database to read them from), and the picture window
// takes a user object's linked picture and a screenshot.
TEST(ProgramDisplayWindows, PiracyAndPictureWindowsOpenFromTheirCallers) {
    testsupport::TempDir home;
    win::SetProgramFolder(home.path());
    const int32_t kernel = ChartKernelVersion;
    MainWindow window;
    ProgramContext context = MakeProgramContext();
    context.windows = &window.Windows();
    {
        ProgramViewGroups groups(context);
        ProgramDisplay display(context, groups);
        display.ConnectMainWindow(window);

        chartkernel::GUID report{};
        report.Data1 = 58600;
        ChartKernelVersion = 402;  // no piracy layer before 403
        EXPECT_FALSE(display.ShowPiracyAt({report}));
        ChartKernelVersion = 403;
        EXPECT_FALSE(display.ShowPiracyAt({}));
        EXPECT_TRUE(display.ShowPiracyAt({report}));
        auto* piracy = window.Windows().Find<display::ui::TPiracyInfo>(windowname::kPiracy);
        ASSERT_NE(piracy, nullptr);
        EXPECT_TRUE(piracy->isVisible());
        EXPECT_FALSE(piracy->Model().detailsShown);
        EXPECT_EQ(piracy->width(), display::PiracyInfo::kCompactWidth);

        QImage shot(640, 400, QImage::Format_RGB32);
        shot.fill(Qt::darkCyan);
        const auto file = home.file("20261213_211500.jpg");
        ASSERT_TRUE(shot.save(QString::fromStdString(file.string()), "JPG"));
        EXPECT_FALSE(display.PictureShown());
        std::string error;
        ASSERT_TRUE(display.ShowScreenshot(file, &error)) << error;
        auto* picture = window.Windows().Find<display::ui::TObjPic>(windowname::kPicture);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(display.PictureShown());
        EXPECT_EQ(picture->windowTitle(), "20261213_211500.jpg");
        EXPECT_TRUE(picture->RemoveButton()->isHidden());
        EXPECT_FALSE(picture->removeLink);

        int removed = 0;
        ASSERT_TRUE(display.ShowLinkedPicture(
            file, [&] { ++removed; }, &error));
        EXPECT_EQ(picture->windowTitle().toStdString(), file.string());
        EXPECT_FALSE(picture->RemoveButton()->isHidden());
        picture->confirmRemove = [] { return true; };
        picture->RemovePicture();
        EXPECT_EQ(removed, 1);
        EXPECT_FALSE(display.PictureShown());
        // An unreadable file: the reason, and the window stays closed.
        const auto broken = home.write("broken.jpg", "no picture");
        EXPECT_FALSE(display.ShowScreenshot(broken, &error));
        EXPECT_EQ(error, "Missing or invalid picture file!");
        EXPECT_FALSE(display.PictureShown());
        window.Windows().CloseAll();
    }
    ChartKernelVersion = kernel;
    win::SetProgramFolder({});
}

// The notices' click actions without charts: back to the S-52 symbols,
// the viewing range stretched to today, true vectors again.
TEST(ProgramDisplayWindows, NoticeClicksActOnTheSettings) {
    testsupport::TempDir home;
    win::SetProgramFolder(home.path());
    MainWindow window;
    ProgramContext context = MakeProgramContext();
    context.windows = &window.Windows();
    {
        ProgramViewGroups groups(context);
        ProgramDisplay display(context, groups);
        display.ConnectMainWindow(window);
        context.records.settingsFile.targets.targets_show_relcrs = true;
        context.records.settings.presMode = 1;
        display::TMapConfig& config = display.Configs().Current();
        const double today = std::floor(win::NowLocalDateTime());
        config.SetInt(display::cfg::kDateDepIndex, display::kCustomPeriodItem);
        config.SetDouble(display::cfg::kDateDepDateStart, today - 30);
        config.SetDouble(display::cfg::kDateDepDateStop, today - 20);
        display.SecondTick();
        EXPECT_TRUE(display.NoticeStates().relativeVectors);

        display::OrdNoticeStates due = display.NoticeStates();
        due.nonEcdisPresentation = due.displayNotRealTime = true;
        auto clickOn = [&](int32_t key) {
            display::ShowDueNotices(display.Notices(), due, {});
            display.Notices().Layout(
                QRect(0, 0, 1200, 600), [](const std::string& text) { return static_cast<int>(text.size()) * 6; }, 14);
            const display::OrdNotice* notice = display.Notices().Find(key);
            if (!notice || !notice->visible) return false;
            return display.Notices().Click(notice->box.center().x(), notice->box.center().y());
        };
        EXPECT_TRUE(clickOn(display::notice::kNonEcdis));
        EXPECT_EQ(context.records.settings.presMode, 0);
        EXPECT_FALSE(clickOn(display::notice::kNonEcdis)) << "only while the paper-chart symbols are on";
        EXPECT_TRUE(clickOn(display::notice::kNotRealTime));
        EXPECT_EQ(config.GetDouble(display::cfg::kDateDepDateStart), today - 30);
        EXPECT_EQ(config.GetDouble(display::cfg::kDateDepDateStop), today);
        EXPECT_TRUE(clickOn(display::notice::kRelativeVectors));
        EXPECT_FALSE(context.records.settingsFile.targets.targets_show_relcrs);
        EXPECT_FALSE(display.NoticeStates().relativeVectors);
        // No monitor to command: the brightness notice does not take the click.
        due.brightnessAbove = true;
        EXPECT_FALSE(clickOn(display::notice::kBrightnessAbove));
        window.Windows().CloseAll();
    }
    win::SetProgramFolder({});
}

// One owner per click: while the chart interaction runs, the display takes
// no click of its own; without it the other windows' tools come before the
// light sectors.
TEST(ProgramDisplayWindows, ClicksGoToTheInteractionOrToolsBeforeLights) {
    testsupport::TempDir home;
    win::SetProgramFolder(home.path());
    MainWindow window;
    ProgramContext context = MakeProgramContext();
    context.windows = &window.Windows();
    {
        ProgramViewGroups groups(context);
        ProgramDisplay display(context, groups);
        display.ConnectMainWindow(window);
        int tideClicks = 0;
        ChartOverlay::Pointer tides;
        tides.click = [&tideClicks](int, int) { return ++tideClicks, true; };
        window.Overlay().AddPointer("tides", tides);
        EXPECT_TRUE(display.Click(300, 200));
        EXPECT_EQ(tideClicks, 1);

        struct Interaction : interaction::CommandSink {
            bool RunInteractionCommand(std::string_view) override { return false; }
        } running;
        context.interaction = &running;
        EXPECT_FALSE(window.Overlay().ClickPointer(ProgramDisplay::kNoticesPointer, 300, 200));
        EXPECT_EQ(tideClicks, 1);
        context.interaction = nullptr;
        window.Overlay().Remove("tides");
        window.Windows().CloseAll();
    }
    win::SetProgramFolder({});
}

}  // namespace

// The band buttons' commands set their step; from Crossing down they bring
// the chart back to the own ship while Auto is down, never without it.
TEST(ProgramDisplayBands, BandsFromCrossingDownRecentreOnTheShipInAuto) {
    ProgramContext context = MakeProgramContext();
    MainWindow window;
    window.SetContext(&context);
    context.windows = &window.Windows();
    ProgramViewGroups groups(context);
    ProgramDisplay display(context, groups);
    context.display = &display;
    display.ConnectMainWindow(window);
    bool autoDown = true;
    int recentred = 0;
    display.autoDown = [&autoDown] { return autoDown; };
    display.recentreOnOwnShip = [&recentred] { ++recentred; };
    for (int band = 0; band < display::kUsageBands; ++band) {
        const display::UsageBandButton& b = display::kUsageBandButtons[static_cast<std::size_t>(band)];
        for (const bool down : {true, false}) {
            autoDown = down;
            recentred = 0;
            ASSERT_TRUE(window.RunCommand(b.command)) << b.command;
            EXPECT_EQ(display.Zoom().ZoomStep, b.presetStep) << b.command;
            EXPECT_EQ(recentred, down && band >= 3 ? 1 : 0) << b.command << " auto " << down;
        }
    }
}
