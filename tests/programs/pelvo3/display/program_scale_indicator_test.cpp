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
#include "programs/pelvo3/demo_chart_window.h"
#include "chart/view/colorref.h"
#include "display/map_config.h"
#include "mainwindow/window_colours.h"
#include "display/zoom_steps.h"
#include "overlay/overlay_colours.h"
#include "platform/chartkernel/render/display_items.h"
#include "platform/chartkernel/s57_cell_reader.h"
#include "programs/pelvo3/display/program_scale_indicator.h"
#include "support/event_wait.h"
#include "support/picture_colours.h"
#include "support/real_enc.h"

namespace {

using testsupport::ColourNear;

class ScaleRun : public DemoChartWindow {
protected:
    void SetUp() override {
        if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built";
        Start(BundledDemoEncRoot());
    }
    void Start(const std::filesystem::path& encRoot) {
        StartChart(1100, 800, encRoot);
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

// A click on the panel takes the view to the compilation scale it offers,
// from a scale drawn closer in and from the smallest scale, 1:20M.
TEST_F(ScaleRun, AClickOnTheScalePanelSetsTheScaleItOffers) {
    auto* panel = window.findChild<QLabel*>("ZoomPanel");
    ASSERT_NE(panel, nullptr);
    const GeoPoint centre = context.mainView->Centre();
    const uint32_t compilation = context.mainView->GetBestScaleAt(&centre, 0);
    ASSERT_GT(compilation, 0u);
    for (const double from : {compilation / 3.0, 20000000.0}) {
        ASSERT_NO_FATAL_FAILURE(DrawAt(from));
        const std::string shown = panel->text().toStdString();
        indicator->PanelMouseMove();
        const QString hint = panel->toolTip();
        indicator->PanelClick();
        ASSERT_TRUE(testsupport::WaitForChartIdle(*context.mainView));
        EXPECT_NEAR(context.mainView->Scale(), compilation, compilation * 0.01)
            << "from " << shown << ", hint " << hint.toStdString() << ", drawn compilation "
            << context.mainView->GetCompilationScaleAt(nullptr);
        QMouseEvent move(QEvent::MouseMove, QPointF(300, 300), window.ChartArea().mapToGlobal(QPointF(300, 300)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&window.ChartArea(), &move);
    }
}

// The real harbour cell US5MD1MC alone in the chart.
class SingleCellScaleRun : public ScaleRun {
protected:
    void SetUp() override {
        if (testsupport::RealEncCell("US5MD1MC").empty()) GTEST_SKIP() << testsupport::RealEncMissing("US5MD1MC");
        Start(testsupport::RealEncFolder() / "US5MD1MC" / "ENC_ROOT");
        // The view over the middle of the cell.
        chartkernel::CellData cell;
        ASSERT_EQ(chartkernel::ReadS57Cell(testsupport::RealEncCell("US5MD1MC").string(), &cell, nullptr),
                  chartkernel::S_OK);
        const GeoRect& c = cell.info.cover;
        ASSERT_TRUE(context.mainView->SetCentre(
            {static_cast<int32_t>((static_cast<int64_t>(c.west) + c.east) / 2),
             static_cast<int32_t>((static_cast<int64_t>(c.south) + c.north) / 2)}));
        ASSERT_TRUE(testsupport::WaitForChartIdle(*context.mainView));
    }
};

// A single cell shown beyond its compilation scale: the screen shows one
// scale, so the chart carries no overscale pattern (that marks where a less
// detailed cell fills in beside a better one); the scale panels give the
// overscale indication, with the factor in their hint. At the cell's own
// scale they show the compilation colours.
TEST_F(SingleCellScaleRun, BeyondItsScaleTheScalePanelsIndicateOverscaleAndNoPatternIsDrawn) {
    auto* panel = window.findChild<QLabel*>("ZoomPanel");
    ASSERT_NE(panel, nullptr);
    chart::view::MapView& view = *context.mainView;
    const GeoPoint centre = view.Centre();
    const uint32_t compilation = view.GetBestScaleAt(&centre, 0);
    ASSERT_GT(compilation, 0u) << "the cell lies under the centre";
    const mainwindow::WindowColours colours = mainwindow::MakeWindowColours(0);
    const QColor overscaleBack = chart::view::ColorRefColour(colours.ui[4].background);
    const QColor compilationBack = chart::view::ColorRefColour(colours.indication[3].background);
    const QColor pattern = chartkernel::ChartColour(chartkernel::ColourScheme::DayBright, chartkernel::Colour::CHGRF);
    // Pixels of the pattern's colour along rows across the chart: the
    // pattern's vertical lines would put one every few pixels in each.
    const auto patternPixels = [&](const QImage& image) {
        int n = 0;
        for (int y = image.height() / 4; y < image.height() * 3 / 4; y += image.height() / 8)
            for (int x = 0; x < image.width(); ++x) n += ColourNear(image, QPoint(x, y), 0, pattern);
        return n;
    };

    for (const uint32_t scale : {compilation / 4, compilation / 2 + compilation / 4}) {
        ASSERT_NO_FATAL_FAILURE(DrawAt(scale));
        EXPECT_EQ(view.GetScaleStateOnScreen(), 1) << scale;
        EXPECT_EQ(indicator->Shown().colours, overlay::ScaleColours::Overscale) << scale;
        const QImage shown = panel->grab().toImage();
        EXPECT_EQ(shown.pixelColor(4, shown.height() / 2), overscaleBack) << scale;
        const QImage chartImage = Chart();
        EXPECT_TRUE(chartImage.save(QString(PELVO3_PNG_DIR "/single_cell_overscale_%1.png").arg(scale)));
        EXPECT_LT(patternPixels(chartImage), chartImage.width() / 10) << "no overscale pattern at 1:" << scale;
    }
    EXPECT_TRUE(window.findChild<QToolBar*>("ToolBar1")->grab().save(PELVO3_PNG_DIR "/single_cell_scale_panel.png"));
    indicator->PanelMouseMove();
    EXPECT_TRUE(panel->toolTip().startsWith("Overscale x1.3 at centre. Click to set to compilation scale 1:" +
                                            QString::number(compilation)))
        << panel->toolTip().toStdString();

    QMouseEvent move(QEvent::MouseMove, QPointF(300, 300), window.ChartArea().mapToGlobal(QPointF(300, 300)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window.ChartArea(), &move);
    ASSERT_NO_FATAL_FAILURE(DrawAt(compilation));
    EXPECT_EQ(view.GetScaleStateOnScreen(), 0);
    EXPECT_EQ(indicator->Shown().colours, overlay::ScaleColours::Compilation);
    const QImage atScale = panel->grab().toImage();
    EXPECT_EQ(atScale.pixelColor(4, atScale.height() / 2), compilationBack);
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
