#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>

#include <thread>

#include "datagram_builder.h"
#include "net450/ui/manage450_win.h"
#include "support/temp_dir.h"

using namespace net450;
using namespace net450::ui;

using namespace net450test;

namespace {

// Runs the event loop until the condition holds (a loaded machine may take
// a while to deliver what another thread posted) or ten seconds pass.
template <class Condition>
bool ProcessEventsUntil(Condition&& condition) {
    QElapsedTimer t;
    t.start();
    while (!condition() && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

class Manage450WinTest : public ::testing::Test {
protected:
    Manage450WinTest() {
        env.settings.systemFunctionId = "EI0001";  // no adapter address: nothing is opened
        env.sensorSlots[0].port = 60004;
        std::snprintf(env.sensorSlots[0].sfi, sizeof env.sensorSlots[0].sfi, "GP0001");
        win = std::make_unique<TManage450Win>(env, QString::fromStdString(dir.path().string()));
    }
    void Feed(const std::vector<uint8_t>& d, int32_t port) {
        const int32_t len = static_cast<int32_t>(d.size());
        win->Controller().Receiver().ProcessDatagram(port, d.data(), len, 0, false, nullptr);
    }
    QString Status() const { return win->findChild<QLabel*>("PanelStatus")->text(); }

    testsupport::TempDir dir;
    StaticNet450Environment env;
    std::unique_ptr<TManage450Win> win;
};

TEST_F(Manage450WinTest, ShowsItsPagesAndPaints) {
    EXPECT_EQ(win->windowTitle(), "IEC 61162-450 network utilities");
    QTabWidget* pages = win->PageControl();
    ASSERT_EQ(pages->count(), 5);
    EXPECT_EQ(pages->tabText(3), "Rejected data");
    EXPECT_EQ(Status(), " Starting up...");
    win->show();
    const QImage shot = win->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString(dir.file("manage450.png").string())));
    if (qEnvironmentVariableIsSet("NET450_SHOT")) shot.save(qEnvironmentVariable("NET450_SHOT"));
    EXPECT_EQ(win->findChild<QLabel*>("counter12")->text(), "");  // rates blank until measured
}

TEST_F(Manage450WinTest, CaptureMessagesCrossToTheMainThread) {
    std::thread poster([this] { win->PostCaptureMessage(WM_CAPTURE_STARTED); });
    poster.join();
    EXPECT_EQ(Status(), " Starting up...");  // queued, not run on the capture thread
    EXPECT_TRUE(ProcessEventsUntil([this] { return Status() == " Input connected"; }));
    EXPECT_TRUE(win->Controller().InputConnected());
}

TEST_F(Manage450WinTest, RejectedPageListsRefusedLines) {
    win->show();
    win->PageControl()->setCurrentIndex(3);
    EXPECT_TRUE(win->Controller().Receiver().CollectingRejected());
    Feed(Raw("junk"), 60004);
    auto* memo = win->findChild<QPlainTextEdit*>("MemoOutput");
    EXPECT_TRUE(ProcessEventsUntil([memo] { return !memo->toPlainText().isEmpty(); }));
    const QString text = memo->toPlainText();
    EXPECT_EQ(text, "NAVD (60004), UDP header error:\njunk");

    win->PageControl()->setCurrentIndex(0);
    EXPECT_FALSE(win->Controller().Receiver().CollectingRejected());
    EXPECT_TRUE(win->findChild<QPlainTextEdit*>("MemoOutput")->toPlainText().isEmpty());
}

TEST_F(Manage450WinTest, AvailableDataPageScansAndSorts) {
    win->show();
    win->PageControl()->setCurrentIndex(2);
    EXPECT_TRUE(win->Controller().Receiver().ScanAllGroups());
    Feed(Datagram({Line("s:HE0001,n:1", kHdt), Line("s:GP0001,n:2", kGga)}), 60003);
    win->RefreshScanPage();
    auto* grid = win->findChild<QTableWidget*>("sgScan");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 0)->text(), "SATD");
    EXPECT_EQ(grid->item(0, 1)->text(), "GP0001");
    EXPECT_EQ(grid->item(0, 2)->background().color(), QColor(255, 225, 225));  // position sentences
    emit grid->horizontalHeader()->sectionClicked(1);
    emit grid->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(grid->item(0, 1)->text(), "HE0001");

    win->PageControl()->setCurrentIndex(0);
    EXPECT_FALSE(win->Controller().Receiver().ScanAllGroups());
}

}  // namespace
