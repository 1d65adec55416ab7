// An AIO exchange set of S-57 cells built by the SENC builder into the
// database the overlay reads: datasets, notices with their attributes and
// shapes, and the files they name.

#include <gtest/gtest.h>

#include <map>

#include "aio/aio_layer_renderer.h"
#include "platform/chartsdk/senc_builder.h"
#include "tests/aio/aio_fixture.h"

namespace aiotest {
namespace {

std::string TextAttribute(sdk::gdb::IFeature* f, int32_t code) {
    sdk::SDKRefPtr<sdk::gdb::IAttributeCollection> attrs;
    sdk::SDKRefPtr<sdk::gdb::IAttribute> a;
    if (f->GetAttributes(attrs.GetAddressOf()) != 0 || attrs.IsNull() ||
        attrs->GetAttributeByCode(code, a.GetAddressOf()) != 0 || a.IsNull())
        return "-";
    sdk::SDKAnyHandler value;
    std::string text;
    return a->GetValue(value.GetAny()) == 0 && value.GetString(&text) ? text : "?";
}

TEST(AioSencBuild, AnExchangeSetBuildsTheDatabaseTheOverlayReads) {
    SdkSetup sdk(false);
    testsupport::TempDir medium;
    std::string error;
    ASSERT_TRUE(aiogen::WriteDemoAioExchangeSet(medium.path(), &error)) << error;
    ASSERT_EQ(chartsdk::BuildSencDatabase({medium.path().string()}, "AIO", nullptr), 0);

    // The datasets as the catalogue lists them.
    auto manager = razava::RazavaAIOManager::Instance();
    auto layer = sdk::RefOf(new razava::RazavaAIOLayerRenderer(manager));
    razava::AioCellEntryMap cells;
    ASSERT_EQ(layer->ListDatasetCatalog(cells), 0);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells["GB800001"].edition, 1);
    EXPECT_EQ(cells["GB800001"].update, 3);
    EXPECT_EQ(cells["GB800002"].edition, 2);

    // Every demo notice by name, of its class, with its affected cells and
    // its rectangle; the coverage areas are the datasets', not notices.
    auto ws = OpenWorkspace();
    ASSERT_FALSE(ws.IsNull());
    std::map<std::string, sdk::SDKRefPtr<sdk::gdb::IFeature>> byName;
    sdk::SDKRefPtr<sdk::gdb::IEnumDataset> datasets;
    ASSERT_EQ(ws->GetDatasets(nullptr, nullptr, datasets.GetAddressOf()), 0);
    for (sdk::SDKRefPtr<sdk::gdb::IDataset> d; datasets->Next(d.GetAddressOf()) == 0 && !d.IsNull(); d.Release()) {
        auto fd = sdk::QueryAs<sdk::gdb::IFeatureDataset>(d, sdk::gdb::IFeatureDataset::kName);
        sdk::SDKRefPtr<sdk::gdb::IEnumFeature> features;
        ASSERT_EQ(fd->GetFeatures(nullptr, 0, 0, features.GetAddressOf()), 0);
        for (sdk::SDKRefPtr<sdk::gdb::IFeature> f; features->Next(f.GetAddressOf()) == 0 && !f.IsNull(); f.Release())
            byName[TextAttribute(f.Get(), aiogen::kAttrObjnam)] = f;
    }
    EXPECT_EQ(byName.size(), aiogen::DemoNotices().size());
    for (const aiogen::DemoNotice& n : aiogen::DemoNotices()) {
        ASSERT_TRUE(byName.count(n.name)) << n.name;
        sdk::gdb::IFeature* f = byName[n.name].Get();
        int32_t code = 0;
        f->GetClassCode(&code);
        EXPECT_EQ(code, n.classCode) << n.name;
        sdk::SDKRefPtr<sdk::geometry::IEnvelope> envelope;
        ASSERT_EQ(f->GetEnvelope(envelope.GetAddressOf()), 0);
        int32_t w = 0, s = 0, e = 0, north = 0;
        envelope->GetBounds(sdk::geometry::kFormatNormalised, &w, &s, &e, &north);
        const sdk::GeoIntPoint sw = aiogen::DemoPoint(n.west, n.south), ne = aiogen::DemoPoint(n.east, n.north);
        EXPECT_NEAR(w, sw.x, 2000) << n.name;
        EXPECT_NEAR(north, ne.y, 2000) << n.name;
    }
    EXPECT_EQ(TextAttribute(byName["NM P 45/26 Pelvo north depths"].Get(), aiogen::kAttrEncaff), "AA4PELV1, AA5PELV1");
    EXPECT_EQ(TextAttribute(byName["NM P 46/26 Pelvo buoyage (EP)"].Get(), aiogen::kAttrEncaff), "-");

    // The files the notices name come with them; a missing one stays missing.
    std::vector<uint8_t> bytes;
    EXPECT_EQ(ws->ReadStoredFile(sdk::SDKStringHandler("GB_T123.TXT"), &bytes), 0);
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("Keep clear of the dredger."), std::string::npos);
    EXPECT_EQ(ws->ReadStoredFile(sdk::SDKStringHandler("GB_T123.TIF"), &bytes), 0);
    EXPECT_GT(bytes.size(), 100u);
    EXPECT_NE(ws->ReadStoredFile(sdk::SDKStringHandler("GB_MISSING.TXT"), &bytes), 0);
}

}  // namespace
}  // namespace aiotest
