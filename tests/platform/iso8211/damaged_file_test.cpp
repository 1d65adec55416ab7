#include <gtest/gtest.h>

#include <syslog.h>

#include <string>

#include "platform/iso8211/iso8211.h"
#include "support/temp_dir.h"

using namespace iso8211;

namespace {

std::string writeSample(const testsupport::TempDir& dir) {
    const std::string path = dir.file("SAMPLE.000").string();
    DDFModule module;
    module.Initialize();
    auto id = std::make_unique<DDFFieldDefn>();
    id->Create("0001", "ISO 8211 Record Identifier", "", dsc_elementary, dtc_bit_string, "(b12)");
    module.AddField(std::move(id));
    auto vrid = std::make_unique<DDFFieldDefn>();
    vrid->Create("VRID", "Vector record identifier field", "RCNM!RCID!RVER!RUIN", dsc_vector, dtc_mixed_data_type,
                 "(b11,b14,b12,b11)");
    module.AddField(std::move(vrid));
    auto attv = std::make_unique<DDFFieldDefn>();
    attv->Create("ATTV", "Vector record attribute field", "*ATTL!ATVL", dsc_array, dtc_mixed_data_type, "(b12,A)");
    module.AddField(std::move(attv));
    auto sg2d = std::make_unique<DDFFieldDefn>();
    sg2d->Create("SG2D", "2-D coordinate field", "*YCOO!XCOO", dsc_array, dtc_bit_string, "(2b24)");
    module.AddField(std::move(sg2d));
    EXPECT_TRUE(module.Create(path));
    for (int r = 1; r <= 3; ++r) {
        DDFRecord record(&module);
        DDFField* f = record.AddField(module.FindFieldDefn("0001"));
        const char raw[] = {static_cast<char>(r), 0};
        record.SetFieldRaw(f, 0, raw, 2);
        record.AddField(module.FindFieldDefn("VRID"));
        record.SetIntSubfield("VRID", 0, "RCNM", 0, 130);
        record.SetIntSubfield("VRID", 0, "RCID", 0, r);
        record.AddField(module.FindFieldDefn("ATTV"));
        record.SetIntSubfield("ATTV", 0, "ATTL", 0, 116);
        record.SetStringSubfield("ATTV", 0, "ATVL", 0, "edge");
        record.AddField(module.FindFieldDefn("SG2D"));
        for (int i = 0; i < 4; ++i) {
            record.SetIntSubfield("SG2D", 0, "YCOO", i, 589000000 + i);
            record.SetIntSubfield("SG2D", 0, "XCOO", i, 106000000 + i);
        }
        EXPECT_TRUE(record.Write());
    }
    EXPECT_TRUE(module.Close());
    return path;
}

// Reads everything a reader could touch; returns records read, -1 on a reported error.
// With `bytes`, the file is read from them in memory (`path` names it).
int readAll(const std::string& path, std::string* error, const std::string* bytes = nullptr) {
    DDFModule module;
    if (!(bytes ? module.OpenBytes(bytes->data(), bytes->size(), path, true) : module.Open(path, true))) {
        *error = module.GetLastError();
        return -1;
    }
    int records = 0;
    while (DDFRecord* record = module.ReadRecord()) {
        ++records;
        for (int i = 0; i < record->GetFieldCount(); ++i) {
            const DDFField* field = record->GetField(i);
            const DDFFieldDefn* defn = field->GetFieldDefn();
            const int repeats = field->GetRepeatCount();
            for (int r = 0; r < repeats; ++r) {
                for (int s = 0; s < defn->GetSubfieldCount(); ++s) {
                    int left = 0;
                    const char* data = field->GetSubfieldData(defn->GetSubfield(s), &left, r);
                    if (data) {
                        int used = 0;
                        defn->GetSubfield(s)->ExtractStringData(data, left, &used);
                        defn->GetSubfield(s)->ExtractIntData(data, left, &used);
                        defn->GetSubfield(s)->ExtractFloatData(data, left, &used);
                    }
                }
            }
        }
    }
    if (module.HasError()) {
        *error = module.GetLastError();
        return -1;
    }
    return records;
}

TEST(DamagedFile, EveryTruncationIsRefusedWithAReason) {
    testsupport::TempDir dir;
    const std::string whole = testsupport::TempDir::read(writeSample(dir));
    ASSERT_GT(whole.size(), 100u);
    std::string error;
    ASSERT_EQ(readAll(dir.file("SAMPLE.000").string(), &error), 3) << error;

    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        const auto path = dir.write("CUT.000", whole.substr(0, cut));
        error.clear();
        const int records = readAll(path.string(), &error);
        // A cut exactly between records reads the records before it; any
        // other cut is an error that names the file.
        if (records >= 0) {
            EXPECT_LT(records, 3);
        } else {
            EXPECT_NE(error.find("CUT.000"), std::string::npos) << error;
        }
        // The same bytes in memory read the same.
        const std::string cutBytes = whole.substr(0, cut);
        std::string inMemory;
        EXPECT_EQ(readAll(path.string(), &inMemory, &cutBytes), records);
        EXPECT_EQ(inMemory, error);
    }
}

TEST(DamagedFile, CorruptBytesNeverCrashOrHang) {
    testsupport::TempDir dir;
    const std::string whole = testsupport::TempDir::read(writeSample(dir));
    const char replacements[] = {'\0', '9', ' ', '\x1e', '\x1f', '(', '\xff', 'A'};
    int refused = 0;
    for (size_t at = 0; at < whole.size(); ++at) {
        for (char c : replacements) {
            std::string bytes = whole;
            bytes[at] = c;
            const auto path = dir.write("BAD.000", bytes);
            std::string error, inMemory;
            const int records = readAll(path.string(), &error);
            if (records < 0) {
                EXPECT_FALSE(error.empty());
                ++refused;
            }
            EXPECT_EQ(readAll(path.string(), &inMemory, &bytes), records);
            EXPECT_EQ(inMemory, error);
        }
    }
    EXPECT_GT(refused, 0);
}

TEST(DamagedFile, NotAnIso8211FileIsRefusedAtOpen) {
    testsupport::TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"text", "This is a README file that happens to be long enough.\n"},
        {"leader only", "002413LE1 0900025 ! 3404"},
        {"huge length", "99999 LE1 0900025 ! 3404" + std::string(100, ' ')},
        {"bad entry map", "00050 LE1 0900025 ! 3X04" + std::string(26, ' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir.write("X.000", c.bytes);
        DDFModule module;
        EXPECT_FALSE(module.Open(path.string(), true));
        EXPECT_FALSE(module.GetLastError().empty());
        EXPECT_EQ(module.ReadRecord(), nullptr);
    }
}

// A file opened to be reported on leaves its reason in the system log; one
// opened quietly leaves it only with the module, for its caller to tell.
TEST(DamagedFile, AReportedFailureReachesTheSystemLog) {
    testsupport::TempDir dir;
    openlog("iso8211-test", LOG_PERROR, LOG_USER);  // a copy of each line on stderr
    testing::internal::CaptureStderr();
    DDFModule quiet;
    EXPECT_FALSE(quiet.Open(dir.file("QUIET.000").string(), true));
    DDFModule reported;
    EXPECT_FALSE(reported.Open(dir.file("NONE.000").string()));
    const std::string logged = testing::internal::GetCapturedStderr();
    closelog();
    EXPECT_NE(reported.GetLastError().find("NONE.000"), std::string::npos);
    EXPECT_NE(logged.find("NONE.000: cannot be opened"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("QUIET.000"), std::string::npos) << logged;
    EXPECT_NE(quiet.GetLastError().find("QUIET.000"), std::string::npos);
}

TEST(DamagedFile, UndefinedFieldInARecordIsRefused) {
    testsupport::TempDir dir;
    std::string bytes = testsupport::TempDir::read(writeSample(dir));
    // Rename the tag of the first data record's second directory entry.
    const size_t ddrLength = static_cast<size_t>(std::stoi(bytes.substr(0, 5)));
    const size_t entry = ddrLength + 24 + 11;  // tag 4 + length 3 + position 4
    ASSERT_EQ(bytes.substr(entry, 4), "VRID");
    bytes.replace(entry, 4, "XXXX");
    const auto path = dir.write("U.000", bytes);
    std::string error;
    EXPECT_EQ(readAll(path.string(), &error), -1);
    EXPECT_NE(error.find("XXXX"), std::string::npos) << error;
}

}  // namespace
