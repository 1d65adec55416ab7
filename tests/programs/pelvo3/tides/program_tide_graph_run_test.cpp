// The tide graph of the running program: the Tide button opens the tide
// window on the station nearest the chart's centre (of the installed
// harmonics file, as a start without PELVO_TIDE_FILE has it), and the height
// axis of its graph reads as a whole number at every tick, never cut to "…",
// at the window's first size and made larger, on a plain screen and on one
// scaled 1.5 times (where those pixels are two thirds as many of the
// program's own); the window is grabbed to PNG.

#include <QDir>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QPixmap>
#include <QRegularExpression>
#include <QToolButton>
#include <QtCharts/QValueAxis>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/running_program.h"
#include "platform/tide/harmonics.h"
#include "programs/pelvo3/tides/program_tides.h"
#include "tides/windows/tt_tide_graph.h"
#include "tides/windows/tt_total_tide_win.h"

using namespace pelvo3;
using runningprogram::Settle;
using runningprogram::Until;

namespace {

class TideGraphRun : public runningprogram::RunningProgramTest {};

// The texts the graph's scene shows (the axis labels among them).
std::vector<QString> SceneTexts(tides::TTTideGraph& graph) {
    std::vector<QString> texts;
    for (QGraphicsItem* item : graph.scene()->items()) {
        if (!item->isVisible()) continue;
        if (auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item)) texts.push_back(text->toPlainText());
        if (auto* text = qgraphicsitem_cast<QGraphicsSimpleTextItem*>(item)) texts.push_back(text->text());
    }
    return texts;
}

TEST_F(TideGraphRun, TheTideButtonsGraphReadsItsHeightsAtEverySize) {
    // The installed harmonics file, as a start without PELVO_TIDE_FILE
    // has it: the station nearest the demo chart is one of its US stations.
    const char* demoFile = std::getenv("PELVO_TIDE_FILE");
    const std::string kept = demoFile ? demoFile : "";
    ::unsetenv("PELVO_TIDE_FILE");
    if (tide::DefaultHarmonicsPath().empty()) {
        if (!kept.empty()) ::setenv("PELVO_TIDE_FILE", kept.c_str(), 1);
        GTEST_SKIP() << "no tide harmonics file installed (xtide-data)";
    }
    auto act = [&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        auto* button = p.window.findChild<QToolButton*>("btnTide");
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(Until([button] { return button->isEnabled(); }, 10));
        button->click();
        Settle();
        auto* window = p.window.Windows().Find<tides::TTotalTideWin>(mainwindow::windowname::kTotalTide);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(Until([window] { return window->isVisible(); }, 5));
        // The tide graph, not the stream graph on the page beside it.
        tides::TTTideGraph* graph = nullptr;
        for (tides::TTTideGraph* g : window->findChildren<tides::TTTideGraph*>())
            if (g->isVisible()) graph = g;
        ASSERT_NE(graph, nullptr);
        const std::string station = window->model().data.station.name;
        QDir().mkpath(PELVO3_PNG_DIR);
        const QRegularExpression number("^-?[0-9]+\\.[0-9]$");
        // As opened; hidden and shown again by the button; in the night
        // colours; after another page and back.
        const std::vector<std::pair<const char*, std::function<void()>>> rounds = {
            {"opened", [] {}},
            {"shown again",
             [&] {
                 button->click();
                 Settle();
                 button->click();
                 Settle();
             }},
            {"by night", [&] { window->ApplyColors(TideWindowColours(2)); }},
            {"back from HW / LW",
             [&] {
                 window->ShowPage(tides::TTPage::HWLW);
                 Settle();
                 window->ShowPage(tides::TTPage::GraphTide);
             }},
        };
        for (const auto& [name, step] : rounds) {
        step();
        // 640 x 324 and 1000 x 450 screen pixels, plain and scaled 1.5 times.
        for (const QSize size : {QSize(640, 324), QSize(1000, 450), QSize(427, 216), QSize(667, 300)}) {
            window->resize(size);
            // The chart lays its axis out again in its own time: on a loaded
            // machine 300 ms saw a tick without its label yet. Wait until
            // each tick has its number, or 5 s (the checks below then tell).
            runningprogram::Wait(300);
            for (int waited = 300; waited < 5000; waited += 50) {
                const auto* axis = qobject_cast<QValueAxis*>(graph->chart()->axes(Qt::Vertical).value(0));
                int labelled = 0;
                for (const QString& text : SceneTexts(*graph)) labelled += number.match(text).hasMatch();
                if (axis && labelled == axis->tickCount()) break;
                runningprogram::Wait(50);
            }
            // The window's picture first: it is laid out as it shows.
            EXPECT_TRUE(window->grab().save(
                QDir(PELVO3_PNG_DIR).filePath(QString("tide_graph_running_%1_%2.png").arg(size.width()).arg(QString(name).replace(' ', '_').replace('/', '_')))));
            int numbers = 0;
            std::string shown;
            for (const QString& text : SceneTexts(*graph)) {
                shown += "[" + text.toStdString() + "]";
                EXPECT_FALSE(text.contains(QChar(0x2026)) || text.contains("..."))
                    << station << " " << name << " at " << size.width() << "x" << size.height() << ": a label cut to \""
                    << text.toStdString() << "\"";
                numbers += number.match(text).hasMatch();
            }
            // Every tick has its height, and there are at least the two ends.
            const auto* heights = qobject_cast<QValueAxis*>(graph->chart()->axes(Qt::Vertical).value(0));
            ASSERT_NE(heights, nullptr);
            EXPECT_EQ(numbers, heights->tickCount()) << station << " " << name << " at " << size.width() << "x"
                                                     << size.height() << ": " << shown;
            EXPECT_GE(numbers, 2) << station << " " << name << " at " << size.width() << "x" << size.height() << ": "
                                  << shown;
        }
        }
    };
    RunningProgramTest::Run(act);
    if (!kept.empty()) ::setenv("PELVO_TIDE_FILE", kept.c_str(), 1);
}

}  // namespace
