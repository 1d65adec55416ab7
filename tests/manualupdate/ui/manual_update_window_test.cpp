#include "manualupdate/ui/manual_update_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include "manualupdate/ui/chart_catalogue_window.h"
#include "manualupdate/ui/coverage_painter.h"
#include "manualupdate/ui/kernel_updates_window.h"
#include "platform/chartkernel/kernel_factory.h"
#include "support/demo_database.h"
#include "support/demo_positions.h"
#include "support/temp_dir.h"

namespace manualupdate::ui {
namespace {

namespace fs = std::filesystem;
using namespace chartkernel;

class DemoHost : public ManualUpdateHost {
public:
    explicit DemoHost(ComPtr<IGeoDatabase> db) : db(std::move(db)) {}
    bool ChartReady() const override { return true; }
    std::vector<std::string> DatabaseNames() const override { return {"(S57-DEMO)"}; }
    HRESULT GetManualUpdate(const std::string&, ComPtr<IManualUpdate>* out) override {
        ComPtr<IManualUpdate> mu;
        if (FAILED(CreateInstance(CLSID_ManualUpdate, &mu))) return E_FAIL;
        mu->Attach(db.Get(), 0);
        *out = mu;
        return S_OK;
    }
    void RedrawCharts() override {}
    void HighlightObject(const GUID*) override {}
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool Ask(const std::string&) override { return true; }
    bool AskRespondent(std::string* r, std::string* i) override {
        *r = "Mate";
        *i = "";
        return true;
    }
    bool ShowChart(const std::string&, const GUID&) override { return true; }
    ComPtr<IGeoDatabase> db;
    std::vector<std::string> messages;
};

void Grab(QWidget& w, const char* name) {
    QDir().mkpath(MANUALUPDATE_PNG_DIR);
    w.grab().save(QString(MANUALUPDATE_PNG_DIR) + "/" + name + ".png");
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string root = PELVO_DEMO_ENC_ROOT;
        if (!fs::exists(fs::path(root) / "AA5PELV1" / "AA5PELV1.000")) GTEST_SKIP();
        ASSERT_EQ(testsupport::ImportDemoDatabase(dir_.path(), "(S57-DEMO)", root, &db_), "");
        host_ = std::make_unique<DemoHost>(db_);
        manager_ = std::make_unique<ManualUpdateManager>(host_.get());
        window_ = std::make_unique<ManualUpdateWindow>(*manager_);
        window_->SetCatalogueFolders(PELVO_DEFAULTS_DIR, "");
        window_->SetPromptAnswers([this](const std::string& m) { host_->messages.push_back(m); },
                                  [](const std::string&) { return true; });
        window_->show();
    }
    void TearDown() override { SetChartArea(""); }
    GeoPoint Harbour(double dx, double dy) const {
        for (const auto& c : s57demo::demoCells())
            if (c.usageBand == 5) return testsupport::DemoPoint(c.west + dx, c.south + dy);
        return {};
    }

    testsupport::TempDir dir_;
    ComPtr<IGeoDatabase> db_;
    std::unique_ptr<DemoHost> host_;
    std::unique_ptr<ManualUpdateManager> manager_;
    std::unique_ptr<ManualUpdateWindow> window_;
};

TEST_F(WindowTest, AddsAnObjectThroughItsPagesAndShowsTheHistory) {
    EXPECT_EQ(window_->Databases()->currentText(), "(S57-DEMO)");
    EXPECT_EQ(window_->HistoryTree()->topLevelItemCount(), 0);
    // Add page: a wreck as a point.
    window_->StartAdd();
    QTreeWidgetItem* wreck = window_->ObjectTypes()->findItems("Wreck", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(wreck, nullptr);
    window_->ObjectTypes()->setCurrentItem(wreck);
    // A wreck may be a point or an area; area comes checked.
    auto* point = window_->findChild<QRadioButton*>("RadioMUAddPoint");
    ASSERT_TRUE(point && point->isEnabled());
    point->setChecked(true);
    Grab(*window_, "add_page");
    window_->AddOk();
    ASSERT_EQ(window_->Pages()->currentIndex(), ManualUpdateWindow::kMetricsPage);
    // A click on the chart places the point; the metrics page continues to the attributes.
    ASSERT_TRUE(window_->MetricsMapClick(0, Harbour(200, 200), 0, 0));
    EXPECT_EQ(window_->VertexGrid()->rowCount(), 2);  // the point and the append row
    Grab(*window_, "metrics_page");
    window_->SaveMetrics();
    ASSERT_EQ(window_->Pages()->currentIndex(), ManualUpdateWindow::kAttributesPage);
    ASSERT_GT(window_->AttributeList()->rowCount(), 0);
    // VALSOU: a text that is no number is refused and the row kept.
    int valsou = -1;
    for (int r = 0; r < window_->AttributeList()->rowCount(); ++r)
        if (window_->AttributeList()->item(r, 0)->text() == "Value of sounding") valsou = r;
    ASSERT_GE(valsou, 0);
    window_->AttributeList()->setCurrentCell(valsou, 1);
    window_->AttributeValue()->setText("shallow");
    EXPECT_FALSE(window_->StoreShownValue());
    EXPECT_NE(host_->messages.back().find("is not a number"), std::string::npos);
    window_->AttributeValue()->setText("4.75");
    Grab(*window_, "attributes_page");
    window_->SaveAttributes();
    EXPECT_EQ(window_->Pages()->currentIndex(), ManualUpdateWindow::kInitialPage);
    ASSERT_EQ(window_->HistoryTree()->topLevelItemCount(), 1);
    QTreeWidgetItem* dataset = window_->HistoryTree()->topLevelItem(0);
    EXPECT_EQ(dataset->text(0), "AA5PELV1");
    EXPECT_FALSE(dataset->icon(0).isNull());
    EXPECT_FALSE(dataset->child(0)->child(0)->icon(0).isNull());  // the Added picture
    ASSERT_EQ(dataset->childCount(), 1);
    EXPECT_TRUE(dataset->child(0)->child(0)->text(0).startsWith("Added   "));
    EXPECT_TRUE(window_->Memo()->toPlainText().contains("User code : Mate"));
    Grab(*window_, "history");

    // Hide from the Initial page: the button turns into Show.
    window_->HideOrShowObject();
    EXPECT_EQ(window_->Button("BtnMUShowHideObject")->text(), "Show");
    EXPECT_TRUE(window_->HistoryTree()->topLevelItem(0)->child(0)->text(0).endsWith("(Removed from display)"));
}

TEST_F(WindowTest, VertexGridInDegreesAndMinutes) {
    window_->StartAdd();
    QTreeWidgetItem* area =
        window_->ObjectTypes()->findItems("Restricted area", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(area, nullptr);
    window_->ObjectTypes()->setCurrentItem(area);
    window_->findChild<QRadioButton*>("RadioMUAddArea")->setChecked(true);
    window_->AddOk();
    ASSERT_EQ(window_->Pages()->currentIndex(), ManualUpdateWindow::kMetricsPage);
    QTableWidget* grid = window_->VertexGrid();
    QPushButton* save = window_->findChild<QPushButton*>("BtnMUMetricsSave");
    EXPECT_EQ(grid->objectName(), "GridMUMetrics");
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Lat");
    ASSERT_EQ(grid->rowCount(), 2);  // the vertex to type and the append row
    EXPECT_EQ(grid->item(1, 0)->text(), "*");
    EXPECT_FALSE(save->isEnabled());

    // Three vertices typed as the cell editors deliver them.
    const char* typed[][2] = {{" 59° 24.250' N", " 10° 39.500' E"},
                              {" 59° 24.250' N", " 10° 40.125' E"},
                              {" 59° 23.  7' N", " 10° 40.125' E"}};
    for (int v = 0; v < 3; ++v) {
        if (v > 0) window_->VertexGridPressed(v + 1, 1);  // the append row
        window_->CommitVertexCell(v + 1, 1, QString::fromUtf8(typed[v][0]));
        window_->CommitVertexCell(v + 1, 2, QString::fromUtf8(typed[v][1]));
    }
    ASSERT_EQ(window_->Vertices().size(), 3u);
    EXPECT_EQ(grid->item(2, 1)->text(), QString::fromUtf8(" 59° 23.007' N"));  // shown normalised
    EXPECT_NEAR(nrm2deg(window_->Vertices()[0].lat), 59.404175, 1e-6);
    EXPECT_TRUE(save->isEnabled());
    // A latitude beyond the pole keeps the vertex and shows it again.
    window_->CommitVertexCell(1, 1, QString::fromUtf8(" 95° 00.000' N"));
    EXPECT_EQ(grid->item(0, 1)->text(), QString::fromUtf8(" 59° 24.250' N"));
    // Down on the last vertex adds one to type; an area of three keeps them.
    grid->setCurrentCell(2, 0);
    window_->VertexGridKey(Qt::Key_Down);
    EXPECT_EQ(window_->Vertices().size(), 4u);
    EXPECT_EQ(grid->rowCount(), 5);
    grid->setCurrentCell(3, 0);
    window_->VertexGridKey(Qt::Key_Delete);
    EXPECT_EQ(window_->Vertices().size(), 3u);
    grid->setCurrentCell(1, 0);
    window_->VertexGridKey(Qt::Key_Delete);
    EXPECT_EQ(window_->Vertices().size(), 3u);
    window_->resize(700, 420);
    Grab(*window_, "vertex_grid");
    window_->Cancel();
}

TEST_F(WindowTest, NoticePageNamesTheChartOfAnAddedObject) {
    window_->StartAdd();
    QTreeWidgetItem* wreck = window_->ObjectTypes()->findItems("Wreck", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(wreck, nullptr);
    window_->ObjectTypes()->setCurrentItem(wreck);
    window_->findChild<QCheckBox*>("CheckMUAddFromNotice")->setChecked(true);
    window_->AddOk();
    ASSERT_EQ(window_->Pages()->currentIndex(), ManualUpdateWindow::kNoticePage);
    EXPECT_EQ(window_->NoticeDatabases()->currentText(), "(S57-DEMO)");
    ASSERT_EQ(window_->NoticeAgencies()->count(), 1);
    EXPECT_EQ(window_->NoticeAgencies()->currentText(), "AA");
    EXPECT_EQ(window_->NoticeAgencyName()->text(), "International Hydrographic Organization");
    EXPECT_EQ(window_->NoticeCharts()->count(), 2);
    window_->NoticeContinue();  // no notice given
    EXPECT_EQ(host_->messages.back(), "Please provide valid values for Descriptor ");
    window_->NoticeText()->setText("NtM 7/26");
    window_->NoticeCharts()->setCurrentIndex(window_->NoticeCharts()->findText("AA4PELV1"));
    Grab(*window_, "notice_page");
    window_->NoticeContinue();
    EXPECT_EQ(window_->Pages()->currentIndex(), ManualUpdateWindow::kMetricsPage);
    EXPECT_EQ(manager_->EditMode(), 1);
    window_->Cancel();
}

TEST_F(WindowTest, ComplexObjectPanelAddsAndDeletesParts) {
    window_->StartAdd();
    QTreeWidgetItem* beacon =
        window_->ObjectTypes()->findItems("Beacon with light", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(beacon, nullptr);
    window_->ObjectTypes()->setCurrentItem(beacon);
    window_->AddOk();
    ASSERT_TRUE(window_->MetricsMapClick(0, Harbour(260, 180), 0, 0));
    window_->SaveMetrics();
    ASSERT_TRUE(window_->ComplexTree()->isVisible());
    ASSERT_EQ(window_->ComplexTree()->topLevelItemCount(), 1);
    EXPECT_EQ(window_->ComplexTypes()->count(), 2);
    window_->ComplexTypes()->setCurrentText("Light");
    window_->AddComplexPart();
    window_->AddComplexPart();
    window_->ComplexTypes()->setCurrentText("Daymark");
    window_->AddComplexPart();
    QTreeWidgetItem* root = window_->ComplexTree()->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 3);
    // The chosen part's attributes are listed.
    window_->ComplexTree()->setCurrentItem(root->child(0));
    bool character = false;
    for (int r = 0; r < window_->AttributeList()->rowCount(); ++r)
        character = character || window_->AttributeList()->item(r, 0)->text() == "Light characteristic";
    EXPECT_TRUE(character);
    Grab(*window_, "complex_object");
    window_->ComplexTree()->setCurrentItem(root->child(2));
    window_->DeleteComplexPart();
    EXPECT_EQ(window_->ComplexTree()->topLevelItem(0)->childCount(), 2);
    window_->SaveAttributes();
    EXPECT_EQ(window_->Pages()->currentIndex(), ManualUpdateWindow::kInitialPage);
    EXPECT_FALSE(window_->ComplexTree()->isVisible());
}

TEST_F(WindowTest, DateAndListEditorsOfTheAttributesPage) {
    window_->StartAdd();
    QTreeWidgetItem* buoy = window_->ObjectTypes()->findItems("Lateral buoy", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(buoy, nullptr);
    window_->ObjectTypes()->setCurrentItem(buoy);
    window_->AddOk();
    ASSERT_TRUE(window_->MetricsMapClick(0, Harbour(150, 150), 0, 0));
    window_->SaveMetrics();
    ASSERT_EQ(window_->Pages()->currentIndex(), ManualUpdateWindow::kAttributesPage);
    auto rowOf = [&](const QString& name) {
        for (int r = 0; r < window_->AttributeList()->rowCount(); ++r)
            if (window_->AttributeList()->item(r, 0)->text() == name) return r;
        return -1;
    };
    const int persta = rowOf("Periodic date start");
    const int colour = rowOf("Colour");
    ASSERT_GE(persta, 0);
    ASSERT_GE(colour, 0);

    // A periodic date: the date editor with its two flags, stored when the row is left.
    window_->AttributeList()->setCurrentCell(persta, 1);
    EXPECT_TRUE(window_->DateValue()->isVisible());
    EXPECT_TRUE(window_->IgnoreDay()->isVisible());
    EXPECT_FALSE(window_->AttributeValue()->isVisible());
    window_->DateSet()->setChecked(true);
    window_->DateValue()->setDate(QDate(2026, 4, 15));
    window_->IgnoreDay()->setChecked(true);
    window_->IgnoreMonth()->setChecked(true);
    EXPECT_FALSE(window_->StoreShownValue());  // neither month nor day left
    window_->IgnoreMonth()->setChecked(false);
    Grab(*window_, "date_editor");
    window_->AttributeList()->setCurrentCell(colour, 1);
    EXPECT_EQ(window_->AttributeList()->item(persta, 1)->text(), "--04");

    // The list editor: the value's codes chosen in order, one more added.
    EXPECT_TRUE(window_->Button("BtnMUAttrValueEdit")->isVisible());
    EXPECT_EQ(window_->AttributeValue()->text(), "red");
    window_->EditListValue();
    ASSERT_TRUE(window_->ListEditorShown());
    ASSERT_EQ(window_->ListSelected()->count(), 1);
    EXPECT_EQ(window_->ListSelected()->item(0)->text(), "red");
    QList<QListWidgetItem*> white = window_->ListAvailable()->findItems("white", Qt::MatchExactly);
    ASSERT_EQ(white.size(), 1);
    window_->ListAvailable()->setCurrentItem(white[0]);
    window_->AddListValue();
    Grab(*window_, "list_editor");
    window_->AcceptListValue();
    EXPECT_FALSE(window_->ListEditorShown());
    EXPECT_EQ(window_->AttributeList()->item(colour, 1)->text(), "red, white");  // the list names the values
    EXPECT_EQ(window_->AttributeValue()->text(), "red, white");
    // Cancel on the list editor changes nothing.
    window_->EditListValue();
    window_->ListSelected()->setCurrentRow(0);
    window_->RemoveListValue();
    window_->CancelListValue();
    EXPECT_EQ(window_->AttributeList()->item(colour, 1)->text(), "red, white");  // the list names the values

    // Showing the date again changes nothing; saving writes both.
    window_->AttributeList()->setCurrentCell(persta, 1);
    EXPECT_TRUE(window_->IgnoreDay()->isChecked());
    window_->SaveAttributes();
    EXPECT_EQ(window_->Pages()->currentIndex(), ManualUpdateWindow::kInitialPage);
    EXPECT_TRUE(host_->messages.empty() || host_->messages.back().find("periodic date") != std::string::npos);
}

TEST_F(WindowTest, CatalogueWindowLoadsOnItsThreadAndDrawsCoverage) {
    CoverageSnapshot shown;
    ChartCatalogueHooks hooks;
    hooks.databaseNames = [] { return std::vector<std::string>{"(S57-DEMO)"}; };
    hooks.openDatabase = [this](const std::string&) { return db_; };
    hooks.showCoverage = [&](CoverageSnapshot s) { shown = s; };
    hooks.logFolder = [this](const std::string&) { return dir_.path().string(); };
    hooks.exportPath = (dir_.path() / "DBstatus.dix").string();
    dir_.write("AA5PELV1.LLL", "AA5PELV1.000 imported\n");
    ChartCatalogueWindow window(hooks);
    window.show();
    window.WaitLoaded();
    ASSERT_NE(window.Tree(), nullptr);
    EXPECT_EQ(window.Tree()->cells.size(), 2u);
    EXPECT_EQ(window.CellTree()->topLevelItemCount(), static_cast<int>(window.Tree()->producers.size()));
    window.SetBands(0xFF);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Cells().size(), 2u);
    window.FindByText("AA5");
    int harbour = window.Tree()->FindByText("AA5");
    ASSERT_GE(harbour, 0);
    EXPECT_TRUE(window.Info()->toPlainText().contains("S57 Import log:"));
    Grab(window, "catalogue");

    // "Remove Dataset": asked, then handed to the chart loader by database
    // and cell name; "No" and a producer node hand over nothing.
    std::vector<std::string> asked, removed;
    bool answer = false;
    ChartCatalogueHooks removeHooks = hooks;
    removeHooks.showCoverage = [](CoverageSnapshot) {};
    removeHooks.ask = [&](const std::string& text) {
        asked.push_back(text);
        return answer;
    };
    removeHooks.removeCell = [&](const std::string& db, const std::string& cell, std::string*) {
        removed.push_back(db + " " + cell);
        return true;
    };
    {
        ChartCatalogueWindow removing(removeHooks);
        removing.show();
        removing.WaitLoaded();
        removing.CellTree()->setCurrentItem(removing.CellTree()->topLevelItem(0));  // a producer
        removing.RemoveSelected();
        EXPECT_TRUE(asked.empty());
        removing.SelectCell(harbour);
        removing.RemoveSelected();
        answer = true;
        removing.RemoveSelected();
        ASSERT_EQ(asked.size(), 2u);
        const std::string name = removing.Tree()->cells[harbour].name;
        EXPECT_EQ(asked[0], "WARNING: This will remove the cell " + name +
                                " and all associated updates! Do you want to do this?");
        EXPECT_EQ(removed, std::vector<std::string>{"(S57-DEMO) " + name});
    }
    // The status export on its own thread.
    ASSERT_TRUE(window.ExportStatus());
    window.WaitExported();
    EXPECT_TRUE(window.Status()->text().startsWith("The database status was exported"));
    EXPECT_TRUE(fs::exists(dir_.path() / "DBstatus.dix"));

    // The coverage drawn on a plain picture of the area.
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    GeoRect all = shown->Cells().front().rect;
    for (const auto& c : shown->Cells()) {
        all.west = std::min(all.west, c.rect.west);
        all.east = std::max(all.east, c.rect.east);
        all.south = std::min(all.south, c.rect.south);
        all.north = std::max(all.north, c.rect.north);
    }
    QPainter painter(&image);
    const ScreenProject project = [&](const GeoPoint& p) {
        return ScreenPoint{static_cast<int32_t>(20 + 360.0 * (p.lon - all.west) / double(all.east - all.west)),
                           static_cast<int32_t>(380 - 360.0 * (p.lat - all.south) / double(all.north - all.south))};
    };
    const CoverageDrawn whole = PaintCoverage(painter, shown, project, image.rect(), all);
    painter.end();
    image.save(QString(MANUALUPDATE_PNG_DIR) + "/coverage.png");
    EXPECT_NE(image.pixel(20, 200), qRgb(255, 255, 255));  // the outline of the larger cell
    EXPECT_EQ(whole.outlines, static_cast<int>(shown->Cells().size()));
    EXPECT_GE(whole.labels, 1);

    // Clipped to the view: an outline split by the view or too narrow keeps no label.
    {
        const GeoRect wide{all.west, all.south, all.east, all.north};
        const int32_t w = all.east - all.west, hgt = all.north - all.south;
        std::vector<CatalogueCell> three(3);
        three[0].rect = {all.west + w / 4, all.south + hgt / 4, all.east - w / 4, all.north - hgt / 4};  // inside
        three[1].rect = {all.west - w, all.south + hgt / 3, all.east + w, all.north - hgt / 3};  // across the view
        three[2].rect = {all.west + w / 2, all.south + hgt / 4, all.west + w / 2 + w / 100, all.north - hgt / 4};
        for (auto& c : three) c.name = c.label = "AA5TEST1";
        const auto cells = std::make_shared<const ChartCatalogueModel>(three);
        struct Case {
            const char* what;
            size_t cell;
            int labels;
        };
        for (const Case& c : {Case{"inside", 0, 1}, Case{"split by the view", 1, 0}, Case{"4 pixels wide", 2, 0}}) {
            QImage clip(400, 400, QImage::Format_RGB32);
            clip.fill(Qt::white);
            QPainter p(&clip);
            const CoverageDrawn d = PaintCoverage(
                p, std::make_shared<const ChartCatalogueModel>(std::vector<CatalogueCell>{three[c.cell]}), project, clip.rect(),
                wide);
            p.end();
            EXPECT_EQ(d.outlines, 1) << c.what;
            EXPECT_EQ(d.labels, c.labels) << c.what;
        }
        // Off the view's area: not even projected.
        QImage none(400, 400, QImage::Format_RGB32);
        QPainter p(&none);
        const GeoRect elsewhere{all.east + 2 * w, all.south, all.east + 3 * w, all.north};
        EXPECT_EQ(PaintCoverage(p, cells, project, none.rect(), elsewhere).outlines, 0);
        // Without names only outlines.
        CoverageStyle plain;
        plain.showNames = false;
        EXPECT_EQ(PaintCoverage(p, cells, project, none.rect(), wide, plain).labels, 0);
    }

    // A failed reload leaves the window usable with the error shown.
    hooks.openDatabase = [](const std::string&) { return ComPtr<IGeoDatabase>(); };
    ChartCatalogueWindow failing(hooks);
    failing.show();
    failing.WaitLoaded();
    EXPECT_EQ(failing.Tree(), nullptr);
    EXPECT_TRUE(failing.Status()->text().contains("cannot be opened"));
    EXPECT_TRUE(failing.CellTree()->isEnabled());
}

}  // namespace
}  // namespace manualupdate::ui

namespace manualupdate::ui {
namespace {

TEST_F(WindowTest, KernelUpdatesWindowAppliesUpdateFilesAndReloads) {
    std::vector<std::string> reloaded, remarks;
    KernelUpdatesHooks hooks;
    hooks.databaseNames = [] { return std::vector<std::string>{"(S57-DEMO)"}; };
    hooks.openDatabase = [this](const std::string&) { return db_; };
    hooks.reloadDatabase = [&](const std::string& name) { reloaded.push_back(name); };
    int told = 0;
    hooks.reloaded = [&] { ++told; };
    hooks.showRemark = [&](const std::string& text) { remarks.push_back(text); };
    KernelUpdatesWindow window(hooks);
    EXPECT_TRUE(window.windowTitle().contains("send email update orders to"));
    window.show();
    KernelUpdateResult missing = window.Apply((dir_.path() / "NOCELL.000").string());
    EXPECT_FALSE(missing.applied);
    EXPECT_TRUE(reloaded.empty());
    EXPECT_EQ(told, 0);
    fs::path base = fs::path(PELVO_DEMO_ENC_ROOT) / "AA5PELV1" / "AA5PELV1.000";
    KernelUpdateResult r = window.Apply(base.string());
    EXPECT_TRUE(r.applied) << r.message;
    EXPECT_EQ(reloaded, std::vector<std::string>{"(S57-DEMO)"});
    EXPECT_EQ(told, 1);  // the mariner is told once the reloaded database is there
    EXPECT_EQ(remarks, std::vector<std::string>{"No Remark"});

    // An update after a gap: the question box asks before anything changes.
    const fs::path cell = dir_.path() / "updates";
    fs::create_directories(cell);
    fs::copy_file(base, cell / "AA5PELV1.000");
    fs::copy_file(base.parent_path() / "AA5PELV1.001", cell / "AA5PELV1.001");
    fs::copy_file(base.parent_path() / "AA5PELV1.001", cell / "AA5PELV1.003");
    QString asked;
    QTimer::singleShot(0, [&] {
        asked = window.Question()->txInfo->text();
        window.Question()->grab().save(QString(MANUALUPDATE_PNG_DIR) + "/kernel_updates_question.png");
        window.Question()->Button2->click();  // Skip
    });
    KernelUpdateResult skipped = window.Apply((cell / "AA5PELV1.000").string());
    EXPECT_TRUE(asked.startsWith("AA5PELV1.003 cannot be applied")) << asked.toStdString();
    EXPECT_FALSE(skipped.applied);
    EXPECT_EQ(reloaded.size(), 1u);
    QTimer::singleShot(0, window.Question()->Button1, &QPushButton::click);  // Continue
    KernelUpdateResult partial = window.Apply((cell / "AA5PELV1.000").string());
    EXPECT_TRUE(partial.applied) << partial.message;
    EXPECT_FALSE(partial.complete);
    ASSERT_EQ(remarks.size(), 2u);
    EXPECT_NE(remarks[1].find("AA5PELV1.003 refused"), std::string::npos) << remarks[1];
    // The cell went in as it was read: at the update before the refused one,
    // with the files it was read from beside the catalogue.
    ComPtr<IGeoDataSet> stored;
    ASSERT_EQ(db_->GetDataSet(DataSetIdFromCellName("AA5PELV1"), stored.Put()), S_OK);
    uint32_t edition = 0, update = 0;
    ASSERT_EQ(stored->GetEdition(&edition, &update), S_OK);
    EXPECT_EQ(update, 1u);
    std::string folder;
    ASSERT_EQ(db_->GetFolder(&folder), S_OK);
    EXPECT_TRUE(fs::exists(fs::path(folder) / "ENC" / "AA5PELV1" / "AA5PELV1.001"));
    EXPECT_FALSE(fs::exists(fs::path(folder) / "ENC" / "AA5PELV1" / "AA5PELV1.003"));
    window.resize(900, 320);
    Grab(window, "kernel_updates");
    // Escape answers Skip; Stop is the third answer.
    QTimer::singleShot(0, window.Question(), &QDialog::reject);
    EXPECT_EQ(window.Question()->Ask("?"), 1);
    QTimer::singleShot(0, window.Question()->Button3, &QPushButton::click);
    EXPECT_EQ(window.Question()->Ask("?"), 2);

    window.hide();  // an S-57 database worked on is reloaded again
    EXPECT_EQ(reloaded.size(), 3u);
}

}  // namespace
}  // namespace manualupdate::ui
