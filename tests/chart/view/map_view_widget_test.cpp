// The chart window over the demo set, centred at the start position, grabbed
// to a picture.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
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

}  // namespace
}  // namespace viewtest
