// The chart overlay's layer table and pointer round.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mainwindow/chart_overlay.h"

namespace {

TEST(ChartOverlay, LayersPaintByOrderAndPointersTakeClicksInTurn) {
    QWidget area;
    area.resize(200, 100);
    mainwindow::ChartOverlay overlay(area);
    EXPECT_EQ(overlay.geometry(), area.rect());

    std::vector<std::string> painted;
    const auto layer = [&painted](std::string name) {
        return [&painted, name](QPainter&) { painted.push_back(name); };
    };
    overlay.AddLayer("targets", 500, layer("targets"));
    overlay.AddLayer("tides", 300, layer("tides"));
    overlay.AddLayer("route", 400, layer("route"));
    overlay.AddLayer("tides", 300, layer("tides again"));  // replaced, not doubled
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&image);
        overlay.PaintLayers(painter);
    }
    EXPECT_EQ(painted, (std::vector<std::string>{"tides again", "route", "targets"}));

    std::vector<std::string> clicked;
    const auto pointer = [&clicked](std::string name, bool takes) {
        mainwindow::ChartOverlay::Pointer p;
        p.click = [&clicked, name, takes](int, int) {
            clicked.push_back(name);
            return takes;
        };
        p.move = [takes](int, int) { return takes; };
        return p;
    };
    overlay.AddPointer("first", pointer("first", false));
    overlay.AddPointer("second", pointer("second", true));
    overlay.AddPointer("third", pointer("third", true));
    EXPECT_TRUE(overlay.Click(10, 10));
    EXPECT_EQ(clicked, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(overlay.MouseMove(10, 10));

    // A part leaves with its layer and its pointer.
    overlay.Remove("second");
    overlay.Remove("third");
    overlay.Remove("tides");
    clicked.clear();
    painted.clear();
    EXPECT_FALSE(overlay.Click(10, 10));
    EXPECT_FALSE(overlay.MouseMove(10, 10));
    {
        QPainter painter(&image);
        overlay.PaintLayers(painter);
    }
    EXPECT_EQ(painted, (std::vector<std::string>{"route", "targets"}));

    // The overlay follows the chart area's size.
    area.show();
    area.resize(300, 150);
    EXPECT_EQ(overlay.size(), area.size());
}

// The main cycle's repaint: nothing while the layers would draw the picture
// on the screen again, a repaint as soon as one would draw another (a ship
// moved, a text changed), and again after a paint for another reason.
TEST(ChartOverlay, RepaintsOnlyWhenTheLayersWouldDrawAnotherPicture) {
    QWidget area;
    area.resize(200, 100);
    class CountingOverlay : public mainwindow::ChartOverlay {
    public:
        using ChartOverlay::ChartOverlay;
        int paints = 0;

    protected:
        void paintEvent(QPaintEvent* e) override {
            ++paints;
            ChartOverlay::paintEvent(e);
        }
    };
    CountingOverlay overlay(area);
    QPoint ship(20, 20);
    QString label = QStringLiteral("12.0kn");
    overlay.AddLayer("ship", 100, [&](QPainter& p) {
        p.fillRect(QRect(ship, QSize(5, 5)), Qt::red);
        p.drawText(QPoint(100, 50), label);
    });
    area.show();
    QApplication::processEvents();
    const auto cycle = [&overlay] {
        const bool asked = overlay.RepaintIfChanged();
        QApplication::processEvents();
        return asked;
    };
    // The first paint, when the window showed, is the picture on the screen.
    const int painted = overlay.paints;
    EXPECT_GT(painted, 0);
    EXPECT_FALSE(cycle());
    EXPECT_FALSE(cycle());
    EXPECT_EQ(overlay.paints, painted);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"the ship one pixel on", [&] { ship += QPoint(1, 0); }},
        {"another text", [&] { label = QStringLiteral("12.1kn"); }},
    };
    for (const Change& change : changes) {
        const int before = overlay.paints;
        change.apply();
        EXPECT_TRUE(cycle()) << change.what;
        EXPECT_GT(overlay.paints, before) << change.what;
        EXPECT_FALSE(cycle()) << change.what;
    }
    // A whole paint the cycle did not ask for (the chart below was painted)
    // shows the layers as they stand then, a change made just before it too:
    // the next cycle does not paint that picture again, but a later change.
    ship += QPoint(1, 0);
    overlay.update();
    QApplication::processEvents();
    int before = overlay.paints;
    EXPECT_FALSE(cycle());
    EXPECT_EQ(overlay.paints, before);
    ship += QPoint(0, 1);
    EXPECT_TRUE(cycle());
    EXPECT_GT(overlay.paints, before);
    // A paint of a part that shows another picture leaves the rest unknown:
    // the next cycle paints it all.
    label = QStringLiteral("12.2kn");
    overlay.update(QRect(0, 0, 10, 10));
    QApplication::processEvents();
    EXPECT_TRUE(cycle());
    EXPECT_FALSE(cycle());
}

// A paint for the chart below lays the layers' picture kept from the paint
// before while it holds, and paints the layers anew when one changed.
TEST(ChartOverlay, APaintTakesTheKeptPictureOnlyWhileTheLayersWouldDrawIt) {
    QWidget area;
    area.resize(120, 80);
    mainwindow::ChartOverlay overlay(area);
    QColor colour = Qt::red;
    int painted = 0;
    overlay.AddLayer("mark", 100, [&](QPainter& p) {
        ++painted;
        p.fillRect(QRect(10, 10, 20, 20), colour);
    });
    area.show();
    QApplication::processEvents();
    const auto shown = [&] {
        overlay.repaint();
        return overlay.grab().toImage().pixelColor(15, 15);
    };
    EXPECT_EQ(shown(), QColor(Qt::red));
    const int before = painted;
    EXPECT_EQ(shown(), QColor(Qt::red));
    // The repaint and the grab ran the layer on their fingerprints only.
    EXPECT_EQ(painted - before, 2);
    colour = Qt::blue;
    EXPECT_EQ(shown(), QColor(Qt::blue));
}

}  // namespace
