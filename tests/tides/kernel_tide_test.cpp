// The chart-kernel tide window on the demo gauge: a tide station and a
// stream station of a chart, through the kernel's calculators over the
// generated harmonics file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <cstdlib>

#include "platform/chartkernel/chart_fixture.h"
#include "platform/chartkernel/chart_kernel.h"
#include "support/temp_dir.h"
#include "tides/tide_test_support.h"
#include "tides/windows/tt_kernel_tide_win.h"

namespace tides {
namespace {

namespace ck = chartkernel;
using testing::At;

class KernelTideWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The kernel's calculators read the harmonics file the variable names.
        setenv("PELVO_TIDE_FILE", PELVO_DEMO_TIDE_FILE, 1);
        ck::SetChartArea(dir_.path().string());
        ck::ComPtr<ck::IInstalledDatabases> installed;
        ASSERT_EQ(ck::CreateInstance(ck::CLSID_InstalledDatabases, &installed), ck::S_OK);
        ASSERT_EQ(installed->Create("T"), ck::S_OK);
        ASSERT_EQ(ck::CreateInstance(ck::CLSID_GeoDatabase, &db_), ck::S_OK);
        ASSERT_EQ(db_->Open("T"), ck::S_OK);
        ck::ComPtr<ck::IGeoDatabaseImport> import;
        ASSERT_EQ(db_.As(&import), ck::S_OK);
        ck::CellData cell = ck::testing::HarbourCell("NO5DEMO1");
        const uint16_t zone = static_cast<uint16_t>(ck::kTimeZoneAttribute);
        ck::Feature gauge = ck::testing::PointAt(ck::kTideStationClass, "T_HMON", 58.913466, 10.732962);
        gauge.attributes = {ck::testing::TextAttr(ck::attr::OBJNAM, "Viker"), ck::testing::RealAttr(zone, -1.0)};
        cell.features.push_back(gauge);
        ck::Feature stream = ck::testing::PointAt(53360, "TS_PRH", 58.905, 10.70);
        stream.attributes = {ck::testing::TextAttr(ck::attr::OBJNAM, "Sundet"), ck::testing::RealAttr(zone, -1.0)};
        cell.features.push_back(stream);
        ck::Feature noZone = ck::testing::PointAt(ck::kTideStationClass, "T_HMON", 58.92, 10.74);
        noZone.attributes = {ck::testing::TextAttr(ck::attr::OBJNAM, "No zone")};
        cell.features.push_back(noZone);
        ASSERT_EQ(import->ImportCellData(cell, nullptr), ck::S_OK);
        ASSERT_EQ(ck::CreateInstance(ck::CLSID_CMCLTides2, &heights_), ck::S_OK);
        ASSERT_EQ(ck::CreateInstance(ck::CLSID_CMCLTides2, &streams_), ck::S_OK);
    }
    void TearDown() override {
        ck::SetChartArea("");
        unsetenv("PELVO_TIDE_FILE");
    }
    ck::ComPtr<ck::IGeoObject> Object(const std::string& name) {
        ck::ComPtr<ck::IGeoDataSetIterator> it;
        EXPECT_EQ(db_->GetDataSetIterator(it.Put()), ck::S_OK);
        ck::ComPtr<ck::IGeoDataSet> ds;
        uint32_t n = 0;
        while (it->Next(1, ds.Put(), &n) == ck::S_OK) {
            ck::ComPtr<ck::IGeoObjectIterator> objects;
            ds->GetObjects(objects.Put());
            ck::ComPtr<ck::IGeoObject> o;
            while (objects->Next(1, o.Put(), &n) == ck::S_OK) {
                ck::ComPtr<ck::IGeoAttribute> a;
                std::string text;
                if (o->GetAttribute(ck::attr::OBJNAM, a.Put()) == ck::S_OK && a && a->GetText(&text) == ck::S_OK &&
                    text == name)
                    return o;
            }
        }
        return {};
    }
    void Grab(QWidget* w, const char* name) {
        QPixmap picture = w->grab();
        EXPECT_FALSE(picture.isNull());
        if (const char* dir = std::getenv("PELVO_GRAB_DIR")) {
            EXPECT_TRUE(picture.save(QDir(dir).filePath(QString(name) + ".png")));
        }
    }

    testsupport::TempDir dir_;
    ck::ComPtr<ck::IGeoDatabase> db_;
    ck::ComPtr<ck::ICMCLTidalHLW> heights_;
    ck::ComPtr<ck::ICMCLStreamCalculator> streams_;
};

TEST_F(KernelTideWindow, DemoGaugeAndStream) {
    double now = At(2026, 3, 5, 23, 30);
    int productShown = 0;
    TTKernelWindowHooks hooks;
    hooks.viewNow = [&now] { return now; };
    hooks.tidesProduct = [&productShown](bool on) { productShown += on ? 1 : -1; };
    int activity = 0;
    hooks.operatorActivity = [&activity] { ++activity; };
    TTideWin window(heights_.Get(), streams_.Get(), hooks);
    ck::ComPtr<ck::IGeoObject> viker = Object("Viker");
    ASSERT_TRUE(viker);
    ASSERT_TRUE(window.ShowTideInfo(viker.Get()));
    EXPECT_EQ(productShown, 1);
    TTKernelTideModel& m = window.model();
    EXPECT_TRUE(m.IsTide());
    EXPECT_EQ(window.windowTitle(), " Viker  (GMT)");
    EXPECT_EQ(m.curTime, "23:30");
    EXPECT_NE(m.curTide, "---");
    EXPECT_NE(m.maxTide, "---");  // the next one, found on the next day when need be
    EXPECT_NE(m.minTide, "---");
    Grab(&window, "kernel_tide");
    // Local time of a station one hour ahead: the next day, 00:30.
    m.SetGmt(false, now);
    EXPECT_EQ(m.shownDay, 6);
    EXPECT_EQ(m.curTime, "00:30");
    m.SetGmt(true, now);
    EXPECT_EQ(m.shownDay, 5);
    // A read-out at the mouse, then the next second's present again.
    m.ReadOut(6.0);
    EXPECT_FALSE(m.showingCurrent);
    EXPECT_EQ(m.curTime, "06:00");
    window.UpdateDiagram();
    EXPECT_TRUE(m.showingCurrent);
    // The mouse over the diagram: the operator is there, and the values
    // under it are read off.
    {
        auto* diagram = window.findChild<QWidget*>("m_axTide");
        ASSERT_NE(diagram, nullptr);
        diagram->grab();  // painted, so it knows where its plot is
        const QPointF middle(diagram->width() / 2.0, diagram->height() / 2.0);
        QMouseEvent move(QEvent::MouseMove, middle, diagram->mapToGlobal(middle), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(diagram, &move);
        EXPECT_EQ(activity, 1);
        EXPECT_FALSE(m.showingCurrent);
        window.UpdateDiagram();
    }
    // Leaving the diagram brings the present back at once.
    m.ReadOut(6.0);
    m.ShowValueAtCursor();
    EXPECT_TRUE(m.showingCurrent);
    EXPECT_EQ(m.curTime, "23:30");

    ck::ComPtr<ck::IGeoObject> sundet = Object("Sundet");
    ASSERT_TRUE(sundet);
    ASSERT_TRUE(window.ShowTideInfo(sundet.Get()));
    EXPECT_FALSE(m.IsTide());
    EXPECT_TRUE(m.floodEbb == "Flood" || m.floodEbb == "Ebb") << m.floodEbb;
    EXPECT_NE(m.speed, "---");
    Grab(&window, "kernel_stream");
    // The flood/ebb button down: the ebb runs below the zero line.
    auto anyBelowZero = [&m] {
        for (const TTKernelCurvePoint& p : m.DayCurve())
            if (p.value < 0) return true;
        return false;
    };
    EXPECT_FALSE(anyBelowZero());
    auto* floodEbb = window.findChild<QPushButton*>("m_btnFloodEbb");
    ASSERT_NE(floodEbb, nullptr);
    floodEbb->click();
    EXPECT_TRUE(m.signedStream);
    EXPECT_TRUE(anyBelowZero());
    Grab(&window, "kernel_stream_signed");
    floodEbb->click();
    // An object without a time zone is not shown.
    ck::ComPtr<ck::IGeoObject> noZone = Object("No zone");
    ASSERT_TRUE(noZone);
    EXPECT_FALSE(window.ShowTideInfo(noZone.Get()));
    window.hide();
    EXPECT_EQ(productShown, 0);
}

TEST_F(KernelTideWindow, NoLaterHighOrLowWaterShowsNone) {
    // Beyond the years the harmonics file covers nothing can be computed:
    // every panel shows "---", never an earlier or undefined record.
    TTKernelTideModel m(heights_.Get(), streams_.Get());
    ck::ComPtr<ck::IGeoObject> viker = Object("Viker");
    ASSERT_TRUE(m.Show(viker.Get(), At(2026, 3, 5, 12), false));
    m.SetShownDate(2059, 12, 31, At(2059, 12, 31, 23, 59));
    EXPECT_EQ(m.maxTide, "---");
    EXPECT_EQ(m.minTide, "---");
}

}  // namespace
}  // namespace tides
