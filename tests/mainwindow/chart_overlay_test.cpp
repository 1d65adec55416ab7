// The chart overlay's layer table and pointer round.
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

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

}  // namespace
