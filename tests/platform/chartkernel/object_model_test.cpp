#include <gtest/gtest.h>

#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/kernel_slots.h"

namespace chartkernel {
namespace {

TEST(GuidText, RoundTripsAndRejectsMalformedText) {
    GUID g = IGeoDatabase::kIID;
    std::string text = GuidToString(g);
    EXPECT_EQ(text, "{253F1301-4BA6-11D1-D0D3-D1C82DCCDDCF}");
    GUID back;
    ASSERT_TRUE(GuidFromString(text, &back));
    EXPECT_EQ(back, g);
    for (const char* bad : {"", "{253F1301-4BA6-11D1-D0D3-D1C82DCCDDC}", "253F1301x4BA6-11D1-D0D3-D1C82DCCDDCF",
                            "{253F1301-4BA6-11D1-D0D3-D1C82DCCDDCG}"})
        EXPECT_FALSE(GuidFromString(bad, &back)) << bad;
}

TEST(SlotTable, NamesTheRolesCallersUseBySlot) {
    struct Case {
        const char* iface;
        int slot;
        const char* method;
    } cases[] = {
        {"IGeoDatabase", 9, "GetObject"},
        {"IGeoDatabase", 14, "GetDataSetIterator"},
        {"IGeoDataSet", 10, "GetHeader"},
        {"IGeoDataSet", 24, "GetProperty"},
        {"IGeoObject", 7, "GetClass"},
        {"IGeoObject", 10, "GetAttribute"},
        {"IGeoAttribute", 6, "GetValue"},
        {"ISafetyNavigation2", 15, "RunQuery"},
        {"IInstalledDatabases", 24, "GetFolder"},
    };
    for (const Case& c : cases) {
        const char* m = kernel_slots::MethodAt(c.iface, c.slot);
        ASSERT_NE(m, nullptr) << c.iface << " " << c.slot;
        EXPECT_STREQ(m, c.method);
    }
    EXPECT_EQ(kernel_slots::MethodAt("IGeoDataSet", 15), nullptr);
}

TEST(VariantChange, NumbersTextsAndS57Dates) {
    Variant out;
    EXPECT_EQ(Variant::I4(12).ChangeType(VT_R8, &out), S_OK);
    EXPECT_EQ(out.Type(), VT_R8);
    EXPECT_DOUBLE_EQ(out.RealValue(), 12.0);
    EXPECT_EQ(Variant::Text("12.5").ChangeType(VT_R8, &out), S_OK);
    EXPECT_DOUBLE_EQ(out.RealValue(), 12.5);
    EXPECT_EQ(Variant::Text("20240229").ChangeType(VT_DATE, &out), S_OK);
    int y = 0, m = 0, d = 0;
    ASSERT_TRUE(CivilFromOleDate(out.RealValue(), &y, &m, &d));
    EXPECT_EQ(y * 10000 + m * 100 + d, 20240229);
    EXPECT_EQ(Variant::Text("buoy").ChangeType(VT_R8, &out), DISP_E_TYPEMISMATCH);
    EXPECT_DOUBLE_EQ(OleDateFromCivil(1899, 12, 30), 0.0);
    std::vector<uint32_t> idx{1, 7, 0xFFFFFFFFu};
    EXPECT_EQ(Variant::UInt32Array(idx).UInt32Elements(), idx);
}

TEST(HeaderBlock, KeepsTheFieldsAtTheirOffsets) {
    DataSetInfo info;
    info.cellName = "NO5F1611";
    info.id = DataSetIdFromCellName(info.cellName);
    info.compilationScale = 22000;
    info.usageBand = 5;
    info.edition = 3;
    info.update = 2;
    info.issueDate = 20240110;
    info.producer = 1810;
    std::vector<uint8_t> b = BuildHeaderBlock(info);
    ASSERT_EQ(b.size(), header::kSize);
    auto u32 = [&](size_t at) {
        return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
    };
    EXPECT_EQ(u32(16), 22000u);
    EXPECT_EQ(u32(20), 5u);
    EXPECT_EQ(b[24], 3);
    EXPECT_EQ(b[26], 2);
    EXPECT_EQ(u32(44), 0u);
    EXPECT_EQ(u32(52), 1810u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 60)), "NO5F1611");
    EXPECT_EQ(std::memcmp(b.data(), "NO5F1611", 8), 0);
    DataSetInfo back;
    ASSERT_TRUE(ParseHeaderBlock(b, &back));
    EXPECT_EQ(back.cellName, info.cellName);
    EXPECT_EQ(back.id, info.id);
    b.resize(100);
    EXPECT_FALSE(ParseHeaderBlock(b, &back));
}

}  // namespace
}  // namespace chartkernel
