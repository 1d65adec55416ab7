// A cell's signature against certificate keys, and cell headers.

#include <gtest/gtest.h>

#include <filesystem>

#include "S63Loader/exchange_set_medium.h"
#include "platform/iso8211/iso8211.h"
#include "s63_fixtures.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace s63loader;

namespace {

// A cell file and its signature file, signed by the data server whose key
// `authority` signed.
S63_Cell SignedCell(const testsupport::TempDir& dir, const s63gen::DsaKeyPair& authority) {
    S63_Cell cell;
    cell.fileName = "GB500001.000";
    cell.filePath = dir.write("GB500001.000", "the cell's bytes").string();
    cell.signaturePath = dir.file("GBM00001.000").string();
    cell.edition = 1;
    cell.update = 0;
    EXPECT_TRUE(s63gen::WriteSignatureFile(cell.signaturePath, cell.filePath, s63test::DataServer(), authority));
    return cell;
}

// A cell file of a DSID record and, when names are given, a feature record
// whose ATTF values are those names.
void WriteCellFile(const fs::path& path, const std::string& isdt, const std::vector<std::string>& atvl) {
    using namespace iso8211;
    DDFModule module;
    module.Initialize();
    auto control = std::make_unique<DDFFieldDefn>();
    control->Create("0000", "", "0001DSIDATTF", dsc_elementary, dtc_char_string);
    module.AddField(std::move(control));
    auto id = std::make_unique<DDFFieldDefn>();
    id->Create("0001", "ISO 8211 Record Identifier", "", dsc_elementary, dtc_bit_string, "(b12)");
    module.AddField(std::move(id));
    auto dsid = std::make_unique<DDFFieldDefn>();
    dsid->Create("DSID", "Data set identification field", "EDTN!UPDN!UADT!ISDT", dsc_vector, dtc_mixed_data_type,
                 "(A,A,A,A)");
    module.AddField(std::move(dsid));
    auto attf = std::make_unique<DDFFieldDefn>();
    attf->Create("ATTF", "Feature record attribute field", "*ATTL!ATVL", dsc_array, dtc_mixed_data_type, "(I(5),A)");
    module.AddField(std::move(attf));
    ASSERT_TRUE(module.Create(path.string()));
    DDFRecord header(&module);
    header.AddField(module.FindFieldDefn("DSID"));
    ASSERT_TRUE(header.SetStringSubfield("DSID", 0, "EDTN", 0, "3") &&
                header.SetStringSubfield("DSID", 0, "UPDN", 0, "2") &&
                header.SetStringSubfield("DSID", 0, "UADT", 0, "20200301") &&
                header.SetStringSubfield("DSID", 0, "ISDT", 0, isdt));
    ASSERT_TRUE(header.Write());
    if (!atvl.empty()) {
        DDFRecord feature(&module);
        feature.AddField(module.FindFieldDefn("ATTF"));
        for (size_t i = 0; i < atvl.size(); ++i) {
            ASSERT_TRUE(feature.SetIntSubfield("ATTF", 0, "ATTL", static_cast<int>(i), 300));
            ASSERT_TRUE(feature.SetStringSubfield("ATTF", 0, "ATVL", static_cast<int>(i), atvl[i]));
        }
        ASSERT_TRUE(feature.Write());
    }
    ASSERT_TRUE(module.Close());
}

}  // namespace

TEST(CellAuthentication, KeyFlagsAreCheckedBeforeTheCell) {
    struct Case {
        const char* what;
        void (*spoil)(S63_PublicKey*);
        int32_t iho, other;
    } cases[] = {
        {"expired, even incomplete",
         [](S63_PublicKey* k) {
             k->expired = true;
             k->p.clear();
         },
         -48, -47},
        {"key text unreadable", [](S63_PublicKey* k) { k->keyTextUnreadable = true; }, -51, -22},
        {"incomplete", [](S63_PublicKey* k) { k->q.pop_back(); }, -25, -23},
        {"not read", [](S63_PublicKey* k) { k->valid = false; }, -25, -23},
        {"key text differs", [](S63_PublicKey* k) { k->keyTextMatches = false; }, -24, -21},
        {"not trusted", [](S63_PublicKey* k) { k->trusted = false; }, -42, -43},
    };
    testsupport::TempDir dir;
    S63_Cell cell = SignedCell(dir, s63test::Administrator());
    cell.signatureChecked = cell.signatureVerified = true;  // left from an earlier check
    for (const Case& c : cases) {
        for (const char* name : {"IHO", "PM"}) {
            S63_PublicKey key = s63test::UsableKey(s63test::Administrator(), name);
            c.spoil(&key);
            EXPECT_EQ(cell.VerifySignature(&key), std::string(name) == "IHO" ? c.iho : c.other) << c.what << name;
            EXPECT_TRUE(cell.signatureChecked && cell.signatureVerified) << "the cell is not touched";
        }
    }
    EXPECT_EQ(cell.VerifySignature(nullptr), -23);
}

TEST(CellAuthentication, SignatureChainFromAdministratorToCell) {
    testsupport::TempDir dir;
    const S63_PublicKey iho = s63test::UsableKey(s63test::Administrator(), "IHO");

    S63_Cell good = SignedCell(dir, s63test::Administrator());
    EXPECT_EQ(good.VerifySignature(&iho), 0);
    EXPECT_TRUE(good.signatureChecked && good.signatureVerified);

    S63_Cell foreign = SignedCell(dir, s63test::OtherAdministrator());
    EXPECT_EQ(foreign.VerifySignature(&iho), -24);
    EXPECT_TRUE(foreign.signatureChecked);
    EXPECT_FALSE(foreign.signatureVerified);

    S63_Cell tampered = SignedCell(dir, s63test::Administrator());
    dir.write("GB500001.000", "the cell's bytez");
    EXPECT_EQ(tampered.VerifySignature(&iho), -29);

    S63_Cell noEdition = SignedCell(dir, s63test::Administrator());
    noEdition.edition = -1;
    EXPECT_EQ(noEdition.VerifySignature(&iho), -32);
    EXPECT_FALSE(noEdition.signatureChecked);
    noEdition.edition = 1;
    noEdition.update = -1;
    EXPECT_EQ(noEdition.VerifySignature(&iho), -33);

    S63_Cell unsigned_ = good;
    unsigned_.signaturePath = dir.file("none.000").string();
    EXPECT_EQ(unsigned_.VerifySignature(&iho), -27);
    EXPECT_TRUE(unsigned_.signatureChecked);

    S63_Cell garbled = good;
    garbled.signaturePath = dir.write("bad.sig", "// Signature part R:\r\nnot hex\r\n").string();
    EXPECT_EQ(garbled.VerifySignature(&iho), -26);

    S63_Cell missing = good;
    missing.filePath = dir.file("gone.000").string();
    EXPECT_EQ(missing.VerifySignature(&iho), -30);
}

TEST(CellAuthentication, MediumKeyVerifiesWithoutStoreTrust) {
    testsupport::TempDir dir;
    S63_Cell cell = SignedCell(dir, s63test::DataServer());    // a self-signed data server
    S63_PublicKey medium = s63test::DataServer().PublicKey();  // as read from the medium: no trust flags
    EXPECT_EQ(cell.VerifySignature(&medium), -21);             // not a store certificate
    EXPECT_EQ(cell.VerifySignatureWithMediumKey(&medium), 0);
    medium.expired = true;
    EXPECT_EQ(cell.VerifySignatureWithMediumKey(&medium), -47);
}

TEST(CellAuthentication, CellHeaderGivesEditionDatesAndReferencedFiles) {
    testsupport::TempDir dir;
    const fs::path cellPath = dir.file("GB100001.001");
    WriteCellFile(cellPath, "20200115", {"GB1TXT01.TXT", "gb1pic01.tif", "README", "GB1TXT01.TXT"});
    S63_CD medium;
    S57_VerifyData header;
    std::vector<std::string> names;
    ASSERT_EQ(medium.ReadCellHeader(cellPath.string(), &header, &names), 0);
    EXPECT_EQ(header.cellName, "GB100001");
    EXPECT_EQ(header.fileExtension, "001");
    EXPECT_EQ(header.edition, 3);
    EXPECT_EQ(header.update, 2);
    EXPECT_EQ(DayText(header.issueDate), "20200115");
    EXPECT_EQ(DayText(header.updateDate), "20200301");
    EXPECT_FALSE(header.singleRecord);
    EXPECT_EQ(names, (std::vector<std::string>{"GB1TXT01.TXT", "gb1pic01.tif"}));
    EXPECT_TRUE(medium.contentRead);

    const fs::path single = dir.file("GB100002.000");
    WriteCellFile(single, "20200230", {});
    S57_VerifyData only;
    ASSERT_EQ(medium.ReadCellHeader(single.string(), &only, nullptr), 0);
    EXPECT_TRUE(only.singleRecord);
    EXPECT_EQ(only.issueDate, kNoDate);  // 30 February

    const fs::path seven = dir.file("GB100003.000");
    WriteCellFile(seven, "2020011", {});
    S57_VerifyData ignored;
    ASSERT_EQ(medium.ReadCellHeader(seven.string(), &ignored, nullptr), 0);
    EXPECT_EQ(ignored.issueDate, kNoDate);

    EXPECT_EQ(medium.ReadCellHeader(dir.write("junk.000", "no ISO 8211 here").string(), &ignored, nullptr), -39);
    EXPECT_EQ(medium.ReadCellHeader(dir.file("none.000").string(), &ignored, nullptr), -2);
    EXPECT_EQ(medium.ReadCellHeader(cellPath.string(), nullptr, nullptr), -2);
}
