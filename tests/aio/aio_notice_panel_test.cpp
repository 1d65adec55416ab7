// The notice inspector's model over the demo AIO database and small
// databases of its own: list order, value texts, attachments and tabs,
// status report, search.

#include <gtest/gtest.h>

#include "aio/aio_notice_panel.h"
#include "tests/aio/aio_fixture.h"
#include "tools/aiogen/aio_database_writer.h"

namespace aiotest {
namespace {

using razava::AioInspectorPanel;
using razava::aio_info::Attribute;
using razava::aio_info::Feature;

class FakePicture : public razava::AioPictureViewPort {
public:
    bool LoadFile(const std::u16string& path) override {
        if (!path.empty()) loads.push_back(path);
        shown = path;
        return true;
    }
    bool Zoom(int32_t* p) override {
        *p = zoom;
        return true;
    }
    bool SetZoom(int32_t p) override {
        zoom = p;
        return true;
    }
    void SetShading(int32_t, int32_t percent) override { shading = percent; }
    std::vector<std::u16string> loads;
    std::u16string shown;
    int32_t zoom = 100;
    int32_t shading = -1;
};

class FakeChart : public razava::AioInspectorChart {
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

razava::FeatureList AllFeatures() {
    razava::FeatureList out;
    auto ws = OpenWorkspace();
    sdk::SDKRefPtr<sdk::gdb::IEnumDataset> datasets;
    if (ws.IsNull() || ws->GetDatasets(nullptr, nullptr, datasets.GetAddressOf()) != 0) return out;
    for (;;) {
        sdk::SDKRefPtr<sdk::gdb::IDataset> d;
        if (datasets->Next(d.GetAddressOf()) != 0 || d.IsNull()) break;
        auto fd = sdk::QueryAs<sdk::gdb::IFeatureDataset>(d, sdk::gdb::IFeatureDataset::kName);
        sdk::SDKRefPtr<sdk::gdb::IEnumFeature> features;
        if (fd->GetFeatures(nullptr, 0, 0, features.GetAddressOf()) != 0) continue;
        for (;;) {
            sdk::SDKRefPtr<sdk::gdb::IFeature> f;
            if (features->Next(f.GetAddressOf()) != 0 || f.IsNull()) break;
            out.push_back(f);
        }
    }
    return out;
}

std::string Text(const std::u16string& s) { return std::string(s.begin(), s.end()); }

Feature Named(const char* name, int32_t code) {
    Feature f;
    f.code = code;
    if (name) {
        Attribute a;
        a.code = 116;
        a.valueText = std::u16string(name, name + std::strlen(name));
        f.attributes.push_back(a);
        f.nameIndex = 0;
    }
    return f;
}

TEST(AioInspectorOrder, FeatureLessIsAStrictWeakOrderKeepingNamesAndCodes) {
    using razava::aio_info::FeatureLess;
    EXPECT_TRUE(FeatureLess(Named("A", 9), Named("B", 1)));
    EXPECT_TRUE(FeatureLess(Named("AB", 1), Named("ABC", 1)));
    EXPECT_TRUE(FeatureLess(Named("Z", 1), Named("a", 1)));
    EXPECT_TRUE(FeatureLess(Named(nullptr, 21384), Named(nullptr, 21385)));
    // Named before unnamed whatever the codes: no cycle through the codes.
    const std::vector<Feature> all = {Named("B", 3), Named(nullptr, 2), Named("A", 1), Named(nullptr, 5), Named("A", 4)};
    for (const Feature& a : all) {
        EXPECT_FALSE(FeatureLess(a, a));
        for (const Feature& b : all)
            for (const Feature& c : all)
                if (FeatureLess(a, b) && FeatureLess(b, c)) {
                    EXPECT_TRUE(FeatureLess(a, c));
                }
    }
}

TEST(AioInspector, ListDetailsTabsAndTheChartMark) {
    SdkSetup sdk;
    FakeChart chart;
    FakePicture picture;
    AioInspectorPanel panel(&chart, &picture);
    ASSERT_TRUE(panel.ShowFeatureList(AllFeatures(), sdk::gdb::ObjectID{11, 0}));
    const auto& grid = panel.FeatureGrid();
    ASSERT_EQ(grid.cells.size(), 7u);  // header and six notices
    EXPECT_EQ(Text(grid.cells[0][0]), "Name");
    // By name: "NM P 45..", "NM P 46..", "NM P 47..", "NM T 123..", "NM T 124..", "No information..".
    EXPECT_EQ(Text(grid.cells[1][0]), "NM P 45/26 Pelvo north depths");
    EXPECT_EQ(Text(grid.cells[6][0]), "No information Pelvo east");
    const int row = grid.selectedRow;
    EXPECT_EQ(Text(grid.cells[size_t(row)][0]), "NM T 123/26 Pelvo fairway works");
    EXPECT_EQ(Text(grid.cells[size_t(row)][2]), "X");
    EXPECT_EQ(Text(grid.cells[size_t(row)][3]), "X");
    EXPECT_EQ(Text(grid.cells[size_t(row)][4]), "GB,GB,reprt,NM 2026");

    ASSERT_TRUE(panel.SelectRow(row));
    EXPECT_EQ(chart.selected, (sdk::gdb::ObjectID{11, 0}));
    const auto& rows = panel.AttributeRows();
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(Text(rows[0].first), "Object name");
    EXPECT_EQ(Text(rows[1].first), "Type");
    EXPECT_EQ(Text(rows[1].second), "AIO temporary notice");
    // "GB,GB,reprt,NM 2026" holds a blank: shown as it is.
    EXPECT_EQ(Text(rows[3].second), "GB,GB,reprt,NM 2026");
    ASSERT_EQ(panel.Tabs().size(), 3u);
    EXPECT_EQ(Text(panel.Tabs()[1].caption), "Text");
    EXPECT_EQ(Text(panel.Tabs()[2].caption), "Image");
    // The remembered tab (1) is the text; CR stays at the end of each line.
    ASSERT_EQ(panel.SelectedTab(), 1);
    ASSERT_EQ(panel.TextLines().size(), 3u);
    EXPECT_EQ(panel.TextLines()[0], "NM T 123/26\r");
    // The picture: written to a temporary file once, shaded by the scheme.
    chart.scheme = 2;
    panel.SelectTab(2);
    panel.SelectTab(2);
    ASSERT_EQ(picture.loads.size(), 3u);  // once when shown with the feature, twice by tab
    EXPECT_EQ(picture.loads[0], picture.loads[2]);
    EXPECT_EQ(picture.shading, 90);
    panel.ZoomInPicture();
    EXPECT_EQ(panel.GetPictureZoom(), 110);
    // The same row again changes nothing; the header row and beyond the list are refused.
    EXPECT_TRUE(panel.SelectRow(row));
    EXPECT_FALSE(panel.SelectRow(0));
    EXPECT_FALSE(panel.SelectRow(7));
    EXPECT_EQ(panel.CurrentFeature().objectId, (sdk::gdb::ObjectID{11, 0}));

    // The P notice names a missing file: one text, no picture.
    ASSERT_TRUE(panel.SelectRow(1));
    ASSERT_EQ(panel.Tabs().size(), 2u);
    EXPECT_EQ(Text(panel.Tabs()[1].caption), "Text");
    EXPECT_TRUE(picture.shown.empty());
    // Without attributes the details are empty, not the previous notice's.
    panel.ShowFeatureDetails(Feature{});
    EXPECT_TRUE(panel.AttributeRows().empty());
    ASSERT_EQ(panel.Tabs().size(), 1u);
}

// The window's timer asks ten times a second: the picture is loaded and
// shaded again only when the colour scheme changed since it was shown.
TEST(AioInspector, PictureReloadsOnlyWhenTheSchemeChanged) {
    SdkSetup sdk;
    FakeChart chart;
    FakePicture picture;
    AioInspectorPanel panel(&chart, &picture);
    ASSERT_TRUE(panel.ShowFeatureList(AllFeatures(), sdk::gdb::ObjectID{11, 0}));
    ASSERT_TRUE(panel.SelectRow(panel.FeatureGrid().selectedRow));
    panel.SelectTab(2);
    const std::size_t loads = picture.loads.size();
    ASSERT_GE(loads, 1u);
    EXPECT_EQ(picture.shading, 0);
    for (int tick = 0; tick < 3; ++tick) panel.RefreshPicture();
    EXPECT_EQ(picture.loads.size(), loads);
    EXPECT_FALSE(picture.shown.empty());
    chart.scheme = 1;
    panel.RefreshPicture();
    EXPECT_EQ(picture.loads.size(), loads + 1);
    EXPECT_EQ(picture.shading, 75);
    EXPECT_FALSE(picture.shown.empty());
    panel.RefreshPicture();
    EXPECT_EQ(picture.loads.size(), loads + 1);
}

TEST(AioInspector, ValueTextsHugeTextsAndSearch) {
    SdkSetup sdk(false);
    aiogen::AioDatabaseWriter w;
    ASSERT_TRUE(w.Open(sdk.AioFolder()));
    w.AddClass(1, 0, 21385, "AIO temporary notice");
    w.AddClass(1, 1, 102, "Information", 2);
    w.AddListedValue(1, 102, 3, "three");
    w.AddClass(1, 1, 148, "Sources", 2);
    w.AddListedValue(1, 148, 2, "two");
    w.AddClass(1, 1, 22284, "ENC affected");
    const auto area = aiogen::AreaOf({{0, 0}, {1000, 0}, {1000, 1000}});
    w.AddDataset(1, "GB800009", 1, 0, 1, area);
    using V = aiogen::AttributeValue;
    auto text = [](int32_t code, const std::string& t) { V v; v.code = code; v.type = 14; v.text = t; return v; };
    V enumerated; enumerated.code = 102; enumerated.type = 2; enumerated.integer = 3;
    V list; list.code = 148; list.type = 16; list.text = "1,2,3,4";
    V time; time.code = 22284; time.type = 13; time.integer = 1614953229; time.timeMask = 0x07;  // 5.3.2021 14:07:09
    w.AddFeature(1, {1, 0}, 21385, area, {text(116, "T one"), enumerated, list, time});
    // ENCAFF that is no text: skipped by the search, which goes on.
    V number; number.code = 22284; number.type = 5; number.integer = 7;
    w.AddFeature(1, {2, 0}, 21385, area, {text(116, "T two"), number});
    w.AddFeature(1, {3, 0}, 21385, area, {text(116, "T three"), text(22284, "AA4PELV1, AA5PELV1;XX"), text(158, "BIG.TXT")});
    std::vector<uint8_t> big(AioInspectorPanel::kMaxTextBytes + 100, 'x');
    big[10] = '\n';
    w.AddFile("BIG.TXT", big);
    ASSERT_TRUE(w.Close()) << w.error();

    FakeChart chart;
    FakePicture picture;
    AioInspectorPanel panel(&chart, &picture);
    panel.ShowFeatureList(AllFeatures(), sdk::gdb::ObjectID{1, 0});
    ASSERT_TRUE(panel.SelectRow(panel.FeatureGrid().selectedRow));
    const auto& rows = panel.AttributeRows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(Text(rows[2].second), "three");
    EXPECT_EQ(Text(rows[3].second), "1, two, 3, 4");
    EXPECT_EQ(Text(rows[4].second), "5.3.2021; -:-:-");

    double lon = 0, lat = 0;
    std::vector<std::string> affected;
    ASSERT_TRUE(panel.FindNotice("T", &lon, &lat, {"AA5PELV1"}, &affected, true, true, true));
    EXPECT_EQ(affected, (std::vector<std::string>{"AA4PELV1", "AA5PELV1", "XX"}));
    EXPECT_EQ(panel.CurrentFeature().objectId, (sdk::gdb::ObjectID{3, 0}));
    EXPECT_FALSE(panel.FindNotice("T", &lon, &lat, {"AA5PELV1"}, &affected, false, true, true));
    EXPECT_FALSE(panel.FindNotice("t three", &lon, &lat, {"AA5PELV1"}, &affected, true, true, true));
    // A text longer than the memo takes is cut with a closing line.
    panel.SelectTab(1);
    ASSERT_EQ(panel.TextLines().size(), 3u);
    EXPECT_EQ(panel.TextLines().back(), "[The text is longer than 1 MB and is cut here.]");
}

TEST(AioInspector, StatusReportLinesAndFailures) {
    {
        SdkSetup sdk;
        AioInspectorPanel panel(nullptr, nullptr);
        panel.ShowDatasetStatus();
        EXPECT_EQ(panel.StatusLines(),
                  (std::vector<std::string>{"The AIO chart database contains the following cells:", "",
                                            "GB800001 (Edition: 1, Update: 3, Issued: 5.6.2026, Updated: 10.12.2026)",
                                            "GB800002 (Edition: 2, Update: 0, Issued: ?, Updated: 10.12.2026)"}));
        ChartSdkLevel = 0;
        panel.ShowDatasetStatus();
        EXPECT_EQ(panel.StatusLines(), std::vector<std::string>{"AIO is disabled"});
    }
    SdkSetup damaged(false);
    std::filesystem::create_directories(damaged.AioFolder());
    std::ofstream(damaged.AioFolder() / "root.cat") << "garbage";
    AioInspectorPanel panel(nullptr, nullptr);
    panel.ShowDatasetStatus();
    ASSERT_EQ(panel.StatusLines().size(), 1u);
    EXPECT_EQ(panel.StatusLines()[0].rfind("AIO chart database cannot be read: ", 0), 0u) << panel.StatusLines()[0];
}

TEST(AioInspectorTimes, FormatSdkTimeAndEnvelopeCentres) {
    SDKAny t;
    sdk::SetAnyTime(&t, 1614953229);  // 2021-03-05 14:07:09 UTC
    const std::pair<uint64_t, const char*> cases[] = {
        {0x3F, "5.3.2021; 14:7:9"}, {0x07, "5.3.2021; -:-:-"}, {0, "-.-.-;-:-:-"}, {0x18, "-.-.-;14:7:-"}};
    for (auto [mask, want] : cases) {
        SDKAny copy;
        SDKAnyInit(&copy);
        SDKAnyDuplicate(&t, &copy);
        EXPECT_EQ(Text(razava::FormatSDKTime(copy, mask)), want) << mask;
    }
    SDKAny bad;
    sdk::SetAnyTime(&bad, INT64_MAX);
    EXPECT_TRUE(razava::FormatSDKTime(bad, 0x3F).empty());
    double lon = 0, lat = 0;
    razava::EnvelopeCentre(170, 10, -170, 12, &lon, &lat);
    EXPECT_DOUBLE_EQ(lon, 180);
    EXPECT_DOUBLE_EQ(lat, 11);
    razava::EnvelopeCentre(10, 5, 10, 5, &lon, &lat);
    EXPECT_DOUBLE_EQ(lon, 10);
}

}  // namespace
}  // namespace aiotest
