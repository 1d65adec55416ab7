#include <gtest/gtest.h>

#include <QDir>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <cstdio>
#include <cstring>

#include "support/temp_dir.h"
#include "weather/ui/navtex_window.h"

using testsupport::TempDir;

namespace {

constexpr double kNavtexNow = 45000.5;

struct Station {
    std::vector<shell::navtexmsgtyp> ring = std::vector<shell::navtexmsgtyp>(301);
    int32_t newest = -1;
    weather::NavtexFilters filters;
    shell::NavtexMaskMap masks;
    weather::NavtexList list{ring, newest, filters};
    std::vector<bool> alerts;
    std::vector<std::pair<int32_t, int32_t>> centred;
    std::vector<QString> reports;
    bool writable = true;
    int writes = 0;
    Station() {
        filters.area.fill(1);
        filters.type.fill(1);
    }
    void Add(const char* code, std::string text, int32_t lon = 0, int32_t lat = 0) {
        newest = (newest + 1) % 300;
        shell::navtexmsgtyp& m = ring[static_cast<size_t>(newest)];
        std::snprintf(m.code, sizeof m.code, "%.4s", code);
        m.received = kNavtexNow - 0.1;
        m.freqIndex = 2;
        m.text = std::move(text);
        m.position[0] = lon;
        m.position[1] = lat;
    }
    weather::NavtexWindow::Hooks Hooks() {
        weather::NavtexWindow::Hooks h;
        h.shipNow = [] { return kNavtexNow; };
        h.masks = [this] { return &masks; };
        h.writeStore = [this] {
            ++writes;
            return writable;
        };
        h.alert = [this](bool raise) { alerts.push_back(raise); };
        h.navtexButtonDown = [] { return true; };
        h.centreChart = [this](int32_t lon, int32_t lat) { centred.emplace_back(lon, lat); };
        h.report = [this](const QString& text) { reports.push_back(text); };
        return h;
    }
};

}  // namespace

TEST(NavtexWindow, ListOpenKeepChartAndTheStore) {
    Station s;
    std::string seventy;
    for (int i = 1; i <= 70; ++i) seventy += "ZCZC LINE " + std::to_string(i) + "\n";
    s.Add("NA01", seventy);
    s.Add("NB02", "GALE WARNING\nSKAGERRAK", 12345, 67890);
    s.masks["12"] = {0x7u, 0x5u};
    weather::NavtexWindow window(s.list, s.Hooks());
    window.show();
    EXPECT_EQ(s.alerts, std::vector<bool>{false});  // showing clears the alert
    EXPECT_EQ(window.windowTitle(), "Navtex (2 new messages)");
    ASSERT_EQ(window.grid()->rowCount(), 2);
    EXPECT_EQ(window.grid()->item(0, 4)->text(), "GALE WARNING SKAGERRAK");
    EXPECT_FALSE(window.messageText()->isVisible());
    window.grid()->setCurrentCell(0, 0);
    EXPECT_TRUE(window.messageText()->isVisible());
    EXPECT_EQ(window.windowTitle(), "Navtex (1 new message)");
    EXPECT_TRUE(window.chartButton()->isEnabled());
    window.CentreChart();
    ASSERT_EQ(s.centred.size(), 1u);
    EXPECT_EQ(s.centred[0], (std::pair<int32_t, int32_t>{12345, 67890}));
    window.Keep();
    EXPECT_EQ(window.keepButton()->text(), "Hide");
    window.maskButton()->setChecked(true);
    EXPECT_NE(window.maskText()->toPlainText().indexOf("Storage mask for 518 kHz:"), -1);
    const QDir out(PELVO_WEATHER_OUTPUT_DIR);
    QDir().mkpath(out.path());
    window.grab().save(out.filePath("navtex-window.png"));

    // A store that cannot be written is reported and the changes wait.
    s.writable = false;
    window.hide();
    EXPECT_EQ(s.alerts.back(), true);  // hidden while the button is down
    EXPECT_EQ(s.writes, 1);
    ASSERT_EQ(s.reports.size(), 1u);
    EXPECT_TRUE(s.list.messagesChanged);
    window.show();
    s.writable = true;
    window.hide();
    EXPECT_EQ(s.writes, 2);
    EXPECT_FALSE(s.list.messagesChanged);
}

TEST(NavtexWindow, PrintsSixtySevenLinesAPage) {
    Station s;
    std::string seventy;
    for (int i = 1; i <= 70; ++i) seventy += "LINE " + std::to_string(i) + "\n";
    s.Add("NA01", seventy);
    weather::NavtexWindow window(s.list, s.Hooks());
    window.show();
    window.modeButton(2)->setChecked(true);
    window.grid()->setCurrentCell(0, 0);
    TempDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((dir.path() / "navtex.pdf").string()));
    ASSERT_TRUE(window.PrintMessage(printer));
    const std::string pdf = TempDir::read(dir.path() / "navtex.pdf");
    size_t pages = 0;
    for (size_t at = pdf.find("/Type /Page\n"); at != std::string::npos; at = pdf.find("/Type /Page\n", at + 1)) ++pages;
    EXPECT_EQ(pages, 2u);
}
