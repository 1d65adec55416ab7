// The inspector window on the demo AIO database: its pages grabbed to
// pictures, the TIF picture view with zoom and shading, a picture that is
// no TIF, the display filter boxes and their rules.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTableWidget>
#include <QDir>
#include <fstream>

#include "aio/ui/aio_notice_window_layout.h"
#include "aio/ui/aio_notice_window.h"
#include "tests/aio/aio_fixture.h"

namespace aiotest {
namespace {

class Chart : public razava::AioInspectorChart {
public:
    bool HasMainView() const override { return true; }
    void SelectAioFeature(const sdk::gdb::ObjectID& id) override { selected = id; }
    void ClearAioFeatureSelection() override { selected = sdk::gdb::kNoObject; }
    bool ColourScheme(int32_t* s) const override {
        *s = scheme;
        return true;
    }
    sdk::gdb::ObjectID selected = sdk::gdb::kNoObject;
    int32_t scheme = 0;
};

void Save(QWidget& w, const char* name) {
    QDir().mkpath(QStringLiteral(PELVO_AIO_OUTPUT_DIR));
    w.grab().save(QStringLiteral(PELVO_AIO_OUTPUT_DIR "/%1.png").arg(name));
}

razava::FeatureList Notices() {
    razava::FeatureList out;
    auto ws = OpenWorkspace();
    for (uint32_t id : {11u, 12u, 13u, 21u}) {
        sdk::SDKRefPtr<sdk::gdb::IFeature> f;
        if (!ws.IsNull() && ws->GetFeatureByID(id, 0, f.GetAddressOf()) == 0) out.push_back(f);
    }
    return out;
}

TEST(AioInspectorWindow, PagesPictureAndStatus) {
    SdkSetup sdk;
    Chart chart;
    std::array<bool, 7> filter{};
    razava::AioInspectorHooks hooks;
    hooks.setDisplayFilter = [&](const std::array<bool, 7>& f) { filter = f; };
    razava::AioInspectorWindow window(&chart, hooks);
    window.show();
    window.ShowFeatures(GeoPoint{1, 2}, Notices(), sdk::gdb::ObjectID{11, 0});
    EXPECT_TRUE(window.DetailsShown());
    EXPECT_EQ(chart.selected, (sdk::gdb::ObjectID{11, 0}));
    Save(window, "inspector_attributes");
    window.SelectTab(1);
    Save(window, "inspector_text");
    window.SelectTab(2);
    Save(window, "inspector_picture");
    const QImage picture = window.PictureView().Picture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(96, 60));
    EXPECT_EQ(qRed(picture.pixel(10, 5)), 220);  // the red band at the top
    // Night shading darkens what the view shows.
    chart.scheme = 4;
    window.OnTimer();
    EXPECT_LT(qRed(window.PictureView().Shown().pixel(10, 5)), 60);

    window.ClickStatus(true);
    EXPECT_TRUE(window.StatusShown());
    EXPECT_TRUE(window.StatusText().contains(QStringLiteral("GB800001 (Edition: 1, Update: 3")));
    Save(window, "inspector_status");

    // The boxes: unchecking Areas takes Area fill along; the last category stays.
    window.ClickBox(razava::AioDisplayOptions::Areas);  // as the widget toggled it: still on
    razava::AioDisplayOptions o;
    o.checked[o.Areas] = false;
    o.Clicked(o.Areas);
    EXPECT_FALSE(o.checked[o.Fill]);
    EXPECT_FALSE(o.fillEnabled);
    o.checked[o.Texts] = false;
    o.Clicked(o.Texts);
    EXPECT_TRUE(o.checked[o.Texts]);
    for (auto box : {o.T, o.P, o.EP}) {
        o.checked[box] = false;
        o.Clicked(box);
    }
    o.checked[o.NI] = false;
    o.Clicked(o.NI);
    EXPECT_TRUE(o.checked[o.NI]);
    EXPECT_EQ(filter, (std::array<bool, 7>{true, true, true, true, true, true, true}));

    window.hide();
    EXPECT_EQ(chart.selected, sdk::gdb::kNoObject);
}

TEST(AioInspectorWindow, APictureThatIsNoTifShowsWhy) {
    testsupport::TempDir dir;
    const auto file = dir.write("fake.tif", "this is no picture");
    razava::AioPictureView view;
    EXPECT_FALSE(view.LoadFile(file.u16string()));
    EXPECT_EQ(view.Error(), QStringLiteral("not a TIF picture"));
    EXPECT_TRUE(view.Picture().isNull());
    EXPECT_TRUE(view.LoadFile(u""));
}


TEST(AioInspectorLayout, GridColumnsAttributeColumnsAndTheOptionsPanel) {
    // Narrow descriptions keep column 1 at 325 and give the rest to column 4.
    EXPECT_EQ(razava::FeatureGridWidths(800, 300, 0), (std::array<int, 5>{100, 325, 45, 45, 800 - 190 - 7 - 325}));
    // A wide description widens column 1 by its width plus 10.
    EXPECT_EQ(razava::FeatureGridWidths(800, 400, 0)[1], 410);
    // Too narrow a grid: column 1 takes what is left (less the scroll bar), column 4 nothing.
    EXPECT_EQ(razava::FeatureGridWidths(500, 300, 17), (std::array<int, 5>{100, 500 - 190 - 7 - 17, 45, 45, 0}));
    EXPECT_EQ(razava::AttributeListWidths(350, 17), (std::array<int, 2>{175 - 17, 175}));
    EXPECT_EQ(razava::AttributeListWidths(351, 17), (std::array<int, 2>{175, 351 - 175 - 17}));
    EXPECT_EQ(razava::OptionsBottomHeight(true, true, 307), 210);
    EXPECT_EQ(razava::OptionsBottomHeight(true, true, 308), 273);
    EXPECT_EQ(razava::OptionsBottomHeight(true, false, 400), 210);
    EXPECT_EQ(razava::OptionsBottomHeight(false, true, 400), 68);
}

TEST(AioInspectorLayout, LongNamesAndValuesWrapByWords) {
    const auto width = [](const QString& t) { return static_cast<int>(t.size()) * 7; };
    EXPECT_EQ(razava::WrapCellText(QStringLiteral("Object name"), 175, width, 7), QStringList{"Object name"});
    // 7 pixels a character: "Temporary notice of " (20 characters) fits 175 pixels, "works " more does not.
    EXPECT_EQ(razava::WrapCellText(QStringLiteral("Temporary notice of works in the fairway"), 175, width, 7),
              (QStringList{"Temporary notice of ", "works in the fairway "}));
    // A first word wider than the cell stands on the first line, not below an empty one.
    const QStringList lines = razava::WrapCellText(QStringLiteral("Averyveryverylongwordindeedthatdoesnotfit at all"), 100, width, 7);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("Averyvery"));
    EXPECT_EQ(lines[1], QStringLiteral("at all "));
}

TEST(AioInspectorWindow, AnXInTheGridOpensItsTabAndQueryChartAsksAtTheListingsPosition) {
    SdkSetup sdk;
    Chart chart;
    razava::AioInspectorHooks hooks;
    std::vector<GeoPoint> queried;
    hooks.queryChart = [&](const GeoPoint& p) { queried.push_back(p); };
    razava::AioInspectorWindow window(&chart, hooks);
    window.show();
    window.ShowFeatures(GeoPoint{1, 2}, Notices(), sdk::gdb::ObjectID{0, 0});
    EXPECT_FALSE(window.DetailsShown());
    // The list fills the window: the columns follow the layout rules.
    EXPECT_EQ(window.Grid()->columnWidth(0), 100);
    EXPECT_EQ(window.Grid()->columnWidth(2), 45);
    EXPECT_GE(window.Grid()->columnWidth(1), 325);
    Save(window, "inspector_list");
    const auto& grid = window.Panel().FeatureGrid();
    int withPicture = -1;
    for (size_t r = 1; r < grid.cells.size(); ++r)
        if (grid.cells[r][3] == u"X") withPicture = static_cast<int>(r);
    ASSERT_GT(withPicture, 0);
    // A click on a cell without "X" does nothing; on the "Image" X the picture tab opens.
    window.SelectGridRow(withPicture);
    window.ClickGridCell(withPicture, 4);
    EXPECT_FALSE(window.DetailsShown());
    window.ClickGridCell(withPicture, 3);
    EXPECT_TRUE(window.DetailsShown());
    const auto& tabs = window.Panel().Tabs();
    ASSERT_GE(window.Panel().SelectedTab(), 0);
    EXPECT_EQ(tabs[size_t(window.Panel().SelectedTab())].object, 1000);
    EXPECT_FALSE(window.ZoomPanel()->isHidden());  // the zoom controls come with a picture
    EXPECT_EQ(window.Grid()->columnWidth(0), 177);
    // The "Text" X: the first text.
    window.ClickGridCell(withPicture, 2);
    EXPECT_EQ(tabs[size_t(window.Panel().SelectedTab())].object, 0);

    // A grid row click selects that row's notice (the first row is the first notice).
    window.Grid()->setCurrentCell(0, 0);
    EXPECT_EQ(window.Panel().FeatureGrid().selectedRow, 1);

    window.ClickQueryChart();
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(queried.size(), 1u);
    EXPECT_EQ(queried[0], (GeoPoint{1, 2}));
}

TEST(AioInspectorWindow, LongAttributeTextsWrapAndTheRowsFollowTheWidth) {
    SdkSetup sdk;
    Chart chart;
    razava::AioInspectorWindow window(&chart, {});
    window.resize(851, 245);
    window.show();
    window.ShowFeatures(GeoPoint{1, 2}, Notices(), sdk::gdb::ObjectID{11, 0});
    ASSERT_TRUE(window.DetailsShown());
    window.SelectTab(0);  // the attributes
    auto* list = window.AttributeList();
    ASSERT_GT(list->rowCount(), 0);
    int wrappedNarrow = 0;
    window.resize(420, 245);
    QApplication::processEvents();
    for (int r = 0; r < list->rowCount(); ++r) wrappedNarrow += window.AttributeLineCount(r) > 1;
    Save(window, "inspector_attributes_narrow");
    window.resize(1600, 245);
    QApplication::processEvents();
    int wrappedWide = 0;
    for (int r = 0; r < list->rowCount(); ++r) wrappedWide += window.AttributeLineCount(r) > 1;
    EXPECT_GT(wrappedNarrow, 0);
    EXPECT_LT(wrappedWide, wrappedNarrow);
    EXPECT_EQ(list->columnWidth(0), 175);
}

}  // namespace
}  // namespace aiotest
