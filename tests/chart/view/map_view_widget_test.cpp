// The chart window over the demo set, centred at the start position, grabbed
// to a picture.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <array>
#include <atomic>
#include <functional>
#include <thread>

#include "chart/view/widget/map_view_widget.h"
#include "platform/chartkernel/render/s52_colours.h"
#include "tests/chart/view/view_fixture.h"

namespace viewtest {
namespace {

using namespace chartkernel;

TEST(MapViewWidget, ShowsTheMainViewOverTheDemoSet) {
    DemoDatabase demo;
    std::string why;
    if (!demo.Open(&why)) GTEST_SKIP() << why;
    chart::view::MapViewWidget widget;
    widget.resize(900, 650);
    chart::view::MapView view;
    widget.SetView(&view);
    ASSERT_EQ(view.Init(&widget, chart::view::kMapViewMain), 1);
    chart::manager::TMapViewInitialValues values = DemoValues(30000);
    values.centreLat = deg2nrm(58.0 + 54.0 / 60.0);
    values.centreLon = deg2nrm(10.0 + 40.0 / 60.0);
    AttachView(view, demo.db.Get(), values);
    widget.show();
    ASSERT_TRUE(WaitFor([&] {
        QApplication::processEvents();
        return view.Renderer().SwapCount() >= 1 && view.Renderer().IsIdle() &&
               view.Renderer().FrontSceneImage().size() == QSize(900, 650);
    }));
    QApplication::processEvents();
    const QImage image = widget.grab().toImage();
    QDir().mkpath(QStringLiteral(PELVO_VIEW_OUTPUT_DIR));
    image.save(QStringLiteral(PELVO_VIEW_OUTPUT_DIR "/map_view_widget.png"));
    ASSERT_EQ(image.size(), QSize(900, 650));
    // The island lies east of the centre.
    int32_t x = 0, y = 0;
    ASSERT_EQ(view.GeoToScreenDeg(58.0 + 54.0 / 60.0, 10.0 + 42.0 / 60.0, &x, &y), 0);
    EXPECT_GT(x, 450);
    EXPECT_EQ(image.pixel(x, y) & 0xFFFFFF, SchemeColour(0, Colour::LANDA));
    EXPECT_EQ(image.pixel(450, 325) & 0xFFFFFF, view.Renderer().FrontSceneImage().pixel(450, 325) & 0xFFFFFF);
    view.Renderer().StopBackgroundDraw();
}

// A window shown small and then enlarged (as the main window is maximised
// after its first scene) gets a scene of its new size, and the whole new
// area shows it: no strip keeps the panel colour or the old picture.
TEST(MapViewWidget, EnlargedAfterItsFirstSceneDrawsItsWholeNewArea) {
    DemoDatabase demo;
    std::string why;
    if (!demo.Open(&why)) GTEST_SKIP() << why;
    chart::view::MapViewWidget widget;
    widget.resize(400, 300);
    chart::view::MapView view;
    widget.SetView(&view);
    ASSERT_EQ(view.Init(&widget, chart::view::kMapViewMain), 1);
    // All of the new area lies inside the demo cells at this scale.
    chart::manager::TMapViewInitialValues values = DemoValues(30000);
    values.centreLat = deg2nrm(58.0 + 54.0 / 60.0);
    values.centreLon = deg2nrm(10.0 + 40.0 / 60.0);
    AttachView(view, demo.db.Get(), values);
    widget.show();
    auto sceneOfSize = [&](QSize size) {
        return WaitFor([&] {
            QApplication::processEvents();
            return view.Renderer().IsIdle() && view.Renderer().FrontSceneImage().size() == size;
        });
    };
    ASSERT_TRUE(sceneOfSize(QSize(400, 300)));
    const uint64_t swapsAtFirstSize = view.Renderer().SwapCount();

    widget.resize(1000, 700);
    ASSERT_TRUE(sceneOfSize(QSize(1000, 700)));
    EXPECT_GT(view.Renderer().SwapCount(), swapsAtFirstSize);
    QApplication::processEvents();
    const QImage shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage scene = view.Renderer().FrontSceneImage().convertToFormat(QImage::Format_RGB32);
    QDir().mkpath(QStringLiteral(PELVO_VIEW_OUTPUT_DIR));
    shown.save(QStringLiteral(PELVO_VIEW_OUTPUT_DIR "/map_view_widget_enlarged.png"));
    ASSERT_EQ(shown.size(), QSize(1000, 700));
    const QRgb panel = widget.palette().window().color().rgb();
    int differing = 0, panelColoured = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            differing += shown.pixel(x, y) != scene.pixel(x, y);
            panelColoured += shown.pixel(x, y) == panel;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(panelColoured, 0);
    // The corner farthest from the first area is chart, not the "no data" fill.
    const Rgb nodata = SchemeColour(0, Colour::NODTA);
    EXPECT_NE(shown.pixel(995, 695) & 0xFFFFFF, nodata);
    view.Renderer().StopBackgroundDraw();
}

// A repaint request from the drawing thread reaches the widget through its
// event queue as one queued call, without waiting for the widget's timer
// (posted events are handled here; the timer is not).
TEST(MapViewWidget, RepaintRequestFromAnotherThreadIsQueuedToTheWidget) {
    class CountingWidget : public chart::view::MapViewWidget {
    public:
        int calls = 0;

    protected:
        bool event(QEvent* e) override {
            if (e->type() == QEvent::MetaCall) ++calls;
            return chart::view::MapViewWidget::event(e);
        }
    };
    CountingWidget widget;
    widget.resize(300, 200);
    QCoreApplication::sendPostedEvents();
    widget.calls = 0;
    std::thread drawing([&] {
        widget.RequestRepaint();
        widget.RequestRepaint();  // still pending: no second call
    });
    drawing.join();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(widget.calls, 1);
    widget.RequestRepaint();  // handled: the next request queues again
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(widget.calls, 2);
}

// A floating top-level window over part of the chart widget (a child of the
// main window) gives the covered margins from that side, and a point brought
// into view is centred in the part left uncovered.
TEST(MapViewWidget, FloatingWindowOverTheChartGivesCoveredMargins) {
    QWidget mainWindow(nullptr, Qt::FramelessWindowHint);
    mainWindow.setGeometry(0, 0, 900, 650);
    auto* chartWidget = new chart::view::MapViewWidget(&mainWindow);
    chartWidget->setGeometry(100, 50, 600, 400);  // screen x 100..699, y 50..449
    mainWindow.show();
    QWidget floating(nullptr, Qt::FramelessWindowHint);
    using chart::view::ClientRect;
    auto margins = [&] {
        chartWidget->UpdateCoveredMargins();
        const ClientRect m = chartWidget->GetCoveredMargins();
        return std::array<int32_t, 4>{m.left, m.top, m.right, m.bottom};
    };
    EXPECT_EQ(margins(), (std::array<int32_t, 4>{0, 0, 0, 0}));

    struct Case {
        QRect floating;
        std::array<int32_t, 4> expected;
    };
    const Case cases[] = {
        {QRect(500, 0, 400, 650), {0, 0, 200, 0}},    // right part
        {QRect(0, 300, 900, 350), {0, 0, 0, 150}},    // bottom part
        {QRect(0, 0, 250, 650), {150, 0, 0, 0}},      // left part
        {QRect(0, 0, 900, 120), {0, 70, 0, 0}},       // top part
        {QRect(750, 500, 100, 100), {0, 0, 0, 0}},    // beside the chart, over the main window only
        {QRect(0, 0, 900, 650), {0, 0, 0, 0}},        // all of it: nothing uncovered
    };
    for (const Case& c : cases) {
        floating.setGeometry(c.floating);
        floating.show();
        QApplication::processEvents();
        EXPECT_EQ(margins(), c.expected) << c.floating.x() << "," << c.floating.y();
    }
    floating.hide();
    EXPECT_EQ(margins(), (std::array<int32_t, 4>{0, 0, 0, 0}));

    // The view reads them: a point out of sight is centred in the uncovered
    // left part (x 0..399 of the chart) rather than in the middle.
    DemoDatabase demo;
    std::string why;
    if (!demo.Open(&why)) GTEST_SKIP() << why;
    floating.setGeometry(500, 0, 400, 650);
    floating.show();
    QApplication::processEvents();
    chart::view::MapView view;
    chartWidget->SetView(&view);
    ASSERT_EQ(view.Init(chartWidget, chart::view::kMapViewMain), 1);
    AttachView(view, demo.db.Get(), DemoValues(30000));
    ASSERT_EQ(margins(), (std::array<int32_t, 4>{0, 0, 200, 0}));
    const double lat = 58.0 + 50.0 / 60.0, lon = 10.0 + 20.0 / 60.0;
    ASSERT_EQ(view.ShowGeoArea(lat, lon, lat, lon, 0), 0);
    ASSERT_TRUE(WaitUntilSettled(view));
    int32_t x = 0, y = 0;
    ASSERT_EQ(view.GeoToScreenDeg(lat, lon, &x, &y), 0);
    EXPECT_NEAR(x, 200, 2);
    EXPECT_NEAR(y, 200, 2);
    view.Renderer().StopBackgroundDraw();
    chartWidget->SetView(nullptr);
}

// The widget's tick repaints only a picture that changed: idle over a drawn
// scene it paints nothing, and a marker that moves without a request (as
// the marker and the danger highlights do) is painted at the next ticks.
TEST(MapViewWidget, TickRepaintsOnlyAChangedPicture) {
    DemoDatabase demo;
    std::string why;
    if (!demo.Open(&why)) GTEST_SKIP() << why;
    class CountingWidget : public chart::view::MapViewWidget {
    public:
        int paints = 0;

    protected:
        void paintEvent(QPaintEvent* e) override {
            ++paints;
            chart::view::MapViewWidget::paintEvent(e);
        }
    };
    CountingWidget widget;
    widget.resize(400, 300);
    chart::view::MapView view;
    widget.SetView(&view);
    ASSERT_EQ(view.Init(&widget, chart::view::kMapViewMain), 1);
    std::atomic<int> markerX{-1};
    view.Renderer().SetMarkerPainter([&markerX](chart::view::MapView&, QPainter& dc, chartkernel::GeoCanvas&) {
        const int x = markerX.load();
        if (x < 0) return;
        dc.resetTransform();
        dc.fillRect(x, 100, 10, 10, Qt::magenta);
    });
    AttachView(view, demo.db.Get(), DemoValues(30000));
    widget.show();
    ASSERT_TRUE(WaitFor([&] {
        QApplication::processEvents();
        return view.Renderer().SwapCount() >= 1 && view.Renderer().IsIdle() &&
               view.Renderer().FrontSceneImage().size() == QSize(400, 300);
    }));
    const auto runFor = [](int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    runFor(400);  // the last requested paints
    const int settled = widget.paints;
    runFor(600);
    EXPECT_EQ(widget.paints, settled) << "an unchanged picture is painted again";

    markerX = 50;
    runFor(400);
    EXPECT_GT(widget.paints, settled);
    EXPECT_EQ(widget.grab().toImage().pixel(55, 105) & 0xFFFFFF, QColor(Qt::magenta).rgb() & 0xFFFFFF);
    runFor(300);
    const int shownAt50 = widget.paints;
    markerX = 200;
    runFor(400);
    EXPECT_GT(widget.paints, shownAt50);
    const QImage moved = widget.grab().toImage();
    EXPECT_EQ(moved.pixel(205, 105) & 0xFFFFFF, QColor(Qt::magenta).rgb() & 0xFFFFFF);
    EXPECT_NE(moved.pixel(55, 105) & 0xFFFFFF, QColor(Qt::magenta).rgb() & 0xFFFFFF);
    view.Renderer().StopBackgroundDraw();
}

// The widget's tick probes the windows over it only when one moved, came or
// went (or once a second): a floating window brought over the chart is in
// the margins within a few ticks, and out of them once it goes.
TEST(MapViewWidget, TheTickProbesTheMarginsAgainWhenAWindowMoves) {
    QWidget mainWindow(nullptr, Qt::FramelessWindowHint);
    mainWindow.setGeometry(0, 0, 900, 650);
    auto* chartWidget = new chart::view::MapViewWidget(&mainWindow);
    chartWidget->setGeometry(100, 50, 600, 400);
    mainWindow.show();
    QWidget floating(nullptr, Qt::FramelessWindowHint);
    const auto right = [chartWidget] { return chartWidget->GetCoveredMargins().right; };
    const auto ticksUntil = [](const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 3000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            if (done()) return clock.elapsed();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return qint64{-1};
    };
    floating.setGeometry(500, 0, 400, 650);
    floating.show();
    const qint64 came = ticksUntil([&] { return right() == 200; });
    EXPECT_GE(came, 0);
    EXPECT_LT(came, 900);
    floating.move(600, 0);
    const qint64 moved = ticksUntil([&] { return right() == 100; });
    EXPECT_GE(moved, 0);
    EXPECT_LT(moved, 900);
    floating.hide();
    EXPECT_GE(ticksUntil([&] { return right() == 0; }), 0);
}

}  // namespace
}  // namespace viewtest
