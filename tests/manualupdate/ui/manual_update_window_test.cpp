#include "manualupdate/ui/manual_update_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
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
    Grab(*window_, "add_page");
    window_->AddOk();
    ASSERT_EQ(window_->Pages()->currentIndex(), ManualUpdateWindow::kMetricsPage);
    // A click on the chart places the point; the metrics page continues to the attributes.
    ASSERT_TRUE(window_->MetricsMapClick(0, Harbour(200, 200), 10));
    EXPECT_EQ(window_->VertexGrid()->rowCount(), 1);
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
    ASSERT_EQ(dataset->childCount(), 1);
    EXPECT_TRUE(dataset->child(0)->child(0)->text(0).startsWith("Added   "));
    EXPECT_TRUE(window_->Memo()->toPlainText().contains("User code : Mate"));
    Grab(*window_, "history");

    // Hide from the Initial page: the button turns into Show.
    window_->HideOrShowObject();
    EXPECT_EQ(window_->Button("BtnMUShowHideObject")->text(), "Show");
    EXPECT_TRUE(window_->HistoryTree()->topLevelItem(0)->child(0)->text(0).endsWith("(Removed from display)"));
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
    EXPECT_EQ(shown->size(), 2u);
    window.FindByText("AA5");
    int harbour = window.Tree()->FindByText("AA5");
    ASSERT_GE(harbour, 0);
    EXPECT_TRUE(window.Info()->toPlainText().contains("S57 Import log:"));
    Grab(window, "catalogue");
    // The status export on its own thread.
    ASSERT_TRUE(window.ExportStatus());
    window.WaitExported();
    EXPECT_TRUE(window.Status()->text().startsWith("The database status was exported"));
    EXPECT_TRUE(fs::exists(dir_.path() / "DBstatus.dix"));

    // The coverage drawn on a plain picture of the area.
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    GeoRect all = shown->front().rect;
    for (const auto& c : *shown) {
        all.west = std::min(all.west, c.rect.west);
        all.east = std::max(all.east, c.rect.east);
        all.south = std::min(all.south, c.rect.south);
        all.north = std::max(all.north, c.rect.north);
    }
    QPainter painter(&image);
    PaintCoverage(painter, shown, [&](const GeoPoint& p) {
        double x = 20 + 360.0 * (p.lon - all.west) / double(all.east - all.west);
        double y = 380 - 360.0 * (p.lat - all.south) / double(all.north - all.south);
        return QPointF(x, y);
    });
    painter.end();
    image.save(QString(MANUALUPDATE_PNG_DIR) + "/coverage.png");
    EXPECT_NE(image.pixel(20, 200), qRgb(255, 255, 255));  // the outline of the larger cell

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
    std::vector<std::string> reloaded;
    KernelUpdatesHooks hooks;
    hooks.databaseNames = [] { return std::vector<std::string>{"(S57-DEMO)"}; };
    hooks.openDatabase = [this](const std::string&) { return db_; };
    hooks.reloadDatabase = [&](const std::string& name) { reloaded.push_back(name); };
    KernelUpdatesWindow window(hooks);
    EXPECT_TRUE(window.windowTitle().contains("send email update orders to"));
    window.show();
    KernelUpdateResult missing = window.Apply((dir_.path() / "NOCELL.000").string());
    EXPECT_FALSE(missing.applied);
    EXPECT_TRUE(reloaded.empty());
    fs::path base = fs::path(PELVO_DEMO_ENC_ROOT) / "AA5PELV1" / "AA5PELV1.000";
    KernelUpdateResult r = window.Apply(base.string());
    EXPECT_TRUE(r.applied) << r.message;
    EXPECT_EQ(reloaded, std::vector<std::string>{"(S57-DEMO)"});
    window.hide();  // an S-57 database worked on is reloaded again
    EXPECT_EQ(reloaded.size(), 2u);
}

}  // namespace
}  // namespace manualupdate::ui
