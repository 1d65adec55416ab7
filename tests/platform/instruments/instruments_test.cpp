#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <vector>

#include "platform/instruments/instruments.h"

namespace instruments {
namespace {

void Mouse(QWidget& w, QEvent::Type type, QPoint at) {
    QMouseEvent e(type, QPointF(at), w.mapToGlobal(QPointF(at)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

TEST(Instruments, KnobReportsEveryChangeProgrammaticToo) {
    Knob k(-60, 60);
    std::vector<int> reported;
    QObject::connect(&k, &Knob::positionChanged, [&](int p) { reported.push_back(p); });
    k.SetPosition(5);
    k.SetPosition(5);   // no change, no report
    k.SetPosition(99);  // clamped
    EXPECT_EQ(reported, (std::vector<int>{5, 60}));
}

TEST(Instruments, SliderEndsAnOperatorChangeSeparately) {
    Slider s(0, 100);
    s.resize(116, 30);
    int changed = 0, finished = 0;
    QObject::connect(&s, &Slider::positionChanged, [&](int) { ++changed; });
    QObject::connect(&s, &Slider::changeFinished, [&] { ++finished; });
    s.SetPosition(30);  // programmatic: no end of change
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(finished, 0);
    Mouse(s, QEvent::MouseButtonPress, QPoint(58, 15));
    Mouse(s, QEvent::MouseButtonRelease, QPoint(58, 15));
    EXPECT_EQ(s.Position(), 50);
    EXPECT_EQ(finished, 1);
    s.SetMaximum(40);
    EXPECT_EQ(s.Position(), 40);
}

TEST(Instruments, PaintersDrawSomething) {
    DigitalDisplay d;
    d.resize(120, 40);
    d.SetPrecision(0);
    d.SetUnits(QString::fromUtf8("\u00B0"));
    d.SetValue(271.4);
    EXPECT_EQ(d.Text(), QString::fromUtf8("271\u00B0"));
    Gauge g(320);
    g.resize(100, 100);
    g.SetSection(0, 120, Qt::green);
    const QImage img = g.grab().toImage();
    int green = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) green += QColor(img.pixel(x, y)) == QColor(Qt::green);
    EXPECT_GT(green, 20);
}

}  // namespace
}  // namespace instruments
