#include <gtest/gtest.h>

#include <string>

#include "platform/iso8211/iso8211.h"
#include "support/temp_dir.h"

using namespace iso8211;

namespace {

// A module shaped like an S-57 cell: file control and record identifier
// fields, a vector field of every format kind, a fixed-width repeating group
// and a variable repeating group.
void defineFields(DDFModule& module) {
    module.Initialize();
    auto control = std::make_unique<DDFFieldDefn>();
    ASSERT_TRUE(control->Create("0000", "", "0001MIXDMIXDPNTSMIXDATTR", dsc_elementary, dtc_char_string));
    module.AddField(std::move(control));

    auto id = std::make_unique<DDFFieldDefn>();
    ASSERT_TRUE(id->Create("0001", "ISO 8211 Record Identifier", "", dsc_elementary, dtc_bit_string, "(b12)"));
    module.AddField(std::move(id));

    auto mixed = std::make_unique<DDFFieldDefn>();
    ASSERT_TRUE(mixed->Create("MIXD", "Mixed field", "", dsc_vector, dtc_mixed_data_type));
    const char* subfields[][2] = {{"RCNM", "A(2)"},  {"RCID", "I(10)"}, {"TEXT", "A"},   {"REAL", "R"},
                                  {"FIXR", "R(4)"},  {"UB11", "b11"},   {"UB12", "b12"}, {"UB14", "b14"},
                                  {"SB21", "b21"},   {"SB22", "b22"},   {"SB24", "b24"}, {"FL48", "b48"},
                                  {"BITS", "B(40)"}, {"INTV", "I"},     {"COMT", "A"}};
    for (const auto& s : subfields) ASSERT_TRUE(mixed->AddSubfield(s[0], s[1]));
    EXPECT_EQ(mixed->GetArrayDescr(), "RCNM!RCID!TEXT!REAL!FIXR!UB11!UB12!UB14!SB21!SB22!SB24!FL48!BITS!INTV!COMT");
    module.AddField(std::move(mixed));

    auto points = std::make_unique<DDFFieldDefn>();
    ASSERT_TRUE(points->Create("PNTS", "Point field", "", dsc_array, dtc_bit_string, {}, true));
    ASSERT_TRUE(points->AddSubfield("YCOO", "b24"));
    ASSERT_TRUE(points->AddSubfield("XCOO", "b24"));
    EXPECT_EQ(points->GetFormatControls(), "(b24,b24)");
    module.AddField(std::move(points));

    auto attrs = std::make_unique<DDFFieldDefn>();
    ASSERT_TRUE(attrs->Create("ATTR", "Attribute field", "*ATTL!ATVL", dsc_array, dtc_mixed_data_type, "(b12,A)"));
    module.AddField(std::move(attrs));
}

DDFRecord* startRecord(DDFModule& module, DDFRecord& record, int number) {
    DDFField* id = record.AddField(module.FindFieldDefn("0001"));
    const char raw[] = {static_cast<char>(number & 0xff), static_cast<char>(number >> 8), DDF_FIELD_TERMINATOR};
    EXPECT_TRUE(record.SetFieldRaw(id, 0, raw, 3));
    return &record;
}

TEST(ModuleRoundTrip, EveryFieldKindReadsBackAsWritten) {
    testsupport::TempDir dir;
    const std::string path = dir.file("TEST.000").string();
    {
        DDFModule module;
        defineFields(module);
        ASSERT_TRUE(module.Create(path)) << module.GetLastError();

        DDFRecord record(&module);
        startRecord(module, record, 1);
        record.AddField(module.FindFieldDefn("MIXD"));
        ASSERT_TRUE(record.SetStringSubfield("MIXD", 0, "RCNM", 0, "CD"));
        ASSERT_TRUE(record.SetIntSubfield("MIXD", 0, "RCID", 0, 7));
        ASSERT_TRUE(record.SetStringSubfield("MIXD", 0, "TEXT", 0, "ENC_ROOT\\AA5PELV1\\AA5PELV1.000"));
        ASSERT_TRUE(record.SetFloatSubfield("MIXD", 0, "REAL", 0, 10.6617167));
        ASSERT_TRUE(record.SetFloatSubfield("MIXD", 0, "FIXR", 0, 3.1));
        ASSERT_TRUE(record.SetIntSubfield("MIXD", 0, "UB11", 0, 200));
        ASSERT_TRUE(record.SetIntSubfield("MIXD", 0, "UB12", 0, 1810));
        ASSERT_TRUE(record.SetIntSubfield("MIXD", 0, "UB14", 0, 3000000000LL));
        ASSERT_TRUE(record.SetIntSubfield("MIXD", 0, "SB21", 0, -5));
        ASSERT_TRUE(record.SetIntSubfield("MIXD", 0, "SB22", 0, -30000));
        ASSERT_TRUE(record.SetIntSubfield("MIXD", 0, "SB24", 0, -589001333));
        ASSERT_TRUE(record.SetFloatSubfield("MIXD", 0, "FL48", 0, -0.125));
        ASSERT_TRUE(record.SetIntSubfield("MIXD", 0, "BITS", 0, 0));
        ASSERT_TRUE(record.SetIntSubfield("MIXD", 0, "INTV", 0, -77));
        // Setting a value twice replaces it, also when the size changes.
        ASSERT_TRUE(record.SetStringSubfield("MIXD", 0, "COMT", 0, "first and longer"));
        ASSERT_TRUE(record.SetStringSubfield("MIXD", 0, "COMT", 0, "short"));
        EXPECT_FALSE(record.SetIntSubfield("MIXD", 1, "RCID", 0, 1));
        EXPECT_FALSE(record.SetIntSubfield("MIXD", 0, "NONE", 0, 1));
        EXPECT_FALSE(record.SetIntSubfield("MIXD", 0, "RCID", 1, 1));
        EXPECT_FALSE(record.SetIntSubfield("MIXD", 0, "UB11", 0, 256));

        record.AddField(module.FindFieldDefn("PNTS"));
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(record.SetIntSubfield("PNTS", 0, "YCOO", i, 589000000 + i));
            ASSERT_TRUE(record.SetIntSubfield("PNTS", 0, "XCOO", i, -106000000 - i));
        }
        EXPECT_FALSE(record.SetIntSubfield("PNTS", 0, "YCOO", 5, 1));

        record.AddField(module.FindFieldDefn("ATTR"));
        ASSERT_TRUE(record.SetIntSubfield("ATTR", 0, "ATTL", 0, 87));
        ASSERT_TRUE(record.SetStringSubfield("ATTR", 0, "ATVL", 0, "10"));
        ASSERT_TRUE(record.SetIntSubfield("ATTR", 0, "ATTL", 1, 116));
        ASSERT_TRUE(record.SetStringSubfield("ATTR", 0, "ATVL", 1, "Pelvo Fyr"));
        ASSERT_TRUE(record.Write()) << module.GetLastError();

        // A second record built from raw instance bytes, with an empty repeating group.
        DDFRecord second(&module);
        startRecord(module, second, 2);
        DDFField* attrs = second.AddField(module.FindFieldDefn("ATTR"));
        const std::string raw = std::string("\x4b\x00", 2) + "3\x1f" + std::string("\x4b\x00", 2) + "1,4\x1f";
        ASSERT_TRUE(second.SetFieldRaw(attrs, 0, raw.data(), static_cast<int>(raw.size())));
        second.AddField(module.FindFieldDefn("PNTS"));
        ASSERT_TRUE(second.Write());
        ASSERT_TRUE(module.Close());
    }

    DDFModule module;
    ASSERT_TRUE(module.Open(path)) << module.GetLastError();
    EXPECT_EQ(module.GetFieldCount(), 5);
    EXPECT_EQ(module.GetSizeFieldTag(), 4);
    const DDFFieldDefn* mixed = module.FindFieldDefn("MIXD");
    ASSERT_NE(mixed, nullptr);
    EXPECT_EQ(mixed->GetDescription(), "Mixed field");
    EXPECT_EQ(mixed->GetSubfieldCount(), 15);
    EXPECT_FALSE(mixed->IsRepeating());
    EXPECT_TRUE(module.FindFieldDefn("PNTS")->IsRepeating());
    EXPECT_EQ(module.FindFieldDefn("PNTS")->GetFixedWidth(), 8);
    EXPECT_EQ(module.FindFieldDefn("0001")->GetFormatControls(), "(b12)");
    EXPECT_EQ(module.FindFieldDefn("0000")->GetArrayDescr(), "0001MIXDMIXDPNTSMIXDATTR");

    DDFRecord* record = module.ReadRecord();
    ASSERT_NE(record, nullptr) << module.GetLastError();
    ASSERT_EQ(record->GetFieldCount(), 4);
    EXPECT_EQ(record->GetField(0)->GetFieldDefn()->GetName(), "0001");
    EXPECT_EQ(record->GetField(0)->GetDataSize(), 3);  // the terminator is not doubled
    EXPECT_EQ(record->GetStringSubfield("MIXD", 0, "RCNM", 0), "CD");
    EXPECT_EQ(record->GetIntSubfield("MIXD", 0, "RCID", 0), 7);
    EXPECT_EQ(record->GetStringSubfield("MIXD", 0, "TEXT", 0), "ENC_ROOT\\AA5PELV1\\AA5PELV1.000");
    EXPECT_DOUBLE_EQ(record->GetFloatSubfield("MIXD", 0, "REAL", 0), 10.6617167);
    EXPECT_DOUBLE_EQ(record->GetFloatSubfield("MIXD", 0, "FIXR", 0), 3.1);
    EXPECT_EQ(record->GetStringSubfield("MIXD", 0, "FIXR", 0), "03.1");
    EXPECT_EQ(record->GetIntSubfield("MIXD", 0, "UB11", 0), 200);
    EXPECT_EQ(record->GetIntSubfield("MIXD", 0, "UB12", 0), 1810);
    EXPECT_EQ(record->GetIntSubfield("MIXD", 0, "UB14", 0), 3000000000LL);
    EXPECT_EQ(record->GetIntSubfield("MIXD", 0, "SB21", 0), -5);
    EXPECT_EQ(record->GetIntSubfield("MIXD", 0, "SB22", 0), -30000);
    EXPECT_EQ(record->GetIntSubfield("MIXD", 0, "SB24", 0), -589001333);
    EXPECT_DOUBLE_EQ(record->GetFloatSubfield("MIXD", 0, "FL48", 0), -0.125);
    EXPECT_EQ(record->GetIntSubfield("MIXD", 0, "INTV", 0), -77);
    EXPECT_EQ(record->GetStringSubfield("MIXD", 0, "COMT", 0), "short");

    const DDFField* points = record->FindField("PNTS");
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->GetRepeatCount(), 3);
    EXPECT_EQ(record->GetIntSubfield("PNTS", 0, "XCOO", 2), -106000002);
    bool found = true;
    record->GetIntSubfield("PNTS", 0, "XCOO", 3, &found);
    EXPECT_FALSE(found);

    EXPECT_EQ(record->FindField("ATTR")->GetRepeatCount(), 2);
    EXPECT_EQ(record->GetIntSubfield("ATTR", 0, "ATTL", 1), 116);
    EXPECT_EQ(record->GetStringSubfield("ATTR", 0, "ATVL", 1), "Pelvo Fyr");

    // Walking the subfield definitions the way a catalogue reader does.
    const DDFField* attr = record->FindField("ATTR");
    const char* data = attr->GetData();
    int left = attr->GetDataSize();
    std::string walked;
    for (int r = 0; r < attr->GetRepeatCount(); ++r) {
        for (int i = 0; i < attr->GetFieldDefn()->GetSubfieldCount(); ++i) {
            const DDFSubfieldDefn* s = attr->GetFieldDefn()->GetSubfield(i);
            int used = 0;
            if (s->GetType() == DDFString)
                walked += s->ExtractStringData(data, left, &used) + ";";
            else
                walked += std::to_string(s->ExtractIntData(data, left, &used)) + "=";
            data += used;
            left -= used;
        }
    }
    EXPECT_EQ(walked, "87=10;116=Pelvo Fyr;");
    EXPECT_EQ(left, 1);  // the field terminator

    record = module.ReadRecord();
    ASSERT_NE(record, nullptr) << module.GetLastError();
    EXPECT_EQ(record->GetIntSubfield("0001", 0, "", 0), 0);  // no subfields in an elementary field
    EXPECT_EQ(record->FindField("ATTR")->GetRepeatCount(), 2);
    EXPECT_EQ(record->GetStringSubfield("ATTR", 0, "ATVL", 1), "1,4");
    EXPECT_EQ(record->FindField("PNTS")->GetRepeatCount(), 0);

    EXPECT_EQ(module.ReadRecord(), nullptr);
    EXPECT_FALSE(module.HasError());

    ASSERT_TRUE(module.Rewind());
    record = module.ReadRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetIntSubfield("MIXD", 0, "RCID", 0), 7);
}

TEST(ModuleRoundTrip, RecordsBeyondFiveDigitLengthsReadBack) {
    testsupport::TempDir dir;
    const std::string path = dir.file("BIG.000").string();
    constexpr int kPoints = 20000;  // 160,000 bytes of coordinates
    {
        DDFModule module;
        defineFields(module);
        ASSERT_TRUE(module.Create(path));
        DDFRecord record(&module);
        startRecord(module, record, 1);
        DDFField* points = record.AddField(module.FindFieldDefn("PNTS"));
        const DDFFieldDefn* defn = module.FindFieldDefn("PNTS");
        std::string raw;
        for (int i = 0; i < kPoints; ++i) {
            defn->GetSubfield(0)->FormatIntValue(raw, i);
            defn->GetSubfield(1)->FormatIntValue(raw, -i);
        }
        ASSERT_TRUE(record.SetFieldRaw(points, 0, raw.data(), static_cast<int>(raw.size())));
        ASSERT_TRUE(record.Write());
        DDFRecord small(&module);
        startRecord(module, small, 2);
        ASSERT_TRUE(small.Write());
        ASSERT_TRUE(module.Close());
    }
    DDFModule module;
    ASSERT_TRUE(module.Open(path));
    DDFRecord* record = module.ReadRecord();
    ASSERT_NE(record, nullptr) << module.GetLastError();
    EXPECT_EQ(record->FindField("PNTS")->GetRepeatCount(), kPoints);
    EXPECT_EQ(record->GetIntSubfield("PNTS", 0, "XCOO", kPoints - 1), -(kPoints - 1));
    ASSERT_NE(module.ReadRecord(), nullptr) << module.GetLastError();
    EXPECT_EQ(module.ReadRecord(), nullptr);
    EXPECT_FALSE(module.HasError());
}

TEST(ModuleRoundTrip, WritingRefusesWhatCannotBeRead) {
    testsupport::TempDir dir;
    DDFModule empty;
    EXPECT_FALSE(empty.Create(dir.file("E.000").string()));

    DDFModule module;
    defineFields(module);
    auto duplicate = std::make_unique<DDFFieldDefn>();
    duplicate->Create("PNTS", "again", "", dsc_vector, dtc_mixed_data_type);
    EXPECT_EQ(module.AddField(std::move(duplicate)), nullptr);
    auto longTag = std::make_unique<DDFFieldDefn>();
    longTag->Create("TOOLONG", "bad", "", dsc_vector, dtc_mixed_data_type);
    module.AddField(std::move(longTag));
    EXPECT_FALSE(module.Create(dir.file("T.000").string()));
    EXPECT_NE(module.GetLastError().find("TOOLONG"), std::string::npos);

    DDFModule other;
    defineFields(other);
    DDFRecord record(&module);
    EXPECT_EQ(record.AddField(other.FindFieldDefn("PNTS")), nullptr);
    EXPECT_FALSE(DDFRecord(&other).Write());
}

}  // namespace
