// The scale on the running window over the demo chart: the lat/long grid
// and the scale bar drawn by the overlay, the displayed-scale panels beside
// the usage-band buttons with their hint and click, and the band buttons
// following the scale drawn. Grabbed to PNG.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QToolBar>
#include <gtest/gtest.h>

#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include <QMouseEvent>
#include "demo_chart_window.h"
#include "chart/view/colorref.h"
#include "display/map_config.h"
#include "mainwindow/window_colours.h"
#include "display/zoom_steps.h"
#include "overlay/overlay_colours.h"
#include "programs/pelvo3/program_scale_indicator.h"
#include "support/event_wait.h"
#include "support/picture_colours.h"

namespace {

using testsupport::ColourNear;

class ScaleRun : public DemoChartWindow {
protected:
    void SetUp() override {
        if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built";
        StartChart(1100, 800);
        StartInteraction();
        indicator = std::make_unique<ProgramScaleIndicator>(context);
        indicator->ConnectMainWindow(window);
    }
    void TearDown() override {
        if (indicator) indicator->Stop();
        DemoChartWindow::TearDown();
    }
    // The chart drawn at that scale, the cycles' refresh after it done.
    void DrawAt(double scale) {
        context.mainView->SetScale(scale);
        ASSERT_TRUE(testsupport::WaitForChartIdle(*context.mainView));
        display->OnMainViewRedrawn();
        indicator->Update(false);
    }
    QImage Chart() {
        overlay->MainTick();
        return window.ChartArea().grab().toImage();
    }
    // Pixels of that colour along a column or row of the chart.
    static int InColumn(const QImage& image, int x, int y0, int y1, QColor colour) {
        int n = 0;
        for (int y = y0; y <= y1; ++y) n += ColourNear(image, QPoint(x, y), 0, colour);
        return n;
    }
    std::unique_ptr<ProgramScaleIndicator> indicator;
};

// The scale bar stands at the lower left whatever the grid setting; the
// grid's lines and labels come with the display setting "lat/long grid".
TEST_F(ScaleRun, TheGridFollowsItsSettingAndTheScaleBarIsAlwaysThere) {
    ASSERT_NO_FATAL_FAILURE(DrawAt(20000));
    const overlay::OverlayColours colours(0);
    const QColor grid = colours.Of(overlay::Token::CHGRD), bar = colours.Of(overlay::Token::SCLBR);
    const int h = window.ChartArea().height(), w = window.ChartArea().width();
    const double pxPerMm = context.mainView->PixelsPerMetre() / 1000.0;
    const int barX = static_cast<int>(pxPerMm * 2.4) + 1;
    display->Configs().Current().SetBool(display::cfg::kGridLines, false);
    const QImage plain = Chart();
    EXPECT_GT(InColumn(plain, barX, h / 2, h - 1, bar), 20) << "the scale bar's segments";
    // The grid's frame runs round the whole chart area.
    EXPECT_EQ(InColumn(plain, w / 2, 0, 3, grid), 0);

    // The standard display (a fresh program starts on the base display).
    auto* standard = window.findChild<QAbstractButton*>("rbStd");
    ASSERT_NE(standard, nullptr);
    standard->setChecked(true);
    display->Configs().Current().SetBool(display::cfg::kGridLines, true);
    const QImage gridded = Chart();
    EXPECT_TRUE(gridded.save(PELVO3_PNG_DIR "/grid_and_scale_bar.png"));
    EXPECT_GT(InColumn(gridded, w / 2, 0, 3, grid), 0) << "the frame";
    int parallels = 0;
    for (int y = 4; y < h - 4; ++y)
        if (ColourNear(gridded, QPoint(w / 3, y), 0, grid) && ColourNear(gridded, QPoint(2 * w / 3, y), 0, grid)) ++parallels;
    EXPECT_GE(parallels, 1) << "a labelled parallel across the chart";
    EXPECT_GT(InColumn(gridded, barX, h / 2, h - 1, bar), 20);
    // Over the base display the grid goes, the bar stays.
    auto* base = window.findChild<QAbstractButton*>("rbBase");
    ASSERT_NE(base, nullptr);
    base->setChecked(true);
    const QImage overBase = Chart();
    EXPECT_EQ(InColumn(overBase, w / 2, 0, 3, grid), 0);
    EXPECT_GT(InColumn(overBase, barX, h / 2, h - 1, bar), 20);
    EXPECT_EQ(overlay->Failures().Total(), 0u);
}

// The panels beside the band buttons show the scale drawn; over the panel
// the hint offers the compilation scale, and a click sets it.
TEST_F(ScaleRun, TheScalePanelShowsTheScaleAndSetsTheCompilationScale) {
    auto* panel = window.findChild<QLabel*>("ZoomPanel");
    auto* panel2 = window.findChild<QLabel*>("ZoomPanel2");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel2, nullptr);
    const GeoPoint centre = context.mainView->Centre();
    const uint32_t compilation = context.mainView->GetBestScaleAt(&centre, 0);
    ASSERT_GT(compilation, 0u) << "the demo chart lies under the centre";
    const uint32_t zoomedIn = compilation / 4;
    ASSERT_NO_FATAL_FAILURE(DrawAt(zoomedIn));
    EXPECT_EQ(panel->text().toStdString(), "1:" + std::to_string(static_cast<uint32_t>(context.mainView->Scale())));
    EXPECT_EQ(panel2->text(), panel->text());
    EXPECT_EQ(indicator->Shown().colours, overlay::ScaleColours::Overscale) << "zoomed in past the chart's scale";
    EXPECT_TRUE(window.findChild<QToolBar*>("ToolBar1")->grab().save(PELVO3_PNG_DIR "/scale_indicator.png"));
    EXPECT_TRUE(panel->isVisible()) << "in reach on the tool bar";
    {
        const mainwindow::WindowColours colours = mainwindow::MakeWindowColours(0);
        const QImage shown = panel->grab().toImage();
        EXPECT_EQ(shown.pixelColor(4, shown.height() / 2), chart::view::ColorRefColour(colours.ui[4].background))
            << "the overscale colours";
    }

    indicator->PanelMouseMove();
    ASSERT_TRUE(indicator->Highlighted());
    EXPECT_NE(panel->toolTip().indexOf("Click to set to compilation scale 1:" + QString::number(compilation)), -1)
        << panel->toolTip().toStdString();
    EXPECT_TRUE(panel->toolTip().startsWith("Overscale x"));
    EXPECT_EQ(panel->text().toStdString(), "1:" + std::to_string(compilation));
    EXPECT_TRUE(window.findChild<QToolBar*>("ToolBar1")->grab().save(PELVO3_PNG_DIR "/scale_indicator_highlight.png"));
    indicator->PanelClick();
    ASSERT_TRUE(testsupport::WaitForChartIdle(*context.mainView));
    EXPECT_NEAR(context.mainView->Scale(), compilation, compilation * 0.01);
    // The mouse back on the chart: the plain state again.
    QMouseEvent move(QEvent::MouseMove, QPointF(300, 300), window.ChartArea().mapToGlobal(QPointF(300, 300)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window.ChartArea(), &move);
    EXPECT_FALSE(indicator->Highlighted());
}

// Zoomed far in over the chart, a band with a chart is lit, never "Global".
TEST_F(ScaleRun, TheBandButtonsFollowTheScaleDrawn) {
    const auto lit = [this] {
        for (const display::UsageBandButton& b : display::kUsageBandButtons)
            if (auto* button = window.findChild<QAbstractButton*>(b.button); button && button->isChecked())
                return std::string(b.button);
        return std::string();
    };
    ASSERT_NO_FATAL_FAILURE(DrawAt(1400));
    EXPECT_NE(lit(), "Wbtn");
    EXPECT_NE(display->Zoom().CurrentBand, 0);
    ASSERT_NO_FATAL_FAILURE(DrawAt(20000000));
    EXPECT_EQ(lit(), "Wbtn");
}

}  // namespace
