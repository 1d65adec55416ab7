#include <gtest/gtest.h>

#include <cpl_conv.h>
#include <cpl_vsi.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/gdal_library.h"
#include "platform/chartkernel/kernel_slots.h"
#include "platform/chartkernel/s57_catalogue.h"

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

// The object catalogue an object query reads comes from GDAL's tables
// without loading GDAL: a program that never imports never loads it.
TEST(GdalClassTable, TheCatalogueIsReadWithoutLoadingGdal) {
    if (gdal::Tried()) GTEST_SKIP() << "GDAL was loaded by an earlier test of this process";
    if (FindGdalTable("s57attributes.csv").empty()) GTEST_SKIP() << "GDAL's S-57 tables are not installed";
    const S57AttributeEntry* valsou = S57Catalogue::Instance().AttributeByCode(attr::VALSOU);
    ASSERT_NE(valsou, nullptr);
    EXPECT_FALSE(gdal::Tried());
}

// GDAL reads its class table with the common classes first: every class of
// the system's table is there once, with the product's own; the column
// names stay on top, the data set record's layer follows under a code no
// object has, and the coverage comes before the depth areas.
TEST(GdalClassTable, HoldsEveryClassOnceWithTheCommonOnesFirst) {
    const std::string system = FindGdalTable("s57objectclasses.csv");
    if (system.empty()) GTEST_SKIP() << "GDAL's S-57 tables are not installed";
    PrepareGdalS57Tables();
    const char* folder = CPLGetConfigOption("S57_CSV", nullptr);
    ASSERT_NE(folder, nullptr);
    auto linesOf = [](std::istream& in) {
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(line);
        return lines;
    };
    std::ifstream original(system);
    const std::vector<std::string> before = linesOf(original);
    vsi_l_offset size = 0;
    GByte* bytes = VSIGetMemFileBuffer((std::string(folder) + "/s57objectclasses.csv").c_str(), &size, FALSE);
    ASSERT_NE(bytes, nullptr);
    std::istringstream prepared(std::string(reinterpret_cast<const char*>(bytes), size));
    const std::vector<std::string> after = linesOf(prepared);
    ASSERT_GT(after.size(), 2u);
    EXPECT_EQ(after[0], before.front());
    EXPECT_EQ(after[1], "-1,Data set identification,DSID,,,,,");
    auto at = [&](const std::string& acronym) {
        return std::find_if(after.begin(), after.end(),
                            [&](const std::string& l) { return l.find("," + acronym + ",") != std::string::npos; }) -
               after.begin();
    };
    EXPECT_LT(at("M_COVR"), at("DEPARE"));
    EXPECT_LT(at("DEPARE"), at("ADMARE"));
    EXPECT_LT(at("AIO_NI"), static_cast<long>(after.size()));
    std::vector<std::string> rest(after.begin() + 2, after.end());
    for (size_t i = 1; i < before.size(); ++i) {
        auto it = std::find(rest.begin(), rest.end(), before[i]);
        ASSERT_NE(it, rest.end()) << before[i];
        rest.erase(it);
    }
    EXPECT_EQ(rest.size(), 3u);  // the product's own classes
}

}  // namespace
}  // namespace chartkernel
