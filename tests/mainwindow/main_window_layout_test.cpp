// The panel layout on the real main window: dialogs of the registry and
// panels over the chart placed around the chart area, a dialog that shows
// asking for a new layout, the gate, the message-box anchor, and the window
// grabbed at two sizes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/main_window.h"

namespace {

QFrame* ChartPanel(mainwindow::MainWindow& window, const char* name, int width, int height, const char* colour) {
    auto* panel = new QFrame(&window.ChartArea());
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Box);
    panel->setFixedSize(width, height);
    panel->setAutoFillBackground(true);
    panel->setStyleSheet(QStringLiteral("background:%1").arg(colour));
    auto* label = new QLabel(QString::fromLatin1(name), panel);
    label->move(4, 4);
    return panel;
}

struct LayoutWindow {
    mainwindow::MainWindow window;
    bool running = true;
    LayoutWindow(int width, int height, bool run = true) : running(run) {
        window.resize(width, height);
        window.Layout().input = [this] {
            mainwindow::panellayout::LayoutInput in;
            in.running = running;
            return in;
        };
        window.Windows().Register("TLegend", [] {
            auto w = std::make_unique<QWidget>(nullptr, Qt::Tool);
            w->setObjectName("TLegend");
            w->resize(240, 180);
            return w;
        });
        ChartPanel(window, "SecSyncPanel", 151, 90, "#c8e0ff");
        ChartPanel(window, "pnDR", 140, 60, "#ffe0b0");
        window.findChild<QWidget*>("pnEBL1")->show();
        ChartPanel(window, "WpErrPanel", 220, 28, "#ffc8c8")->move(400, 0);  // its column is its own
        window.show();
        QApplication::processEvents();
    }
    // The chart area ends where the right-hand panel (with its separator) begins.
    QPoint ChartRightEdge() { return window.ChartArea().mapToGlobal(QPoint(window.ChartArea().width(), 0)); }
};

TEST(MainWindowLayout, PlacesDialogsAndChartPanelsAroundTheChartArea) {
    LayoutWindow w(1280, 900);
    ASSERT_TRUE(w.window.Windows().Show("TLegend"));
    ASSERT_TRUE(w.window.Layout().LayoutPanels());
    const int right = w.ChartRightEdge().x();
    QWidget* legend = w.window.Windows().Find("TLegend");
    EXPECT_EQ(legend->frameGeometry().right() + 1, right);
    auto* sync = w.window.findChild<QWidget*>("SecSyncPanel");
    auto* dr = w.window.findChild<QWidget*>("pnDR");
    const QPoint chartTop = w.window.ChartArea().mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(sync->mapToGlobal(QPoint(sync->width(), 0)), QPoint(right, chartTop.y()));
    EXPECT_EQ(dr->mapToGlobal(QPoint(0, 0)).y(), chartTop.y() + 90);  // below the GNSS panel
    // The bottom stacks end at the chart area's bottom.
    auto* ebl = w.window.findChild<QWidget*>("pnEBL1");
    auto* wpErr = w.window.findChild<QWidget*>("WpErrPanel");
    const int bottom = w.window.ChartArea().mapToGlobal(QPoint(0, w.window.ChartArea().height())).y();
    EXPECT_EQ(ebl->mapToGlobal(QPoint(0, ebl->height())).y(), bottom);
    EXPECT_EQ(wpErr->mapToGlobal(QPoint(0, wpErr->height())).y(), bottom);
    // The chart area for the companions.
    const QRect area = w.window.Layout().ChartAreaOnScreen();
    EXPECT_EQ(area.topLeft(), chartTop);
    EXPECT_EQ(area.right() + 1, right);
}

TEST(MainWindowLayout, ADialogThatShowsOrTheWindowResizingAsksForANewLayout) {
    LayoutWindow w(1024, 768);
    QWidget* legend = w.window.Windows().Get("TLegend");
    legend->move(0, 0);
    w.window.Windows().Show("TLegend");
    QApplication::processEvents();
    EXPECT_EQ(legend->frameGeometry().right() + 1, w.ChartRightEdge().x());
    w.window.resize(1200, 768);
    QApplication::processEvents();
    EXPECT_EQ(legend->frameGeometry().right() + 1, w.ChartRightEdge().x());
}

TEST(MainWindowLayout, NothingMovesBeforeTheMainTimersRun) {
    LayoutWindow w(1024, 768, false);
    QWidget* legend = w.window.Windows().Get("TLegend");
    // Over the chart, clear of the tool bars (which no window may cover).
    const QPoint inside = w.window.mapToGlobal(w.window.rect().center());
    legend->move(inside);
    w.window.Windows().Show("TLegend");
    QApplication::processEvents();
    EXPECT_FALSE(w.window.Layout().LayoutPanels());
    EXPECT_EQ(legend->pos(), inside);
    EXPECT_FALSE(w.window.Layout().Last().ran);
}

TEST(MainWindowLayout, MessageAnchorIsBelowAndLeftOfTheWindowCentre) {
    LayoutWindow w(1001, 801);
    ASSERT_TRUE(w.window.Layout().LayoutPanels());
    const auto& last = w.window.Layout().Last();
    EXPECT_EQ(last.centreX, 501);
    EXPECT_EQ(w.window.Layout().MessageAnchor(), w.window.mapToGlobal(QPoint(501 - 25, last.centreY + 60)));
    auto* scroll = w.window.findChild<QWidget*>("pnScroll");
    EXPECT_EQ(scroll->mapTo(&w.window, QPoint(0, 0)), QPoint(501 - 65, last.centreY - 65));
}

TEST(MainWindowLayout, GrabbedAtTwoSizes) {
    QDir().mkpath(PELVO_MAINWINDOW_PNG_DIR);
    for (const QSize size : {QSize(1280, 1024), QSize(1024, 600)}) {
        LayoutWindow w(size.width(), size.height());
        ASSERT_TRUE(w.window.Layout().LayoutPanels());
        w.window.findChild<QWidget*>("pnScroll")->show();
        // The window's own panels over the chart: the notice bar on the
        // chart's foot, the second EBL over the first, a VRM read-out at the
        // right, the keyboard help under the tool bar.
        for (const char* name : {"PanelMessage", "pnEBL2", "pnVRM1", "F1Panel"})
            w.window.findChild<QWidget*>(name)->show();
        ASSERT_TRUE(w.window.Layout().LayoutPanels());
        const QImage image = w.window.grab().toImage();
        EXPECT_EQ(image.size(), size);
        EXPECT_TRUE(image.save(QStringLiteral(PELVO_MAINWINDOW_PNG_DIR "/main_window_layout_%1x%2.png")
                                   .arg(size.width())
                                   .arg(size.height())));
        // Every panel over the chart stays inside the chart area.
        const QRect chart(w.window.ChartArea().mapToGlobal(QPoint(0, 0)), w.window.ChartArea().size());
        for (const char* name : {"SecSyncPanel", "pnDR", "pnEBL1", "pnEBL2", "pnVRM1", "WpErrPanel", "pnScroll"}) {
            const QWidget* p = w.window.findChild<QWidget*>(name);
            EXPECT_TRUE(chart.contains(QRect(p->mapToGlobal(QPoint(0, 0)), p->size()))) << name << " at " << size.width();
        }
    }
}

}  // namespace
