// The manual update and chart catalogue windows of the running program: made
// at start-up and hidden, docked over the bottom of the chart when opened;
// a pick on the main chart reaches the manual update manager; the coverage
// of the ticked bands is drawn over the chart.
#include <QApplication>
#include <QTimer>
#include <QThread>
#include <QFileSystemModel>
#include <QTreeView>
#include <QPlainTextEdit>
#include <fstream>
#include <QCheckBox>
#include <QComboBox>
#include <algorithm>
#include <map>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include "programs/pelvo3/demo_chart_window.h"

#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "chart/view/map_view_search.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "manualupdate/chart_catalogue_model.h"
#include "manualupdate/chart_catalogue_tree.h"
#include "manualupdate/manual_update_manager.h"
#include "manualupdate/ui/chart_catalogue_window.h"
#include "manualupdate/ui/kernel_updates_window.h"
#include "manualupdate/ui/manual_update_window.h"
#include "manualupdate/ui/new_database_dialog.h"
#include "manualupdate/import_error_report.h"
#include "programs/pelvo3/charts/program_enc_import.h"
#include "tools/s57demo/catalog_writer.h"
#include "programs/pelvo3/display/chart_display.h"
#include "programs/pelvo3/fresh_program.h"
#include "mainwindow/commands/setup_page.h"
#include "programs/pelvo3/charts/program_chart_catalogue.h"
#include "programs/pelvo3/display/program_chart_sets.h"
#include "programs/pelvo3/network/program_network.h"
#include "programs/pelvo3/frame/program_settings_pages.h"
#include "tools/s57demo/antimeridian_chart.h"
#include "tools/s57demo/s57_cell.h"
#include "platform/chartkernel/metrics_record.h"
#include "platform/win/registry.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/display/program_chart_queries.h"
#include "programs/pelvo3/display/program_display.h"
#include "programs/pelvo3/charts/program_manual_update.h"
#include "programs/pelvo3/display/program_view_groups.h"
#include "programs/pelvo3/frame/program_state.h"
#include "programs/pelvo3/program_window.h"
#include "support/temp_dir.h"
#include "support/view_wait.h"

using namespace pelvo3;

using namespace mainwindow;

TEST(ProgramManualUpdate, WindowsAreMadeAtStartDockOverTheChartAndTakePicks) {
    testsupport::TempDir home;
    FreshProgram fresh(home.path());
    ProgramWindow program;
    ASSERT_TRUE(program.StartOnDemoChart(1000, 700));
    ProgramContext& context = program.context;
    MainWindow& window = program.window;
    ProgramManualUpdate manualUpdate(context);
    ProgramChartCatalogue catalogue(context);
    manualUpdate.Start(LoadedProgramFolder(), window);
    catalogue.Start(LoadedProgramFolder(), window);

    // Made at start-up, hidden until opened.
    auto* mu = window.Windows().Find<manualupdate::ui::ManualUpdateWindow>(windowname::kManualUpdate);
    auto* cc = window.Windows().Find<manualupdate::ui::ChartCatalogueWindow>(windowname::kChartCatalogue);
    ASSERT_NE(mu, nullptr);
    ASSERT_NE(cc, nullptr);
    EXPECT_FALSE(mu->isVisible());
    // The set-up list's entries show them.
    EXPECT_TRUE(window.RunCommand("SetupKernelUpdates"));
    EXPECT_TRUE(window.Windows().Find(windowname::kKernelUpdates)->isVisible());
    window.Windows().Hide(windowname::kKernelUpdates);
    EXPECT_FALSE(manualUpdate.OpenWindow("nothing"));
    ASSERT_TRUE(manualUpdate.OpenWindow("manualupdate"));
    EXPECT_TRUE(mu->isVisible());
    QRect chartArea(window.ChartArea().mapToGlobal(QPoint(0, 0)), window.ChartArea().size());
    EXPECT_EQ(mu->geometry().bottom(), chartArea.bottom());
    EXPECT_EQ(mu->geometry().left(), chartArea.left());
    EXPECT_GT(mu->Databases()->count(), 0);

    // A pick on the main chart goes to the manager.
    chart::view::MapView* view = context.mainView;
    ASSERT_NE(view, nullptr);
    chartkernel::ComPtr<chartkernel::IGeoDatabase> db;
    ASSERT_EQ(context.chartManager->GetBaseByIndex(0, db.Put()), chartkernel::S_OK);
    chartkernel::ComPtr<chartkernel::IGeoObjectIterator> objects;
    ASSERT_EQ(db->FindObjectsAt(view->Centre(), 1 << 24, objects.Put()), chartkernel::S_OK);
    chartkernel::ComPtr<chartkernel::IGeoObject> object;
    ASSERT_EQ(objects->Next(1, object.Put(), nullptr), chartkernel::S_OK);
    chartkernel::GUID key;
    object->GetGuid(&key);
    std::string text = chartkernel::GuidToString(key);
    std::u16string wide(text.begin(), text.end());
    view->Search().SelectObject(wide.c_str(), 0, nullptr, 1);
    EXPECT_TRUE(manualUpdate.Manager()->HasCurrentObject());
    EXPECT_TRUE(manualUpdate.Manager()->CurrentObjectKey() == key);
    // The caption the language file gave the window heads its object captions.
    mu->setProperty("lng:baseTitle", QStringLiteral("Manual updates"));
    mu->ObjectPicked("Demo", key);
    EXPECT_TRUE(mu->windowTitle().startsWith("Manual updates - ")) << mu->windowTitle().toStdString();

    // Updates applied through the kernel's window: the database reloads, then text 107 of "Z-Ivi".
    std::vector<std::pair<std::string, std::string>> warnings;
    manualUpdate.numberedMessage = [&](std::string_view section, int number, int flags) {
        warnings.emplace_back(std::string(section), std::to_string(number) + "/" + std::to_string(flags));
    };
    manualUpdate.showWarning = [&](const std::string& caption, const std::string& text) { warnings.emplace_back(caption, text); };
    auto* kernelUpdates = window.Windows().Find<manualupdate::ui::KernelUpdatesWindow>(windowname::kKernelUpdates);
    ASSERT_NE(kernelUpdates, nullptr);
    window.Windows().Show(windowname::kKernelUpdates);
    const manualupdate::KernelUpdateResult applied =
        kernelUpdates->Apply((BundledDemoEncRoot() / "AA5PELV1" / "AA5PELV1.000").string());
    if (applied.applied) {
        ASSERT_EQ(warnings.size(), 2u);
        EXPECT_EQ(warnings[0], (std::pair<std::string, std::string>{"Z-Ivi", "107/48"}));  // a warning box
        EXPECT_EQ(warnings[1], (std::pair<std::string, std::string>{"ZIvi Update", "No Remark"}));
        // The objects the update changed are listed; one goes to the chart.
        ASSERT_GT(kernelUpdates->Changed()->count(), 0);
        EXPECT_EQ(applied.changed.size(), static_cast<size_t>(kernelUpdates->Changed()->count()));
        EXPECT_TRUE(kernelUpdates->GoToChanged(0));
        EXPECT_EQ(chartkernel::GuidToString(view->Search().SelectedObject()), applied.changed[0].id);
        EXPECT_FALSE(kernelUpdates->GoToChanged(kernelUpdates->Changed()->count()));
        QDir().mkpath(MANUALUPDATE_PNG_DIR);
        kernelUpdates->grab().save(QString(MANUALUPDATE_PNG_DIR) + "/pelvo3_kernel_updates.png");
    } else {
        EXPECT_TRUE(warnings.empty()) << applied.message;
    }
    window.Windows().Hide(windowname::kKernelUpdates);

    // The notice page starts from the chart the legend shows as current.
    {
        std::string database, cell;
        int32_t agency = 0;
        EXPECT_FALSE(manualUpdate.CurrentChart(&database, &agency, &cell));  // no legend yet
        ProgramViewGroups groups(context);
        ProgramDisplay display(context, groups);
        display.Attach();
        groups.Start(LoadedProgramFolder());
        display.Start();
        context.display = &display;
        DisplayChartQueries queries(context, display);
        // The legend reads the drawn scene: the reloaded database's.
        ASSERT_TRUE(testsupport::WaitForChartIdle(*view));
        ASSERT_TRUE(manualUpdate.CurrentChart(&database, &agency, &cell));
        EXPECT_EQ(database, "Demo");
        EXPECT_TRUE(cell.rfind("AA", 0) == 0 && cell.find('.') == std::string::npos) << cell;
        EXPECT_EQ(manualUpdate.Manager()->LegendChart(&database, &agency, &cell), true);
        context.display = nullptr;
    }

    // The catalogue's coverage over the chart.
    ASSERT_TRUE(catalogue.OpenWindow("catalogue"));
    cc->WaitLoaded();
    ASSERT_NE(cc->Tree(), nullptr);
    cc->SetBands(0xFF);
    manualupdate::CoverageSnapshot coverage = catalogue.Coverage();
    ASSERT_TRUE(coverage);
    EXPECT_FALSE(coverage->Cells().empty());
    QImage image(window.ChartArea().size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    window.Overlay().PaintLayers(painter);
    painter.end();
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; y += 2)
        for (int x = 0; x < image.width() && !drawn; x += 2) drawn = qAlpha(image.pixel(x, y)) != 0;
    EXPECT_TRUE(drawn);
    // Along the primary route: a route through the chart centre takes cells,
    // one far out at sea none; the names in the find box take those cells.
    const size_t allCells = coverage->Cells().size();
    shell::R_typ& route = context.records.primaryRoute;
    const GeoPoint centre = view->Centre();
    route.count = 2;
    route.wp[0].lon = centre.lon - (1 << 20);
    route.wp[0].lat = centre.lat;
    route.wp[1].lon = centre.lon + (1 << 20);
    route.wp[1].lat = centre.lat;
    cc->SetSelection(manualupdate::ui::CoverageSelection::Route);
    coverage = catalogue.Coverage();
    ASSERT_TRUE(coverage);
    EXPECT_LE(coverage->Cells().size(), allCells);
    route.wp[0].lat = route.wp[1].lat = -0x38000000;  // 78.75 degrees south
    cc->SetSelection(manualupdate::ui::CoverageSelection::Bands);
    cc->SetSelection(manualupdate::ui::CoverageSelection::Route);
    EXPECT_FALSE(catalogue.Coverage());
    EXPECT_EQ(cc->Status()->text().toStdString(), "No cell of the ticked bands lies along the route");
    route.count = 0;
    cc->SetSelection(manualupdate::ui::CoverageSelection::Bands);
    cc->SetSelection(manualupdate::ui::CoverageSelection::Route);
    EXPECT_EQ(cc->Status()->text().toStdString(), "There is no route in use");
    cc->SetSelection(manualupdate::ui::CoverageSelection::ChartArea);
    coverage = catalogue.Coverage();
    ASSERT_TRUE(coverage);
    const std::string firstName = cc->Tree()->cells.front().name;
    cc->Find()->setText(QString::fromStdString(firstName + ";NOSUCH;"));
    cc->SetSelection(manualupdate::ui::CoverageSelection::Names);
    coverage = catalogue.Coverage();
    ASSERT_TRUE(coverage);
    ASSERT_EQ(coverage->Cells().size(), 1u);
    EXPECT_EQ(coverage->Cells().front().name, firstName);
    cc->grab().save(QString(MANUALUPDATE_PNG_DIR) + "/pelvo3_catalogue_names.png");
    cc->SetSelection(manualupdate::ui::CoverageSelection::Bands);

    QDir().mkpath(MANUALUPDATE_PNG_DIR);
    window.grab().save(QString(MANUALUPDATE_PNG_DIR) + "/pelvo3_windows.png");
    image.save(QString(MANUALUPDATE_PNG_DIR) + "/pelvo3_coverage.png");

    catalogue.Stop();
    manualUpdate.Stop();
    EXPECT_FALSE(window.Windows().IsRegistered(windowname::kManualUpdate));
    program.chart.Stop();
}

// Service mode reaches the window where the program checks it: only then may
// a whole dataset's updates be rejected from its history node.
class ManualUpdateServiceMode : public DemoChartWindow {};

TEST_F(ManualUpdateServiceMode, ServiceModeLetsTheMarinerRejectADatasetsUpdates) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(StartChart(1000, 700));
    // The object catalogue the program folder is seeded with.
    std::filesystem::copy_file(std::filesystem::path(PELVO_DEFAULTS_DIR) / "ManUpdate.htm", home.path() / "ManUpdate.htm");
    ProgramManualUpdate manualUpdate(context);
    manualUpdate.Start(home.path(), window);
    // As the program starts them: the interaction checks service mode and tells the manual updates.
    interaction = std::make_unique<ProgramInteraction>(context);
    interaction->serviceModeChecked = [&manualUpdate](bool on) { manualUpdate.SetServiceMode(on); };
    ASSERT_TRUE(interaction->ConnectMainWindow(window));
    ASSERT_FALSE(interaction->Service()->serviceMode);

    auto* mu = manualUpdate.Window();
    ASSERT_NE(mu, nullptr);
    std::vector<std::string> questions, messages;
    mu->SetPromptAnswers([&messages](const std::string& m) { messages.push_back(m); },
                         [&questions](const std::string& q) {
                             questions.push_back(q);
                             return true;
                         });
    ASSERT_TRUE(window.RunCommand("SetupManualUpdate"));
    ASSERT_TRUE(mu->isVisible());

    // An object of the chart hidden: the history holds its dataset.
    chartkernel::ComPtr<chartkernel::IGeoDatabase> db;
    ASSERT_EQ(context.chartManager->GetBaseByIndex(0, db.Put()), chartkernel::S_OK);
    chartkernel::ComPtr<chartkernel::IGeoObjectIterator> objects;
    ASSERT_EQ(db->FindObjectsAt(context.mainView->Centre(), 1 << 24, objects.Put()), chartkernel::S_OK);
    chartkernel::GUID key;
    for (chartkernel::ComPtr<chartkernel::IGeoObject> o; objects->Next(1, o.Put(), nullptr) == chartkernel::S_OK;
         o = nullptr) {
        chartkernel::GUID candidate;
        o->GetGuid(&candidate);
        if (manualUpdate.Manager()->GetEditState(candidate) == manualupdate::EditState::Editable) {
            key = candidate;
            break;
        }
    }
    ASSERT_FALSE(key.IsNull()) << "no editable object at the chart's centre";
    EXPECT_TRUE(messages.empty()) << messages.front();
    mu->ObjectPicked("Demo", key);
    mu->Button("BtnMUShowHideObject")->click();
    ASSERT_EQ(mu->HistoryTree()->topLevelItemCount(), 1);
    QTreeWidgetItem* dataset = mu->HistoryTree()->topLevelItem(0);
    mu->HistoryTree()->setCurrentItem(dataset);
    EXPECT_FALSE(mu->Button("BtnMUReject")->isEnabled());

    // The service command: the open window's Reject comes on for the dataset.
    ASSERT_TRUE(interaction->RunCommand("EnterServiceMode"));
    ASSERT_TRUE(interaction->Service()->serviceMode);
    ASSERT_EQ(mu->HistoryTree()->topLevelItemCount(), 1);
    EXPECT_EQ(mu->HistoryTree()->currentItem(), mu->HistoryTree()->topLevelItem(0));
    ASSERT_TRUE(mu->Button("BtnMUReject")->isEnabled());
    mu->Button("BtnMUReject")->click();
    ASSERT_FALSE(questions.empty());
    EXPECT_EQ(questions.back(), "Reject all updates from the DataSet?");
    EXPECT_EQ(mu->HistoryTree()->topLevelItemCount(), 0);
    EXPECT_NE(manualUpdate.Manager()->GetEditState(key), manualupdate::EditState::HiddenUpdate);

    // Left again: a new dataset node cannot be rejected.
    mu->ObjectPicked("Demo", key);
    mu->Button("BtnMUShowHideObject")->click();
    ASSERT_TRUE(interaction->RunCommand("LeaveServiceMode"));
    ASSERT_EQ(mu->HistoryTree()->topLevelItemCount(), 1);
    mu->HistoryTree()->setCurrentItem(mu->HistoryTree()->topLevelItem(0));
    EXPECT_FALSE(mu->Button("BtnMUReject")->isEnabled());
    interaction->Stop();
    interaction.reset();
    manualUpdate.Stop();
}

// The Add page: Find goes from type to type by a part of the name, round to
// the first; a type offers only the geometries its catalogue entry allows.
TEST_F(ManualUpdateServiceMode, AddPageFindsTypesAndOffersTheirGeometries) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(StartChart(1000, 700));
    std::filesystem::copy_file(std::filesystem::path(PELVO_DEFAULTS_DIR) / "ManUpdate.htm", home.path() / "ManUpdate.htm");
    ProgramManualUpdate manualUpdate(context);
    manualUpdate.Start(home.path(), window);
    auto* mu = manualUpdate.Window();
    ASSERT_NE(mu, nullptr);
    std::vector<std::string> messages;
    mu->SetPromptAnswers([&messages](const std::string& m) { messages.push_back(m); },
                         [](const std::string&) { return true; });
    ASSERT_TRUE(window.RunCommand("SetupManualUpdate"));
    mu->Button("BtnMUAddNew")->click();
    ASSERT_EQ(mu->Pages()->currentIndex(), manualupdate::ui::ManualUpdateWindow::kAddPage);
    auto* find = mu->findChild<QLineEdit*>("EditMUAddFind");
    auto* point = mu->findChild<QRadioButton*>("RadioMUAddPoint");
    auto* line = mu->findChild<QRadioButton*>("RadioMUAddLine");
    auto* area = mu->findChild<QRadioButton*>("RadioMUAddArea");
    ASSERT_TRUE(find && point && line && area);
    QPushButton* ok = mu->Button("BtnMUAddOk");
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(point->isEnabled() || line->isEnabled() || area->isEnabled());

    struct Case {
        const char* search;
        const char* found;
        bool point, line, area;
        QRadioButton* checked;
    };
    for (const Case& c : {Case{"WRECK", "Wreck", true, false, true, area},
                          Case{"cable", "Submarine cable", false, true, false, line},
                          Case{"obstr", "Obstruction", true, true, true, area},
                          Case{"lateral b", "Lateral buoy", true, false, false, point}}) {
        find->setText(c.search);
        mu->Button("BtnMUAddFind")->click();
        ASSERT_NE(mu->ObjectTypes()->currentItem(), nullptr) << c.search;
        EXPECT_EQ(mu->ObjectTypes()->currentItem()->text(0).toStdString(), c.found) << c.search;
        EXPECT_EQ(point->isEnabled(), c.point) << c.search;
        EXPECT_EQ(line->isEnabled(), c.line) << c.search;
        EXPECT_EQ(area->isEnabled(), c.area) << c.search;
        EXPECT_TRUE(c.checked->isChecked()) << c.search;
        EXPECT_TRUE(ok->isEnabled()) << c.search;
    }
    // Enter finds the next one holding the text, and comes round to the first.
    find->setText("light");
    std::vector<QTreeWidgetItem*> holding;
    for (QTreeWidgetItemIterator it(mu->ObjectTypes()); *it; ++it)
        if ((*it)->text(0).contains("light", Qt::CaseInsensitive)) holding.push_back(*it);
    ASSERT_GE(holding.size(), 2u);
    std::vector<QTreeWidgetItem*> seen;
    for (size_t i = 0; i <= holding.size(); ++i) {
        Q_EMIT find->returnPressed();
        seen.push_back(mu->ObjectTypes()->currentItem());
    }
    EXPECT_EQ(std::vector<QTreeWidgetItem*>(seen.begin(), seen.end() - 1), holding);
    EXPECT_EQ(seen.back(), seen.front());
    const auto last = seen.back();
    // Nothing holds the text: told, and the choice stays.
    find->setText("Zzz");
    mu->Button("BtnMUAddFind")->click();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "Cannot find the item 'zzz' you're searching for");
    EXPECT_EQ(mu->ObjectTypes()->currentItem(), last);
    // A group offers nothing.
    mu->ObjectTypes()->setCurrentItem(mu->ObjectTypes()->topLevelItem(0));
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(point->isEnabled() || line->isEnabled() || area->isEnabled());
    // A line type goes on to its vertices as a line.
    find->setText("cable");
    mu->Button("BtnMUAddFind")->click();
    ok->click();
    EXPECT_EQ(mu->Pages()->currentIndex(), manualupdate::ui::ManualUpdateWindow::kMetricsPage);
    EXPECT_EQ(mu->GeometryKind(), manualupdate::VertexKind::Line);
    mu->Button("BtnMUAddCancel")->click();
    manualUpdate.Stop();
}

// The Setup list opens both chart windows as every other way does: docked
// along the bottom of the chart area, the chart-set list held while the
// manual update window shows. The coverage is drawn over a chart across 180
// degrees.
class ChartWindowsFromSetupList : public DemoChartWindow {
protected:
    // The settings pages' Setup list, as the mariner finds it.
    QComboBox* SetupList() {
        QWidget* pages = window.Windows().Find("ToolDlg");
        return pages ? pages->findChild<QComboBox*>("cmbSetup") : nullptr;
    }
    QListWidget* ChartSetList() {
        QWidget* pages = window.Windows().Find("ToolDlg");
        return pages ? pages->findChild<QListWidget*>("cklDataSet") : nullptr;
    }
    void Choose(mainwindow::SetupMenuEntry entry) {
        QComboBox* list = SetupList();
        ASSERT_NE(list, nullptr);
        const int index = static_cast<int>(entry);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    void ExpectDocked(QWidget* w, const char* what) {
        const QRect chartArea(window.ChartArea().mapToGlobal(QPoint(0, 0)), window.ChartArea().size());
        EXPECT_TRUE(w->isVisible()) << what;
        EXPECT_EQ(w->geometry().bottom(), chartArea.bottom()) << what;
        EXPECT_EQ(w->geometry().left(), chartArea.left()) << what;
        // As wide as the chart area, unless its controls need more.
        EXPECT_EQ(w->geometry().width(), std::max(chartArea.width(), w->minimumSizeHint().width())) << what;
    }
    // The pixels the overlay's layers paint over the chart.
    int PaintedPixels() {
        QImage image(window.ChartArea().size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        window.Overlay().PaintLayers(painter);
        painter.end();
        lastPainted = image;
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) painted += qAlpha(image.pixel(x, y)) != 0;
        return painted;
    }
    QImage lastPainted;
};

TEST_F(ChartWindowsFromSetupList, OpenDockedOverTheChartAndDrawCoverageAcross180) {
    testsupport::TempDir charts;
    std::string error;
    ASSERT_TRUE(s57demo::writeAntimeridianExchangeSet(charts.path(), &error)) << error;
    ASSERT_NO_FATAL_FAILURE(StartChart(1000, 700, charts.path() / "ENC_ROOT"));
    ProgramChartSets chartSets(context);
    chartSets.ConnectMainWindow(window);
    std::filesystem::copy_file(std::filesystem::path(PELVO_DEFAULTS_DIR) / "ManUpdate.htm", home.path() / "ManUpdate.htm");
    ProgramManualUpdate manualUpdate(context);
    manualUpdate.holdChartSets = [&chartSets](bool held) { chartSets.HoldList(held); };
    manualUpdate.Start(home.path(), window);
    std::vector<std::string> messages;
    ASSERT_NE(manualUpdate.Window(), nullptr);
    manualUpdate.Window()->SetPromptAnswers([&messages](const std::string& m) { messages.push_back(m); },
                                            [](const std::string&) { return false; });
    ProgramChartCatalogue catalogue(context);
    catalogue.Start(home.path(), window);
    ProgramNetwork network(context);
    ProgramSettingsPages pages(context, network);
    pages.Start(home.path());
    pages.ConnectMainWindow(window);
    ASSERT_TRUE(pages.OpenWindow("settings"));
    ASSERT_NE(ChartSetList(), nullptr);
    ASSERT_TRUE(ChartSetList()->isEnabled());

    // The manual updates from the Setup list: docked, the chart-set list
    // held until it hides, a drawing of the chart notwithstanding.
    auto* mu = manualUpdate.Window();
    ASSERT_NE(mu, nullptr);
    ASSERT_NO_FATAL_FAILURE(Choose(mainwindow::SetupMenuEntry::kManualUpdates));
    ExpectDocked(mu, "manual update from the Setup list");
    const QRect fromList = mu->geometry();
    EXPECT_FALSE(ChartSetList()->isEnabled());
    chartSets.EnableList();  // the main view drew
    EXPECT_FALSE(ChartSetList()->isEnabled());
    window.Windows().Hide(windowname::kManualUpdate);
    EXPECT_TRUE(ChartSetList()->isEnabled());
    // The start argument's way gives the same window in the same place.
    ASSERT_TRUE(manualUpdate.OpenWindow("manualupdate"));
    EXPECT_EQ(mu->geometry(), fromList);
    EXPECT_FALSE(ChartSetList()->isEnabled());
    window.Windows().Hide(windowname::kManualUpdate);
    // With the chart object inspector along the bottom, the window opens
    // directly above it, not over it.
    {
        ASSERT_TRUE(window.Windows().Show(windowname::kObjectInspector));
        QWidget* inspector = window.Windows().Find(windowname::kObjectInspector);
        ASSERT_NE(inspector, nullptr);
        const QPoint chartBottom = window.ChartArea().mapToGlobal(QPoint(0, window.ChartArea().height()));
        inspector->setGeometry(chartBottom.x(), chartBottom.y() - 150, window.ChartArea().width(), 150);
        const int inspectorHeight = inspector->frameGeometry().height();
        ASSERT_NO_FATAL_FAILURE(Choose(mainwindow::SetupMenuEntry::kManualUpdates));
        EXPECT_EQ(mu->geometry(), fromList.translated(0, -inspectorHeight));
        EXPECT_LT(mu->frameGeometry().bottom(), inspector->frameGeometry().top());
        window.Windows().Hide(windowname::kManualUpdate);
        window.Windows().Hide(windowname::kObjectInspector);
        ASSERT_TRUE(manualUpdate.OpenWindow("manualupdate"));
        EXPECT_EQ(mu->geometry(), fromList) << "the inspector hidden, back on the chart's bottom";
        window.Windows().Hide(windowname::kManualUpdate);
    }
    EXPECT_TRUE(messages.empty()) << messages.front();

    // The catalogue from the Setup list, docked the same way.
    auto* cc = window.Windows().Find<manualupdate::ui::ChartCatalogueWindow>(windowname::kChartCatalogue);
    ASSERT_NE(cc, nullptr);
    ASSERT_NO_FATAL_FAILURE(Choose(mainwindow::SetupMenuEntry::kChartCatalogue));
    ExpectDocked(cc, "catalogue from the Setup list");
    cc->WaitLoaded();
    ASSERT_NE(cc->Tree(), nullptr);
    ASSERT_EQ(cc->Tree()->cells.size(), 1u);
    const GeoRect cell = cc->Tree()->cells.front().rect;
    ASSERT_GT(cell.west, cell.east) << "the cell lies across 180 degrees";

    // A view across 180 degrees holding the whole cell: its outline is drawn.
    chart::view::MapView* view = context.mainView;
    ASSERT_TRUE(view->SetScale(300000));
    ASSERT_TRUE(view->SetCentre({static_cast<int32_t>(0x80000000u), deg2nrm(-16.75)}));
    ASSERT_TRUE(testsupport::WaitForChartIdle(*view));  // the view's projection follows with its drawing
    int left = 0, right = 0, y = 0;
    view->GeoToScreen(cell.south, cell.west, &left, &y);
    view->GeoToScreen(cell.south, cell.east, &right, &y);
    ASSERT_GT(left, 20);
    ASSERT_LT(right, window.ChartArea().width() - 20);
    ASSERT_LT(left, right);
    cc->SetBands(0);
    const int bare = PaintedPixels();
    cc->SetBands(0xFF);
    ASSERT_TRUE(catalogue.Coverage());
    EXPECT_GT(PaintedPixels(), bare + (right - left)) << "no outline across 180 degrees";
    const int midX = (left + right) / 2;
    bool edge = false;  // the cell's southern edge, in the middle of the view
    for (int dy = -3; dy <= 3 && !edge; ++dy)
        edge = y + dy >= 0 && y + dy < lastPainted.height() && qAlpha(lastPainted.pixel(midX, y + dy)) != 0;
    EXPECT_TRUE(edge);
    QDir().mkpath(MANUALUPDATE_PNG_DIR);
    lastPainted.save(QString(MANUALUPDATE_PNG_DIR) + "/pelvo3_coverage_180.png");
    cc->SetBands(0);

    // The kernel's logs: the verifier's from the folder of the program the
    // registry names, read when asked; a log not there is said so.
    {
        const std::filesystem::path verifier = home.path() / "kernel" / "verifier";
        std::filesystem::create_directories(verifier);
        std::ofstream(verifier / "s573ver.log") << "CELL AA4ANTM1 verified\r\nno errors\r\n";
        win::Registry registry(home.path() / win::Registry::kFileName);
        ASSERT_TRUE(registry.WriteString(win::Registry::Root::LocalMachine, "SOFTWARE\\Z-Ivi\\CM93v3", "Verifier",
                                         (verifier / "s573ver.exe").string()));
        struct Case {
            const char* button;
            const char* caption;
            const char* shown;
        };
        for (const Case& c : {Case{"ShowVerifierLog", "S57 Verifier Log", "CELL AA4ANTM1 verified\nno errors"},
                              Case{"ShowCompilerLog", "CM93v3 Compiler Log", "<No data in compiler log>"},
                              Case{"ShowImportLog", "S57 Import Log", "<No data in import log>"}}) {
            auto* button = cc->findChild<QPushButton*>(c.button);
            ASSERT_NE(button, nullptr) << c.button;
            button->click();
            EXPECT_EQ(cc->LogCaption()->text().toStdString(), c.caption);
            EXPECT_EQ(cc->Info()->toPlainText().toStdString(), c.shown) << c.button;
        }
    }
    window.Windows().Hide(windowname::kChartCatalogue);

    pages.Stop();
    catalogue.Stop();
    manualUpdate.Stop();
}

// What the mariner reads in the window opened from the Setup list: the Add
// page leaves out the mariner's own objects group of the program folder's
// catalogue, the notice page lists its agencies and charts sorted, and a
// dataset's history node tells the cell's header.
TEST_F(ChartWindowsFromSetupList, AddNoticeAndDatasetPagesShowTheCatalogueAndTheCharts) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(StartChart(1000, 700));
    // The bundled catalogue with a "Mariner's Objects" group and a group of
    // its own, both with a known class.
    {
        std::ifstream in(std::filesystem::path(PELVO_DEFAULTS_DIR) / "ManUpdate.htm");
        std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t end = html.rfind("</ul>");
        ASSERT_NE(end, std::string::npos);
        const std::string groups =
            "<li>Mariner's Objects\n<ul>\n<li>Mariner's wreck\n<table>\n<tr><td>acronim<td>WRECKS<td><td>P\n"
            "</table>\n</ul>\n<li>Own marks\n<ul>\n<li>Own wreck\n<table>\n<tr><td>acronim<td>WRECKS<td><td>P\n"
            "</table>\n</ul>\n";
        html.insert(end, groups);
        std::ofstream(home.path() / "ManUpdate.htm") << html;
    }
    ProgramManualUpdate manualUpdate(context);
    manualUpdate.Start(home.path(), window);
    ProgramNetwork network(context);
    ProgramSettingsPages pages(context, network);
    pages.Start(home.path());
    pages.ConnectMainWindow(window);
    ASSERT_TRUE(pages.OpenWindow("settings"));
    auto* mu = manualUpdate.Window();
    ASSERT_NE(mu, nullptr);
    std::vector<std::string> messages;
    mu->SetPromptAnswers([&messages](const std::string& m) { messages.push_back(m); },
                         [](const std::string&) { return true; });
    ASSERT_NO_FATAL_FAILURE(Choose(mainwindow::SetupMenuEntry::kManualUpdates));
    ASSERT_TRUE(mu->isVisible());

    // Add New: the own group is offered, the mariner's objects are not.
    mu->Button("BtnMUAddNew")->click();
    ASSERT_EQ(mu->Pages()->currentIndex(), manualupdate::ui::ManualUpdateWindow::kAddPage);
    std::vector<std::string> names;
    for (QTreeWidgetItemIterator it(mu->ObjectTypes()); *it; ++it) names.push_back((*it)->text(0).toStdString());
    auto offered = [&names](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    EXPECT_TRUE(offered("Own marks"));
    EXPECT_TRUE(offered("Own wreck"));
    EXPECT_TRUE(offered("Lateral buoy"));
    EXPECT_FALSE(offered("Mariner's Objects"));
    EXPECT_FALSE(offered("Mariner's wreck"));

    // From a notice: the agencies and the charts of the database, sorted.
    auto* find = mu->findChild<QLineEdit*>("EditMUAddFind");
    auto* fromNotice = mu->findChild<QCheckBox*>("CheckMUAddFromNotice");
    ASSERT_TRUE(find && fromNotice);
    find->setText("Own wreck");
    mu->Button("BtnMUAddFind")->click();
    fromNotice->setChecked(true);
    mu->Button("BtnMUAddOk")->click();
    ASSERT_EQ(mu->Pages()->currentIndex(), manualupdate::ui::ManualUpdateWindow::kNoticePage);
    auto items = [](const QComboBox* box) {
        std::vector<std::string> texts;
        for (int i = 0; i < box->count(); ++i) texts.push_back(box->itemText(i).toStdString());
        return texts;
    };
    auto* agencies = mu->findChild<QComboBox*>("ComboMUMarinerAgency");
    auto* charts = mu->findChild<QComboBox*>("ComboMUMarinerSource");
    ASSERT_TRUE(agencies && charts);
    ASSERT_GE(agencies->count(), 1);
    const std::vector<std::string> agencyNames = items(agencies);
    EXPECT_TRUE(std::is_sorted(agencyNames.begin(), agencyNames.end())) << ::testing::PrintToString(agencyNames);
    const std::vector<std::string> chartNames = items(charts);
    ASSERT_GE(chartNames.size(), 2u) << "the demo database holds several cells";
    EXPECT_TRUE(std::is_sorted(chartNames.begin(), chartNames.end())) << ::testing::PrintToString(chartNames);
    const std::string agencyName = manualupdate::AgencyName(s57demo::kDemoAgency);
    if (!agencyName.empty()) {
        EXPECT_EQ(mu->findChild<QLineEdit*>("EditMUMarinerAgency")->text().toStdString(), agencyName);
    }
    mu->Button("BtnMUMarinerCancel")->click();
    fromNotice->setChecked(false);
    mu->Button("BtnMUAddCancel")->click();
    ASSERT_EQ(mu->Pages()->currentIndex(), manualupdate::ui::ManualUpdateWindow::kInitialPage);

    // An object hidden: its dataset's node tells the cell's header.
    chartkernel::ComPtr<chartkernel::IGeoDatabase> db;
    ASSERT_EQ(context.chartManager->GetBaseByIndex(0, db.Put()), chartkernel::S_OK);
    chartkernel::ComPtr<chartkernel::IGeoObjectIterator> objects;
    ASSERT_EQ(db->FindObjectsAt(context.mainView->Centre(), 1 << 24, objects.Put()), chartkernel::S_OK);
    chartkernel::GUID key;
    for (chartkernel::ComPtr<chartkernel::IGeoObject> o; objects->Next(1, o.Put(), nullptr) == chartkernel::S_OK;
         o = nullptr) {
        chartkernel::GUID candidate;
        o->GetGuid(&candidate);
        if (manualUpdate.Manager()->GetEditState(candidate) == manualupdate::EditState::Editable) {
            key = candidate;
            break;
        }
    }
    ASSERT_FALSE(key.IsNull()) << "no editable object at the chart's centre";
    mu->ObjectPicked("Demo", key);
    mu->Button("BtnMUShowHideObject")->click();
    ASSERT_EQ(mu->HistoryTree()->topLevelItemCount(), 1);
    QTreeWidgetItem* dataset = mu->HistoryTree()->topLevelItem(0);
    mu->HistoryTree()->setCurrentItem(dataset);
    std::map<std::string, std::string> lines;
    for (const QString& l : mu->Memo()->toPlainText().split('\n')) {
        const qsizetype colon = l.indexOf(" : ");
        if (colon > 0) lines[l.left(colon).toStdString()] = l.mid(colon + 3).toStdString();
    }
    const std::string cell = dataset->text(0).toStdString();
    EXPECT_EQ(lines["DataSet filename"], cell + ".000") << mu->Memo()->toPlainText().toStdString();
    EXPECT_EQ(lines["Source identification code"], cell);
    const std::string agency = agencyName.empty() ? std::to_string(s57demo::kDemoAgency) : agencyName;
    EXPECT_EQ(lines["Producing agency"], agency);
    EXPECT_EQ(lines["Source producing agency"], agency);
    ASSERT_FALSE(lines["Intended usage"].empty());
    EXPECT_EQ(lines["Level"], std::to_string(manualupdate::UsageBandBit(std::stoi(lines["Intended usage"]))));
    EXPECT_TRUE(messages.empty()) << messages.front();
    window.Windows().Hide(windowname::kManualUpdate);
    pages.Stop();
    manualUpdate.Stop();
}

// The editor's geometry change goes to the kernel as a metrics record and
// comes back from it: a point object picked on the chart is moved by a
// chart click on the Metrics page, saved, and the kernel's record of the
// object then holds the new place.
TEST_F(ManualUpdateServiceMode, AMovedPointReachesTheKernelThroughItsMetricsRecord) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(StartChart(1000, 700));
    std::filesystem::copy_file(std::filesystem::path(PELVO_DEFAULTS_DIR) / "ManUpdate.htm", home.path() / "ManUpdate.htm");
    ProgramManualUpdate manualUpdate(context);
    manualUpdate.Start(home.path(), window);
    ProgramNetwork network(context);
    ProgramSettingsPages pages(context, network);
    pages.Start(home.path());
    pages.ConnectMainWindow(window);
    ASSERT_TRUE(pages.OpenWindow("settings"));
    auto* setupList = window.Windows().Find("ToolDlg")->findChild<QComboBox*>("cmbSetup");
    ASSERT_NE(setupList, nullptr);
    const int entry = static_cast<int>(mainwindow::SetupMenuEntry::kManualUpdates);
    setupList->setCurrentIndex(entry);
    emit setupList->activated(entry);
    auto* mu = manualUpdate.Window();
    ASSERT_TRUE(mu && mu->isVisible());
    std::vector<std::string> messages;
    mu->SetPromptAnswers([&messages](const std::string& m) { messages.push_back(m); },
                         [](const std::string&) { return true; });

    // An editable point object near the chart's centre, as the kernel gives it.
    chartkernel::ComPtr<chartkernel::IGeoDatabase> db;
    ASSERT_EQ(context.chartManager->GetBaseByIndex(0, db.Put()), chartkernel::S_OK);
    chartkernel::ComPtr<chartkernel::IGeoObjectIterator> objects;
    ASSERT_EQ(db->FindObjectsAt(context.mainView->Centre(), 1 << 25, objects.Put()), chartkernel::S_OK);
    chartkernel::GUID key;
    for (chartkernel::ComPtr<chartkernel::IGeoObject> o; objects->Next(1, o.Put(), nullptr) == chartkernel::S_OK;
         o = nullptr) {
        chartkernel::GUID candidate;
        int32_t kind = 0;
        o->GetGuid(&candidate);
        o->GetGeometryKind(&kind);
        if (kind == static_cast<int32_t>(chartkernel::GeometryKind::Point) &&
            manualUpdate.Manager()->GetEditState(candidate) == manualupdate::EditState::Editable) {
            key = candidate;
            break;
        }
    }
    ASSERT_FALSE(key.IsNull()) << "no editable point object near the chart's centre";
    auto kernelRecord = [&](chartkernel::metrics::Record* out) {
        chartkernel::ComPtr<chartkernel::IGeoObject> object;
        std::vector<uint8_t> bytes;
        std::string why;
        return chartkernel::SUCCEEDED(db->GetObject(key, object.Put())) && object &&
               object->GetMetrics(&bytes) == chartkernel::S_OK &&
               chartkernel::metrics::LoadRecord(bytes.data(), bytes.size(), out, &why);
    };
    chartkernel::metrics::Record before;
    ASSERT_TRUE(kernelRecord(&before));
    ASSERT_EQ(before.type, chartkernel::metrics::kPoint);

    // Picked, then "Modify Metrics": the page shows the record's point.
    mu->ObjectPicked("Demo", key);
    mu->Button("BtnMUMetricsEdit")->click();
    ASSERT_EQ(mu->Pages()->currentIndex(), manualupdate::ui::ManualUpdateWindow::kMetricsPage);
    ASSERT_EQ(mu->GeometryKind(), manualupdate::VertexKind::Point);
    ASSERT_EQ(mu->Vertices().size(), 1u);
    EXPECT_EQ(mu->Vertices()[0], before.node.position);

    // A click on the chart 40 pixels east of it places the point there.
    chart::view::MapView* view = context.mainView;
    int32_t x = 0, y = 0;
    ASSERT_EQ(view->GeoToScreen(before.node.position.lat, before.node.position.lon, &x, &y), 0);
    GeoPoint target;
    ASSERT_TRUE(view->ToGeo(x + 40, y, &target));
    ASSERT_TRUE(window.Overlay().Click(x + 40, y));
    ASSERT_EQ(mu->Vertices()[0], target);

    // Saved: the respondent is asked, and the kernel's record holds the new place.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "TFormMUModifiedBy" && w->isVisible()) {
                if (auto* names = w->findChild<QComboBox*>("m_list")) names->setEditText("Officer of the watch");
                if (auto* ok = w->findChild<QPushButton*>("m_ok")) ok->click();
            }
    });
    mu->Button("BtnMUMetricsSave")->click();
    EXPECT_TRUE(messages.empty()) << messages.front();
    chartkernel::metrics::Record after;
    ASSERT_TRUE(kernelRecord(&after));
    ASSERT_EQ(after.type, chartkernel::metrics::kPoint);
    EXPECT_EQ(after.node.position, target);
    EXPECT_NE(after.node.position, before.node.position);
    manualUpdate.Stop();
    pages.Stop();
}

namespace {

// Runs the event loop until `done` or a minute has passed.
template <class F>
bool EventsUntil(F&& done) {
    for (int i = 0; i < 12000 && !done(); ++i) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
    return done();
}

}  // namespace

// The catalogue's "S-57 Import" opens its import page: a new database is
// named in its dialog, a folder chosen in the tree, and "Start" imports the
// set into it on the loader's thread, the progress in the page. A damaged
// set asks the import error report about each file: Skip goes on to the
// next file, Stop ends the run there and it says it was stopped.
TEST_F(ChartWindowsFromSetupList, TheImportPageImportsAFolderIntoANewDatabase) {
    ProgramEncImport encImport(context);
    ASSERT_NO_FATAL_FAILURE(StartChart(1000, 700));
    ProgramChartCatalogue catalogue(context);
    catalogue.Start(home.path(), window);
    ProgramNetwork network(context);
    ProgramSettingsPages pages(context, network);
    pages.Start(home.path());
    pages.ConnectMainWindow(window);
    ASSERT_TRUE(pages.OpenWindow("settings"));
    ASSERT_NO_FATAL_FAILURE(Choose(mainwindow::SetupMenuEntry::kChartCatalogue));
    auto* cc = window.Windows().Find<manualupdate::ui::ChartCatalogueWindow>(windowname::kChartCatalogue);
    ASSERT_NE(cc, nullptr);
    ASSERT_TRUE(cc->isVisible());
    cc->WaitLoaded();
    const std::string shownDatabase = cc->Databases()->currentText().toStdString();

    cc->findChild<QPushButton*>("BtnCCS57Import")->click();
    ASSERT_EQ(cc->Page(), 1);
    EXPECT_FALSE(cc->Databases()->isEnabled());
    auto* start = cc->findChild<QPushButton*>("BtnCCS57Execute");
    auto* target = cc->findChild<QLabel*>("LabelCCS57ToDatabase");
    ASSERT_TRUE(start && target);
    EXPECT_FALSE(start->isEnabled());
    EXPECT_EQ(target->text().toStdString(), "To database: " + shownDatabase);

    // The new database's name: "Ok" only while a name is typed; Cancel keeps the target.
    manualupdate::ui::TFormCCNewDBName* dialog = cc->NewDatabaseDialog();
    bool okFollowed = false;
    QTimer::singleShot(0, [&] {
        okFollowed = !dialog->BtnNewDBNameOk->isEnabled();
        dialog->EditNewDBName->setText("P");
        okFollowed = okFollowed && dialog->BtnNewDBNameOk->isEnabled();
        dialog->EditNewDBName->clear();
        okFollowed = okFollowed && !dialog->BtnNewDBNameOk->isEnabled();
        dialog->BtnNewDBNameCancel->click();
    });
    cc->findChild<QPushButton*>("BtnCCS57NewDatabase")->click();
    EXPECT_TRUE(okFollowed);
    EXPECT_EQ(target->text().toStdString(), "To database: " + shownDatabase);
    QTimer::singleShot(0, [&] {
        dialog->EditNewDBName->setText("Pilot");
        dialog->BtnNewDBNameOk->click();
    });
    cc->findChild<QPushButton*>("BtnCCS57NewDatabase")->click();
    EXPECT_EQ(target->text().toStdString(), "To database: (S57 Pilot)");

    // A folder without a catalogue leaves "Start" off; the set's folder (the
    // one above ENC_ROOT) turns it on.
    auto* folders = cc->ImportFolders();
    auto* model = qobject_cast<QFileSystemModel*>(folders->model());
    ASSERT_NE(model, nullptr);
    folders->setCurrentIndex(model->index(QString::fromStdString(home.path().string())));
    EXPECT_FALSE(start->isEnabled());
    folders->setCurrentIndex(model->index(QString::fromStdString(BundledDemoEncRoot().parent_path().string())));
    ASSERT_TRUE(start->isEnabled());
    start->click();
    EXPECT_FALSE(start->isEnabled());
    ASSERT_TRUE(EventsUntil([&] { return !cc->ImportPage().Running(); }));
    const QString progress = cc->ImportProgress()->toPlainText();
    EXPECT_TRUE(progress.contains("Import completed")) << progress.toStdString();
    EXPECT_TRUE(progress.contains("Cell files successfully loaded from this exchange set:     3"))
        << progress.toStdString();
    EXPECT_TRUE(std::filesystem::exists(home.path() / "Charts" / "(S57 Pilot)" / "AA5PELV1.LLL"));

    // A damaged set, asked about through the error report.
    const std::filesystem::path damaged = home.path() / "damaged" / "ENC_ROOT";
    {
        std::string error;
        ASSERT_TRUE(s57demo::writeUnreadableCells(damaged.string(), {"AA5BADCL", "AA5BADCM"}, &error)) << error;
    }
    struct Case {
        const char* button;
        int asked;
        const char* outcome;
        const char* title;
    } cases[] = {{"BtnCCErrorSkip", 2, "(Import of file was skipped)", "Import completed"},
                 {"BtnCCErrorStop", 1, "(Import was stopped)", "Import stopped by user"}};
    for (const Case& c : cases) {
        folders->setCurrentIndex(model->index(QString::fromStdString(damaged.parent_path().string())));
        ASSERT_TRUE(start->isEnabled()) << c.button;
        int asked = 0;
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* report = cc->ErrorReport();
            if (!report->isVisible()) return;
            ++asked;
            report->findChild<QPushButton*>(c.button)->click();
        });
        answer.start();
        start->click();
        ASSERT_TRUE(EventsUntil([&] { return !cc->ImportPage().Running(); })) << c.button;
        answer.stop();
        EXPECT_EQ(asked, c.asked) << c.button;
        const std::string shown = cc->ImportProgress()->toPlainText().toStdString();
        EXPECT_NE(shown.find(c.title), std::string::npos) << shown;
        EXPECT_NE(shown.find("Cell files not loaded from this exchange set:     " + std::to_string(c.asked)),
                  std::string::npos)
            << shown;
        // The day's import log tells the answer once per file asked.
        std::string log;
        for (const auto& entry : std::filesystem::directory_iterator(home.path() / "Log"))
            if (entry.path().filename().string().rfind("S63Import", 0) == 0)
                log = testsupport::TempDir::read(entry.path());
        const std::string run = log.substr(std::min(log.size(), log.rfind("Starting import of")));
        size_t outcomes = 0;
        for (size_t at = run.find(c.outcome); at != std::string::npos; at = run.find(c.outcome, at + 1)) ++outcomes;
        EXPECT_EQ(outcomes, static_cast<size_t>(c.asked)) << run;
    }

    QDir().mkpath(MANUALUPDATE_PNG_DIR);
    cc->grab().save(QString(MANUALUPDATE_PNG_DIR) + "/chart_catalogue_import_page.png");
    cc->findChild<QPushButton*>("BtnCCS57Close")->click();
    EXPECT_EQ(cc->Page(), 0);
    EXPECT_TRUE(cc->Databases()->isEnabled());
    window.Windows().Hide(windowname::kChartCatalogue);
    pages.Stop();
    catalogue.Stop();
}
