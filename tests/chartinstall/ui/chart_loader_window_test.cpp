// The chart loader window on screen: the S-63 page of a medium, a load on
// the processing page, the certificates and the logs, each grabbed to PNG.

#include "chartinstall/ui/chart_loader_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>

#include <filesystem>

#include "S63Loader/s63_fixtures.h"
#include "chartinstall/kernel_media.h"
#include "loader_test_support.h"
#include "platform/chartkernel/kernel_factory.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace chartinstall;

namespace {

struct WindowFixture {
    testsupport::TempDir dir;
    LoaderSettings settings;
    ChartLoaderWindow window{&settings};
    std::vector<std::string> informed;

    WindowFixture() {
        fs::create_directories(dir.file("S63SYS/CERT"));
        chartkernel::SetChartArea(dir.file("Charts").string());
        const std::string crt = dir.file("IHO.CRT").string();
        EXPECT_TRUE(s63test::Administrator().WriteCertificate(crt, "IHO", nullptr));
        EXPECT_TRUE(s63gen::InstallCertificate(dir.file("S63SYS/CERT").string(), "IHO", crt,
                                               s63test::Administrator().PublicKey(), true));
        window.askHook = [](const std::string&, const std::string&) { return true; };
        window.informHook = [this](const std::string& text, const std::string&) { informed.push_back(text); };
        LoaderStart start;
        start.programFolder = dir.path().string();
        start.makeAdmin = [] { return std::make_unique<KernelMediaAdmin>(); };
        window.Loader().InitComponents(start);
        window.resize(1015, 399);
        window.show();
    }
    std::string Set(const std::string& folder) {
        const std::string path = dir.file(folder).string();
        std::string error;
        EXPECT_TRUE(s63gen::BuildS63Set(s63test::DemoEncRoot(), path, s63test::Administrator(), s63test::DataServer(),
                                        {}, &error));
        return path;
    }
    void Grab(const char* name) { window.grab().save(QString(CHARTLOADER_PNG_DIR) + "/" + name); }
    // Runs the event loop until the running job has ended and been shown.
    void WaitForJob() {
        QElapsedTimer clock;
        clock.start();
        while ((window.Loader().Flags().busy || window.Loader().Processing().label != "Finished") &&
               clock.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        QApplication::processEvents();
    }
};

}  // namespace

TEST(ChartLoaderWindow, S63PageLoadAndProcessingPage) {
    WindowFixture f;
    const std::string set = f.Set("set");
    f.window.Loader().SetSourceFolder(set);
    f.window.Loader().DetectSource();
    ASSERT_EQ(f.window.Loader().Source().page, SourcePage::S63);
    const auto labels = f.window.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* l) {
        return l->isVisible() && l->text() == "Confidence of authenticity is High (9)";
    }));
    f.Grab("chart_loader_s63.png");

    f.window.Loader().LoadS63Click();
    f.WaitForJob();
    EXPECT_EQ(f.window.Loader().Processing().stopCaption, "Return");
    EXPECT_TRUE(f.window.ProcessingText().contains("Import completed"));
    const auto buttons = f.window.findChildren<QPushButton*>();
    EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(),
                            [](QPushButton* b) { return b->isVisible() && b->text() == "Return"; }));
    f.Grab("chart_loader_processing.png");
    EXPECT_TRUE(f.window.Loader().CanClose());
}

TEST(ChartLoaderWindow, CertificatesAndLogsPages) {
    WindowFixture f;
    f.window.ShowCertificates();
    const auto edits = f.window.findChildren<QPlainTextEdit*>();
    EXPECT_TRUE(std::any_of(edits.begin(), edits.end(), [](QPlainTextEdit* e) {
        return e->isVisible() && e->toPlainText().startsWith("// BIG p");
    }));
    f.Grab("chart_loader_certificates.png");
    // The certificate's good mark: light green by day, the plain window colour by night.
    QPlainTextEdit* crt = nullptr;
    for (QPlainTextEdit* e : edits)
        if (e->isVisible() && e->toPlainText().startsWith("// BIG p")) crt = e;
    ASSERT_NE(crt, nullptr);
    EXPECT_EQ(crt->palette().color(QPalette::Base), QColor(180, 255, 180));
    f.window.SetColourScheme(3);
    EXPECT_EQ(crt->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    f.window.SetColourScheme(1);
    EXPECT_EQ(crt->palette().color(QPalette::Base), QColor(180, 255, 180));

    f.dir.write("Log/S63Import 240131.log", "31.01.24 10:15 Starting import of Primar BASE CD\r\n");
    f.window.ShowLogs();
    EXPECT_TRUE(std::any_of(edits.begin(), edits.end(), [](QPlainTextEdit* e) {
        return e->isVisible() && e->toPlainText().contains("Starting import of Primar BASE CD");
    }));
    f.Grab("chart_loader_logs.png");
}

TEST(ChartLoaderWindow, S57PageChoosesCellsAndTheDestinationDatabase) {
    WindowFixture f;
    f.window.Loader().SetSourceFolder(fs::path(s63test::DemoEncRoot()).parent_path().string());
    f.window.Loader().DetectSource();
    ASSERT_EQ(f.window.Loader().Source().page, SourcePage::S57);
    auto button = [&](const QString& text) {
        for (QPushButton* b : f.window.findChildren<QPushButton*>())
            if (b->text() == text && b->isVisible()) return b;
        return static_cast<QPushButton*>(nullptr);
    };
    auto box = [&](const QString& text) {
        for (QCheckBox* b : f.window.findChildren<QCheckBox*>())
            if (b->text() == text) return b;
        return static_cast<QCheckBox*>(nullptr);
    };
    QComboBox* combo = f.window.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(box("Specify chart database"), nullptr);
    EXPECT_FALSE(combo->isVisible());
    box("Specify chart database")->click();
    EXPECT_TRUE(combo->isVisible());
    struct Case {
        const char* typed;
        const char* database;
        const char* shown;
    };
    for (const Case& c : {Case{"A/B", "(S57 A B)", "A B"}, Case{"///", "(S57)", ""}, Case{" Baltic-2 ", "(S57 Baltic-2)", " Baltic-2 "}}) {
        combo->setEditText(c.typed);
        EXPECT_EQ(f.window.Loader().Source().selectedDatabase, c.database) << c.typed;
        EXPECT_EQ(combo->currentText().toStdString(), c.shown) << c.typed;
    }
    f.Grab("chart_loader_s57.png");
    box("Specify chart database")->click();
    EXPECT_EQ(f.window.Loader().Source().selectedDatabase, "(S57)");
    EXPECT_TRUE(combo->currentText().isEmpty());

    // Cells chosen one by one: none chosen leaves nothing to load.
    box("Load all cells and updates")->click();
    QPushButton* load = button("LOAD CHARTS");
    ASSERT_NE(load, nullptr);
    ASSERT_NE(button("Select None"), nullptr);
    button("Select None")->click();
    EXPECT_FALSE(load->isEnabled());
    button("Select All")->click();
    EXPECT_TRUE(load->isEnabled());
}

TEST(ChartLoaderWindow, VerificationBoxesAgreeOnEveryPageAndCtrlSShowsThem) {
    WindowFixture f;
    f.window.Loader().SetSourceFolder(f.Set("set"));
    f.window.Loader().DetectSource();
    auto boxes = [&](const QString& text) {
        std::vector<QCheckBox*> out;
        for (QCheckBox* b : f.window.findChildren<QCheckBox*>())
            if (b->text() == text) out.push_back(b);
        return out;
    };
    const auto full = boxes("Perform full S-57 Verification");
    const auto ignore = boxes("Ignore S-57 Import Errors / Warnings");
    ASSERT_EQ(full.size(), 3u);  // S-63, S-57 and media pages
    ASSERT_EQ(ignore.size(), 3u);
    const auto anyVisible = [](const std::vector<QCheckBox*>& copies) {
        return std::any_of(copies.begin(), copies.end(), [](QCheckBox* b) { return b->isVisible(); });
    };
    EXPECT_FALSE(anyVisible(full));
    EXPECT_TRUE(anyVisible(ignore));  // the S-63 page's copy
    EXPECT_TRUE(ignore[0]->isChecked());

    QKeyEvent ctrlS(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    QApplication::sendEvent(&f.window, &ctrlS);
    EXPECT_TRUE(anyVisible(full));
    const auto monitor = boxes("Disable 1-click chart update monitoring");
    ASSERT_EQ(monitor.size(), 1u);
    EXPECT_FALSE(monitor[0]->isVisible());  // the two share one place

    // Not ignoring errors asks for full verification: every copy follows,
    // and what they show is the verifier in force.
    ignore[1]->click();
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(ignore[i]->isChecked()) << i;
        EXPECT_EQ(full[i]->isChecked(), !f.window.Loader().Manager()->IsSimpleVerifierActive()) << i;
        EXPECT_EQ(full[i]->isChecked(), full[0]->isChecked()) << i;
    }
    ignore[2]->click();
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(full[i]->isChecked(), !f.window.Loader().Manager()->IsSimpleVerifierActive());
}

TEST(ChartLoaderWindow, FolderListTakesTheManagersFontAndTheSchemesColours) {
    WindowFixture f;
    QTreeView* tree = f.window.findChild<QTreeView*>();
    ASSERT_NE(tree, nullptr);
    f.window.ApplyFolderListFonts();
    EXPECT_EQ(tree->font().family(), "Arial Narrow");
    EXPECT_EQ(tree->font().pointSize(), 12);

    std::vector<uint32_t> night(20, 0x000000);
    // 0x00BBGGRR at the table's places: 15 background, 0 text, 8 selection, 19 selected text.
    night[15] = 0x102030;
    night[0] = 0x0000FF;  // red
    night[8] = 0x00FF00;
    night[19] = 0xFF0000;
    f.window.SetColourScheme(3, night);
    EXPECT_EQ(tree->palette().color(QPalette::Base), QColor(0x30, 0x20, 0x10));
    EXPECT_EQ(tree->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(tree->palette().color(QPalette::Highlight), QColor(0, 255, 0));
    EXPECT_EQ(tree->palette().color(QPalette::HighlightedText), QColor(0, 0, 255));
    // A list of fewer than 20 colours changes nothing.
    f.window.SetColourScheme(1, {0xFFFFFF, 0xFFFFFF});
    EXPECT_EQ(tree->palette().color(QPalette::Base), QColor(0x30, 0x20, 0x10));
    f.Grab("chartloader_folders_night.png");
}
