#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/geodesy/geodesy.h"
#include "reports/charts_report_data.h"
#include "reports/route_report_data.h"
#include "reports/ui/report_window.h"
#include "shell/route_types.h"
#include "support/temp_dir.h"

namespace {

using namespace reports;
using namespace std::chrono_literals;

struct Viewer : ::testing::Test {
    testsupport::TempDir home;
    testsupport::TempDir stubs;
    std::unique_ptr<shell::R_typ> route = std::make_unique<shell::R_typ>();
    std::vector<std::pair<std::string, std::string>> messages;
    std::vector<std::string> questions;
    bool answer = true;

    Viewer() {
        route->routeId = 9;
        route->mode = 1;
        std::snprintf(route->name, sizeof route->name, "Kiel - Oslo");
        for (int i = 0; i < 60; ++i) {
            shell::WP_typ& wp = route->wp[route->count++];
            wp.lat = deg2nrm(54.5 + i * 0.05);
            wp.lon = deg2nrm(10.2 + i * 0.01);
            wp.legLength = 3.0f;
            wp.legCourse = 8.5f;
            if (i % 7 == 0) wp.name = "Pilot|VHF 12\nCall 1h before";
        }
    }

    // The real generators beside the tests' programs, or the stub.
    std::unique_ptr<ui::ReportWindow> Make(bool stub) {
        std::error_code ignored;
        std::filesystem::create_symlink(STUB_GENERATOR, stubs.path() / "OrdReportRoute", ignored);
        std::filesystem::create_symlink(STUB_GENERATOR, stubs.path() / "OrdReportCharts", ignored);
        ui::ReportWindowLinks links;
        links.route.kind = ReportKind::Route;
        links.route.programFolder = home.path();
        links.route.generatorFolder = stub ? stubs.path() : std::filesystem::path(GENERATOR_DIR);
        links.route.writeData = [this](const std::filesystem::path& folder, const ChartsReportPreferences&,
                                       std::string& error) {
            TReportRouteData data;
            FillRouteReportData(data, *route, "Sunday, 13 December 2026  10:00");
            if (WriteRouteReportData(data, folder / "route.rpd")) return true;
            error = "Failed to save route data file";
            return false;
        };
        links.charts = links.route;
        links.charts.kind = ReportKind::Charts;
        links.charts.writeData = [this](const std::filesystem::path& folder, const ChartsReportPreferences& p,
                                        std::string& error) {
            return WriteChartsReportFiles(folder, home.path(), "Aurora", 265000001, *route, p, error);
        };
        links.askYesNo = [this](const std::string&, const std::string& text) {
            questions.push_back(text);
            return answer;
        };
        links.message = [this](const std::string& title, const std::string& text) { messages.emplace_back(title, text); };
        links.printerAvailable = [] { return true; };
        links.databases = [] {
            return std::vector<std::pair<std::string, bool>>{
                {"ENC", true}, {"Professional+", true}, {"(S63-GB)", true}, {"", true}};
        };
        return std::make_unique<ui::ReportWindow>(std::move(links));
    }
    void Stub(const std::string& what) { std::ofstream(home.path() / "stub.txt") << what << "\n"; }

    // The main window's poll, once a second in the program, faster here.
    static void PollUntil(ui::ReportWindow& w, const std::function<bool()>& done) {
        for (auto until = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < until;) {
            w.PollReports();
            QApplication::processEvents();
            if (done()) return;
            std::this_thread::sleep_for(50ms);
        }
    }
    static void Grab(QWidget& w, const char* name) {
        std::filesystem::create_directories(PNG_DIR);
        w.grab().save(QString::fromStdString((std::filesystem::path(PNG_DIR) / name).string()));
    }
};

TEST_F(Viewer, RouteReportPagedPrintedAndSavedWithTheRealGenerator) {
    auto w = Make(false);
    w->viewer().SetCaption("Kiel - Oslo");
    w->viewer().ColoursChanged(SystemColour(8), SystemColour(5), SystemColour(15));
    w->show();
    EXPECT_FALSE(w->viewer().pageView());
    EXPECT_EQ(w->waitLabel()->text(), "Loading, please wait...");
    Grab(*w, "report_wait.png");
    PollUntil(*w, [&] { return w->viewer().pageView() || w->viewer().waitText() != "Loading, please wait..."; });
    ASSERT_TRUE(w->viewer().pageView()) << w->viewer().waitText();
    const int pages = w->viewer().pageCount();
    ASSERT_GE(pages, 2);
    EXPECT_EQ(w->pageLabel()->text(), QString("Page 1 of %1").arg(pages));
    EXPECT_FALSE(w->prevButton()->isEnabled());
    EXPECT_TRUE(w->nextButton()->isEnabled());
    EXPECT_FALSE(w->pagePixmap().isNull());
    Grab(*w, "report_route.png");
    w->nextButton()->click();
    EXPECT_EQ(w->viewer().currentPage(), 2);
    EXPECT_TRUE(w->prevButton()->isEnabled());

    // Printing to a PDF printer, then saving a PDF: the pages stay.
    const auto printed = home.path() / "printed.pdf";
    qputenv("ORDREPORT_PRINT_FILE", QByteArray::fromStdString(printed.string()));
    w->printButton()->click();
    EXPECT_EQ(questions.back(), "Print this report?");
    EXPECT_EQ(w->viewer().waitText(), "Printing, please wait...");
    PollUntil(*w, [&] { return w->viewer().pageView(); });
    qunsetenv("ORDREPORT_PRINT_FILE");
    ASSERT_TRUE(std::filesystem::exists(printed));
    EXPECT_EQ(w->viewer().pageCount(), pages);

    const auto pdf = home.path() / "route report.pdf";
    std::string error;
    ASSERT_TRUE(w->viewer().SaveToPdf(pdf.string(), error)) << error;
    PollUntil(*w, [&] { return w->viewer().pageView(); });
    std::ifstream in(pdf, std::ios::binary);
    char head[5] = {};
    in.read(head, 4);
    EXPECT_STREQ(head, "%PDF");
    EXPECT_TRUE(messages.empty()) << "a visible window shows its outcome itself";
}

// The window opens at the bottom right of a main window that does not stand
// at the screen's corner.
TEST_F(Viewer, OpensAtTheMainWindowsBottomRight) {
    QWidget main;
    main.setGeometry(140, 90, 1100, 800);
    main.show();
    auto w = Make(false);
    w->setParent(&main, w->windowFlags());
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->frameGeometry().bottomRight(), main.frameGeometry().bottomRight());
    w->hide();
}

TEST_F(Viewer, FailuresShowInTheWaitViewOrInABoxWhenHidden) {
    auto w = Make(true);
    Stub("exit 2");
    w->show();
    PollUntil(*w, [&] { return w->viewer().waitText().find("error") != std::string::npos; });
    EXPECT_EQ(w->viewer().waitText(), "Route reporter error: Route report generator failed with exit code 2");
    EXPECT_EQ(w->waitLabel()->text().toStdString(), w->viewer().waitText());
    Grab(*w, "report_failed.png");

    Stub("pages 0");
    w->hide();
    w->show();
    PollUntil(*w, [&] { return w->viewer().waitText() == "No pages generated."; });
    EXPECT_EQ(w->viewer().waitText(), "No pages generated.");

    // Hidden: a saved PDF and a failure are told in message boxes.
    w->hide();
    std::string error;
    ASSERT_TRUE(w->viewer().SaveToPdf("/tmp/route.pdf", error));
    PollUntil(*w, [&] { return !messages.empty(); });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], (std::pair<std::string, std::string>{"Route saved", "Route saved as '/tmp/route.pdf'"}));
    Stub("errorfile Disk full");
    ASSERT_TRUE(w->viewer().SaveToPdf("/tmp/route.pdf", error));
    PollUntil(*w, [&] { return messages.size() == 2; });
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], (std::pair<std::string, std::string>{"Route Reporter error",
                                                                "Route report generator failed.\nReason: Disk full"}));
}

TEST_F(Viewer, LongReportsAskTwiceBeforePrinting) {
    auto w = Make(true);
    Stub("pages 51");
    w->show();
    PollUntil(*w, [&] { return w->viewer().pageView(); });
    ASSERT_EQ(w->viewer().pageCount(), 51);
    answer = false;
    w->viewer().Print();
    EXPECT_EQ(questions.size(), 1u);
    answer = true;
    questions.clear();
    w->viewer().Print();
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[1], "Warning: This report is 51 pages long.\nAre you sure you want to send it to the printer?");
    w->viewer().LastPage();
    EXPECT_FALSE(w->viewer().nextEnabled());
}

TEST_F(Viewer, ChartsOptionsTakeEffectOnTheThirdPoll) {
    auto w = Make(true);
    Stub("pages 1");
    w->viewer().SetChartsAlongRoute(true);
    w->viewer().SetReportKind(kChartsReport);
    w->show();
    EXPECT_EQ(w->windowTitle(), "Route filtered ENC update status report for database ENC");
    PollUntil(*w, [&] { return w->viewer().pageView(); });
    EXPECT_FALSE(w->viewer().nonOfficialVisible());
    EXPECT_TRUE(w->allScalesBox()->isVisible());
    EXPECT_EQ(w->databaseList()->count(), 3);

    std::ofstream(home.path() / "stub_args.txt", std::ios::trunc).close();
    w->allScalesBox()->setChecked(false);
    w->allScalesBox()->setChecked(true);
    w->PollReports();
    w->PollReports();
    EXPECT_TRUE(w->viewer().pageView()) << "not yet";
    w->PollReports();
    EXPECT_FALSE(w->viewer().pageView()) << "generated again";
    PollUntil(*w, [&] { return w->viewer().pageView(); });

    w->viewer().ChooseDatabase(" Professional+ ");
    EXPECT_TRUE(w->viewer().nonOfficialVisible());
    w->viewer().SetNonOfficial(true);
    EXPECT_FALSE(w->viewer().officialOnly());
    w->viewer().ChooseDatabase("ENC");
    EXPECT_TRUE(w->viewer().officialOnly()) << "official cells only where non-official ones are not offered";
    w->viewer().SetChartsAlongRoute(false);
    w->viewer().ChooseDatabase("(S63-GB)");
    EXPECT_EQ(w->viewer().ChartsPdfName(), "S63-GB full update status.pdf");
}

TEST_F(Viewer, ChartsReportOfAnS63ProductAlongTheRoute) {
    // The demo exchange set installed as the product GB.
    const auto product = home.path() / "S63SYS" / "Products" / "GB";
    std::filesystem::create_directories(product / "INFO");
    std::filesystem::copy(PELVO_DEMO_ENC_ROOT, product / "ENC_ROOT", std::filesystem::copy_options::recursive);
    std::ofstream(product / "SERIAL.ENC") << "GB1234567890" << std::string(30, ' ') << "\r\n";
    std::ofstream(product / "INFO" / "PRODUCTS.TXT") << ":DATE 20261213\r\n";

    auto w = Make(false);
    w->viewer().ChooseDatabase("(S63-GB)");
    w->viewer().SetChartsAlongRoute(true);
    w->viewer().SetReportKind(kChartsReport);
    w->show();
    PollUntil(*w, [&] { return w->viewer().pageView() || w->viewer().waitText().find("error") != std::string::npos; });
    ASSERT_TRUE(w->viewer().pageView()) << w->viewer().waitText();
    EXPECT_EQ(w->windowTitle(), "Route filtered ENC update status report for database (S63-GB)");
    Grab(*w, "report_charts.png");
    const std::string page = testsupport::TempDir::read(w->chartsManager().PageFolder() / "page0001.svg");
    EXPECT_NE(page.find("AA5PELV1"), std::string::npos);
    EXPECT_NE(page.find("1234567890"), std::string::npos);
    const std::string config = testsupport::TempDir::read(w->chartsManager().InputFolder() / "config.chd");
    EXPECT_NE(config.find("\r\n1234567890\r\nofficial\r\npyramid\r\n"), std::string::npos) << config;
    EXPECT_TRUE(std::filesystem::exists(w->chartsManager().InputFolder() / "route.chd"));
}

}  // namespace
