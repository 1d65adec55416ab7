// The tide window over the demo harmonics server, grabbed to PNG.

#include <gtest/gtest.h>

#include "tides/tide_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QDir>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/win/ole_date.h"
#include "tides/tt_manager.h"
#include "tides/windows/tt_tide_graph.h"
#include "tides/windows/tt_tide_pages.h"
#include "tides/windows/tt_total_tide_win.h"

namespace tides {
namespace {

using testing::At;

class TideWindow : public ::testing::Test {
protected:
    TideWindow() : manager_(testing::DemoServer) {}
    void SetUp() override {
        manager_.Start(nullptr);
        ASSERT_TRUE(manager_.available()) << manager_.lastError();
        manager_.SetTimeBase(TTTimeBase::kUtc);
        window_ = std::make_unique<TTotalTideWin>(manager_, [this] { return now_; });
        window_->InitGraphs();
    }
    // Writes the grab into the folder PELVO_GRAB_DIR names, when set.
    void Grab(QWidget* w, const char* name) {
        QPixmap picture = w->grab();
        EXPECT_FALSE(picture.isNull());
        if (const char* dir = std::getenv("PELVO_GRAB_DIR")) {
            EXPECT_TRUE(picture.save(QDir(dir).filePath(QString(name) + ".png")));
        }
    }
    TTManager manager_;
    TDateTime now_ = At(2026, 3, 5, 12, 30);
    std::unique_ptr<TTotalTideWin> window_;
};

TEST_F(TideWindow, TideStationGraphPagesAndSafeWindows) {
    ASSERT_TRUE(window_->SelectStation("0")) << window_->LastErrorText();
    window_->show();
    EXPECT_EQ(window_->windowTitle(), "TotalTide tides at Viker (UTC)");
    EXPECT_EQ(window_->CurrentPage(), TTPage::GraphTide);
    TTTideWindowModel& m = window_->model();
    // Hidden, the period began on the last whole hour at least an hour ago.
    EXPECT_NEAR(m.periodStart, At(2026, 3, 5, 11), 1e-9);
    EXPECT_FALSE(manager_.astro().events().empty());
    window_->SetMinSafeTide(1.2);
    Grab(window_.get(), "tide_graph");
    EXPECT_GT(m.data.GetSafeIntervalCount(), 0u);
    for (TTPage page : {TTPage::Values, TTPage::HWLW, TTPage::Levels, TTPage::Safe}) {
        window_->ShowPage(page);
        EXPECT_EQ(window_->CurrentPage(), page);
    }
    Grab(window_.get(), "tide_safe");
    window_->ShowPage(TTPage::HWLW);
    Grab(window_.get(), "tide_hwlw");
    window_->ShowPage(TTPage::Values);
    Grab(window_.get(), "tide_values");
    // The next day, keeping the time of day of the period.
    window_->ChangeDate(At(2026, 3, 6, 0));
    EXPECT_EQ(std::floor(m.periodStart), At(2026, 3, 6, 0));
}

TEST_F(TideWindow, TypedMinimumSafeTideIsReadAsTheMarinerWritesIt) {
    ASSERT_TRUE(window_->SelectStation("0"));
    window_->show();
    const auto boxes = window_->findChildren<QCheckBox*>();
    auto tick = std::find_if(boxes.begin(), boxes.end(), [](QCheckBox* b) { return b->text() == "min.safe tide"; });
    ASSERT_NE(tick, boxes.end());
    (*tick)->setChecked(true);
    QDoubleSpinBox* spin = nullptr;
    for (QDoubleSpinBox* s : window_->findChildren<QDoubleSpinBox*>())
        if (s->isVisible()) spin = s;
    ASSERT_NE(spin, nullptr);
    for (const auto& [typed, metres] : {std::pair{"12.36", 12.3}, {"5,5 m", 5.5}, {"25", 20.0}, {"abc", 20.0}}) {
        spin->findChild<QLineEdit*>()->setText(typed);
        spin->interpretText();
        EXPECT_NEAR(window_->model().minSafeTide, metres, 1e-9) << typed;
    }
}

TEST_F(TideWindow, StreamStationAndBadSelections) {
    ASSERT_TRUE(window_->SelectStation("4"));
    window_->show();
    EXPECT_EQ(window_->CurrentPage(), TTPage::GraphStream);
    EXPECT_EQ(window_->windowTitle(), "TotalTide tidal stream at Sundet (UTC)");
    Grab(window_.get(), "stream_graph");
    window_->ShowPage(TTPage::HWLW);
    Grab(window_.get(), "stream_hwlw");
    EXPECT_FALSE(window_->SelectStation("99"));
    EXPECT_EQ(window_->LastErrorText().rfind("Could not select station, reason: ", 0), 0u);
    EXPECT_EQ(window_->model().data.stationNumber, "4");  // the previous station stays
    EXPECT_FALSE(window_->SelectStation(""));
    EXPECT_EQ(window_->LastErrorText().rfind("Could not update station data, reason: ", 0), 0u);
    // Still usable afterwards.
    EXPECT_TRUE(window_->SelectStation("0"));
    window_->SearchStation("kirke");
    EXPECT_EQ(window_->model().data.station.name, "Kirkeholmen");
}

TEST(TidePictures, HWLWBlocksFitTheirPage) {
    TTManager manager(testing::DemoServer);
    manager.Start(nullptr);
    manager.SetTimeBase(TTTimeBase::kUtc);
    TTTideWindowModel model(manager, [] { return At(2026, 3, 5, 12); });
    ASSERT_TRUE(model.SelectStation("0", false));
    // Three blocks of 140 across 430 pixels: 3 columns, 3 lines for 7 days.
    QPixmap p = DrawHWLWPicture(model, 430, 2000);
    EXPECT_EQ(p.width(), 3 * 140 + 3);
    EXPECT_EQ(p.height(), 3 * 126 + 3);
    QPixmap v = DrawValuesPicture(model, 500, 300);
    EXPECT_EQ(v.height(), ((300 - 3 - 16) / 21) * 21 + 3);  // a week does not fit: room for the scroll bar
}

}  // namespace
}  // namespace tides

namespace tides {
namespace {

TEST_F(TideWindow, ResizingDropsAndRestoresItsParts) {
    ASSERT_TRUE(window_->SelectStation("0"));
    window_->show();
    const auto boxes = window_->findChildren<QCheckBox*>();
    // The graph page's box (the safe page has its own).
    auto tick = std::find_if(boxes.begin(), boxes.end(),
                             [](QCheckBox* b) { return b->text() == "min.safe tide" && b->isVisible(); });
    ASSERT_NE(tick, boxes.end());
    (*tick)->setChecked(true);
    auto spinShown = [this] {
        for (QDoubleSpinBox* s : window_->findChildren<QDoubleSpinBox*>())
            if (s->isVisible()) return true;
        return false;
    };
    ASSERT_TRUE(spinShown());
    window_->resize(600, 324);  // too narrow for the min.safe controls
    QApplication::processEvents();
    EXPECT_FALSE((*tick)->isVisible());
    EXPECT_FALSE(spinShown());
    window_->resize(360, 170);  // no controls column, no graph
    QApplication::processEvents();
    EXPECT_FALSE(window_->findChild<TTTideGraph*>()->isVisible());
    for (QGroupBox* w : window_->findChildren<QGroupBox*>()) EXPECT_FALSE(w->isVisible()) << w->title().toStdString();
    Grab(window_.get(), "tide_small");
    window_->resize(640, 324);  // widened again: the ticked box brings its edit back
    QApplication::processEvents();
    EXPECT_TRUE((*tick)->isVisible());
    EXPECT_TRUE(spinShown());
}

TEST(TideWindowLinks, AClickLeavesTheMarkWhileTheWaypointPanelShowsThisStation) {
    TTManager manager(testing::DemoServer);
    manager.Start(nullptr);
    ASSERT_TRUE(manager.available());
    bool panelShown = true;
    int panelUpdates = 0;
    TTWindowHooks hooks;
    hooks.wpTideWindowPanelVisible = [&] { return panelShown; };
    hooks.updateWpTideWindow = [&] { ++panelUpdates; };
    hooks.referenceWaypoint = [] { return -1; };  // no route in use
    TTotalTideWin window(manager, [] { return At(2026, 3, 5, 12, 30); }, hooks);
    window.InitGraphs();
    ASSERT_TRUE(window.SelectStation("0"));
    window.show();
    window.SetMinSafeTide(1.2);
    window.ShowPage(TTPage::Safe);
    TTTideWindowModel& m = window.model();
    ASSERT_GT(m.data.GetSafeIntervalCount(), 0u);

    // Selected without a route: no waypoint, the panel is told.
    auto* table = window.findChild<QTableWidget*>();
    ASSERT_NE(table, nullptr);
    table->selectRow(0);
    QPushButton* select = nullptr;
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == "Select tide window") select = b;
    ASSERT_NE(select, nullptr);
    select->click();
    EXPECT_TRUE(m.data.selectedInterval.selected);
    EXPECT_EQ(m.data.selectedInterval.waypointIndex, -1);
    EXPECT_EQ(panelUpdates, 1);

    EXPECT_TRUE(m.MarkLocked(true));
    EXPECT_FALSE(m.MarkLocked(false));
    window.ShowPage(TTPage::GraphTide);
    auto* graph = window.findChild<TTTideGraph*>();
    ASSERT_NE(graph, nullptr);
    m.hoverTime = m.periodStart + 0.25;
    m.hoverValue = 1.0;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), QPointF(50, 50), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(graph->viewport(), &press);
    EXPECT_EQ(m.markTime, 0) << "the mark stays while the panel shows this station's window";
    panelShown = false;
    QApplication::sendEvent(graph->viewport(), &press);
    EXPECT_NE(m.markTime, 0);

    // The ETA marker repaints only on a change.
    window.SetEtaMarker(m.periodStart + 0.3);
    EXPECT_EQ(m.etaMarker, m.periodStart + 0.3);
    window.ResetTideWindow();
    EXPECT_FALSE(m.data.selectedInterval.selected);
    EXPECT_EQ(panelUpdates, 2);
}

}  // namespace
}  // namespace tides
