// The chart catalogue's import page in the running program: a cell imported
// into the open "Demo" is in its tree once "Close" goes back to the
// catalogue, and a new database is offered in the chart-set list without a
// restart, as after the chart loader's own runs.

#include <QComboBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "chart/manager/map_manager.h"
#include "mainwindow/commands/setup_page.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "manualupdate/ui/chart_catalogue_window.h"
#include "manualupdate/ui/new_database_dialog.h"
#include "programs/pelvo3/display/chart_display.h"
#include "programs/pelvo3/watched_program.h"
#include "tools/s57demo/ocean_chart.h"

using namespace pelvo3;
using runningprogram::Settle;
using runningprogram::Until;

namespace {

class CatalogueImportRun : public runningprogram::WatchedProgramTest {
protected:
    static QWidget* SettingsWindow(RunningProgram& p) { return p.window.Windows().Find("ToolDlg"); }

    // The Setup list of the Settings window opens the catalogue.
    static manualupdate::ui::ChartCatalogueWindow* OpenCatalogue(RunningProgram& p) {
        if (!SettingsWindow(p) || !SettingsWindow(p)->isVisible()) ClickButton(p, "ToolBtn");
        if (!Until([&] { return SettingsWindow(p) && SettingsWindow(p)->isVisible(); }, 5)) return nullptr;
        auto* list = SettingsWindow(p)->findChild<QComboBox*>("cmbSetup");
        if (!list) return nullptr;
        const int index = static_cast<int>(mainwindow::SetupMenuEntry::kChartCatalogue);
        list->setCurrentIndex(index);
        emit list->activated(index);
        auto* cc = p.window.Windows().Find<manualupdate::ui::ChartCatalogueWindow>(
            mainwindow::windowname::kChartCatalogue);
        if (!cc || !Until([cc] { return cc->isVisible(); }, 5)) return nullptr;
        cc->WaitLoaded();
        Settle();
        return cc;
    }

    static bool InTree(const manualupdate::ui::ChartCatalogueWindow& cc, const std::string& cell) {
        if (!cc.Tree()) return false;
        for (const manualupdate::CatalogueCell& c : cc.Tree()->cells)
            if (c.name == cell) return true;
        return false;
    }

    // The set above `encRoot`'s folder chosen in the page's tree and started;
    // true once the run has ended.
    static bool Import(manualupdate::ui::ChartCatalogueWindow& cc, const std::filesystem::path& set) {
        auto* model = qobject_cast<QFileSystemModel*>(cc.ImportFolders()->model());
        auto* start = cc.findChild<QPushButton*>("BtnCCS57Execute");
        if (!model || !start) return false;
        cc.ImportFolders()->setCurrentIndex(model->index(QString::fromStdString(set.string())));
        if (!start->isEnabled()) return false;
        start->click();
        return Until([&] { return !cc.ImportPage().Running(); }, 120);
    }
};

TEST_F(CatalogueImportRun, AnImportIsInTheTreeAfterCloseAndANewDatabaseIsOfferedAtOnce) {
    const std::filesystem::path ocean = home.path() / "ocean";
    {
        std::string error;
        ASSERT_TRUE(s57demo::writeOceanExchangeSet(ocean, &error)) << error;
    }
    Run(false, [&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        manualupdate::ui::ChartCatalogueWindow* cc = OpenCatalogue(p);
        ASSERT_NE(cc, nullptr);
        ASSERT_EQ(cc->Databases()->currentText().toStdString(), "Demo");
        ASSERT_FALSE(InTree(*cc, s57demo::kOceanCellName));

        // The ocean cell into the open "Demo".
        cc->findChild<QPushButton*>("BtnCCS57Import")->click();
        ASSERT_EQ(cc->Page(), 1);
        EXPECT_EQ(cc->findChild<QLabel*>("LabelCCS57ToDatabase")->text().toStdString(), "To database: Demo");
        ASSERT_TRUE(Import(*cc, ocean));
        const QString progress = cc->ImportProgress()->toPlainText();
        ASSERT_TRUE(progress.contains("Import completed")) << progress.toStdString();
        cc->findChild<QPushButton*>("BtnCCS57Close")->click();
        ASSERT_EQ(cc->Page(), 0);
        ASSERT_TRUE(Until([cc] { return !cc->Loading(); }, 30));
        cc->WaitLoaded();
        Settle();
        EXPECT_EQ(cc->Databases()->currentText().toStdString(), "Demo");
        EXPECT_TRUE(InTree(*cc, s57demo::kOceanCellName)) << "the imported cell is not in the tree after Close";

        // The demo set into a new database: the chart-set list offers it.
        cc->findChild<QPushButton*>("BtnCCS57Import")->click();
        manualupdate::ui::TFormCCNewDBName* dialog = cc->NewDatabaseDialog();
        QTimer::singleShot(0, [dialog] {
            dialog->EditNewDBName->setText("Pilot");
            dialog->BtnNewDBNameOk->click();
        });
        cc->findChild<QPushButton*>("BtnCCS57NewDatabase")->click();
        ASSERT_EQ(cc->findChild<QLabel*>("LabelCCS57ToDatabase")->text().toStdString(), "To database: (S57 Pilot)");
        ASSERT_TRUE(Import(*cc, BundledDemoEncRoot().parent_path()));
        auto offered = [&] {
            auto* sets = SettingsWindow(p) ? SettingsWindow(p)->findChild<QListWidget*>("cklDataSet") : nullptr;
            if (!sets) return false;
            for (int i = 0; i < sets->count(); ++i)
                if (sets->item(i)->text().contains("Pilot")) return true;
            return false;
        };
        EXPECT_TRUE(Until(offered, 15)) << "the new database is not in the chart-set list";
        // The list opens what it offers with its default mark, at the cycle after.
        chart::manager::MapManager* charts = p.context.chartManager;
        ASSERT_NE(charts, nullptr);
        EXPECT_TRUE(Until([charts] { return charts->HasBase("(S57 Pilot)"); }, 15)) << "the new database is not open";
        cc->findChild<QPushButton*>("BtnCCS57Close")->click();
        ASSERT_TRUE(Until([cc] { return !cc->Loading(); }, 30));
        cc->WaitLoaded();
        Settle();
        EXPECT_NE(cc->Databases()->findText("(S57 Pilot)"), -1) << "the catalogue does not list the new database";
    });
}

}  // namespace
