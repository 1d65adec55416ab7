// Two route transfer windows, each with its own settings, exchange a route
// over UDP multicast on the loopback interface with their own timers; then
// the four pages of each are grabbed to PNG.

#include "rtz/ui/rtz_transfer_dialog.h"

#include "../transfer_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTableWidget>

using net450::CaptureInput;
using net450::CaptureOwner;

namespace {

using namespace transfertest;

struct Window {
    Window(const std::string& own, const std::string& other) : manager(dir.path()), host(manager) {
        dir.write("Network.ini", NetworkIni(own, other));
        dialog = std::make_unique<rtz::TRTZTransferDlg>(
            manager, host, dir.path(), nullptr, [](CaptureOwner* owner) -> std::unique_ptr<CaptureInput> {
                return std::make_unique<TestCapture>([owner](int m) { owner->PostCaptureMessage(m); }, true);
            });
    }
    testsupport::TempDir dir;
    rtz::RTZManager manager;
    FakeHost host;
    std::unique_ptr<rtz::TRTZTransferDlg> dialog;
};

TEST(RtzTransferDialog, TwoWindowsExchangeARouteAndShowTheirPages) {
    const std::string sfiA = RandomSfi();
    std::string sfiB = RandomSfi();
    while (sfiB == sfiA) sfiB = RandomSfi();
    Window a(sfiA, sfiB), b(sfiB, sfiA);
    MakeRoute(*a.host.primary, 31, "Kristiansand - Skagen", 6);
    a.host.monitoring = true;
    a.host.steered = 2;

    // The main window's one-second timer starts the windows' timers.
    a.dialog->StartTimers();
    b.dialog->StartTimers();
    rtz::RouteTransfer& ta = a.dialog->Transfer();
    rtz::RouteTransfer& tb = b.dialog->Transfer();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30000 && !(!ta.SentList().empty() && ta.SentList()[0].reported &&
                                        !tb.ReceivedList().empty() && tb.ReceivedList()[0].reported))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(ta.SentList().empty()) << ta.SendStatus();
    ASSERT_FALSE(tb.ReceivedList().empty()) << tb.RecvStatus();
    EXPECT_EQ(ta.SentList()[0].routeStatus, 'A');
    EXPECT_EQ(tb.ReceivedList()[0].nextWaypoint, 3);

    QDir().mkpath(QStringLiteral(RTZ_UI_PNG_DIR));
    const char* names[4] = {"received", "sent", "status", "log"};
    for (Window* w : {&a, &b}) {
        w->dialog->show();
        for (int page = 0; page < 4; ++page) {
            w->dialog->ShowPage(static_cast<rtz::TransferPage>(page));
            QCoreApplication::processEvents();
            const QImage shot = w->dialog->grab().toImage();
            ASSERT_FALSE(shot.isNull());
            EXPECT_GE(shot.width(), 900);
            const QString file =
                QStringLiteral(RTZ_UI_PNG_DIR "/%1_%2.png")
                    .arg(w == &a ? QStringLiteral("a") : QStringLiteral("b"), QString::fromLatin1(names[page]));
            EXPECT_TRUE(shot.save(file));
        }
    }
    // What the pages hold: the received route reported and importable with
    // its activation offered, the sent route accepted.
    b.dialog->ShowPage(rtz::TransferPage::Received);
    const auto* received = b.dialog->findChild<QTableWidget*>(QStringLiteral("sgRecv"));
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->item(0, 0)->text(), QStringLiteral(" 31 Kristiansand - Skagen"));
    EXPECT_EQ(received->item(0, 2)->text(), QStringLiteral(" Yes (WP 3)"));
    EXPECT_EQ(received->item(0, 3)->text(), QStringLiteral(" Received and accepted"));
    // The simulator page exists but its tab is hidden.
    EXPECT_EQ(a.dialog->PageControl()->count(), 5);
    EXPECT_FALSE(a.dialog->PageControl()->isTabVisible(4));
    EXPECT_EQ(a.dialog->windowTitle(), QStringLiteral(" RTZ Route Transfers"));
}

}  // namespace
