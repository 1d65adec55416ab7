// Reading and rating chart media made from the demo cells.

#include <gtest/gtest.h>

#include <filesystem>

#include "S63Loader/exchange_set_medium.h"
#include "S63Loader/s63_manager.h"
#include "s63_fixtures.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace s63loader;

namespace {

struct Medium {
    testsupport::TempDir dir;
    S63Manager manager{dir.path().string()};
    std::string set = dir.file("set").string();

    // A set built with these signers, read with this store.
    int32_t Build(const s63gen::DsaKeyPair& authority, const s63gen::DsaKeyPair& server,
                  s63gen::S63SetOptions options = {}) {
        std::string error;
        EXPECT_TRUE(s63gen::BuildS63Set(s63test::DemoEncRoot(), set, authority, server, options, &error)) << error;
        return 0;
    }
    int32_t Read(bool plain = false, bool headerOnly = false) {
        return manager.medium.ReadMedium(set, plain, false, headerOnly);
    }
    std::vector<std::string> Reasons() const {
        std::vector<std::string> lines;
        manager.medium.ListAuthenticityReasons(&lines);
        return lines;
    }
};

}  // namespace

TEST(MediumAnalysis, SignedByTheAdministratorScoresHigh) {
    Medium m;
    m.Build(s63test::Administrator(), s63test::DataServer());
    m.manager.SetCertificates(
        {s63test::UsableKey(s63test::Administrator(), "IHO"), s63test::UsableKey(s63test::DataServer(), "PRIMAR")});
    ASSERT_EQ(m.Read(), 0);
    const S63_CD& cd = m.manager.medium;
    EXPECT_EQ(cd.cells.size(), 3u);
    EXPECT_EQ(cd.baseCellCount, 2);
    EXPECT_EQ(cd.UpdateCount(), 1);
    EXPECT_TRUE(cd.serialRead && cd.isS63ExchangeSet && cd.hierarchicalLayout && !cd.plainS57);
    EXPECT_EQ(cd.dataServerCode, "PM");
    EXPECT_EQ(cd.issue, "WK50-26");
    EXPECT_EQ(cd.GetConfidenceText(), "High (10)");
    EXPECT_EQ(cd.Authentication(), AuthenticationMode::kSchemeAdministrator);
    EXPECT_EQ(cd.GetDataServerName(), "Primar");
    EXPECT_EQ(cd.readmePath, m.set + "/ENC_ROOT/README.TXT");
    EXPECT_EQ(m.Reasons(),
              (std::vector<std::string>{"ENCs are signed by IHO, confirmed with trusted certificate. (+7)",
                                        "Data Server certificate is provided and matches a trusted certificate. (+1)",
                                        "Data is provided by a known data server. (+1)",
                                        "IHO certificate is provided and matches trusted IHO certificate. (+1)"}));
    const S63_BaseEntry base = cd.GetBaseEntry();
    EXPECT_EQ(base.GetKey(), "PMB01");
    EXPECT_EQ(base.issue, "WK50-26");
}

TEST(MediumAnalysis, UnsignedSetLosesAPoint) {
    Medium m;
    s63gen::S63SetOptions options;
    options.signatures = false;
    m.Build(s63test::Administrator(), s63test::DataServer(), options);
    m.manager.SetCertificates(
        {s63test::UsableKey(s63test::Administrator(), "IHO"), s63test::UsableKey(s63test::DataServer(), "PRIMAR")});
    // Without signature files the set is no S-63 exchange set; its cells are
    // still read from the catalogue.
    ASSERT_EQ(m.Read(), 0);
    EXPECT_TRUE(m.manager.medium.signaturesMissing);
    EXPECT_EQ(m.manager.medium.GetConfidenceText(), "Low (2)");
    EXPECT_EQ(m.Reasons()[0], "No certificates verify ENC signatures, data authenticity cannot be confirmed! (+0)");
    EXPECT_EQ(m.Reasons()[1], "ENC signature files are not present. (-1)");
}

TEST(MediumAnalysis, SelfSignedSetIsRatedOnItsOwnCertificateOnly) {
    Medium m;
    s63gen::S63SetOptions options;
    options.ihoCertificate = false;
    m.Build(s63test::DataServer(), s63test::DataServer(), options);
    m.manager.SetCertificates({s63test::UsableKey(s63test::Administrator(), "IHO")});
    ASSERT_EQ(m.Read(), 0);
    const S63_CD& cd = m.manager.medium;
    EXPECT_TRUE(cd.signedByIncluded);
    EXPECT_EQ(cd.Authentication(), AuthenticationMode::kMediumCertificate);
    EXPECT_EQ(cd.GetConfidenceText(), "Low (3)");
    EXPECT_TRUE(cd.dataServerCertificateProvided);
    EXPECT_FALSE(cd.dataServerCertificateTrusted);
    // The medium's own key never looks like a store certificate.
    EXPECT_FALSE(cd.dataServerKey.trusted);
    EXPECT_FALSE(cd.dataServerKey.keyTextMatches);
    EXPECT_EQ(m.Reasons()[0], "ENCs are signed with included data server certificate. (+2)");
    EXPECT_EQ(m.Reasons()[3], "IHO certificate is not provided. (+0)");

    m.manager.SetCertificates({});
    ASSERT_EQ(m.Read(), 0);
    EXPECT_EQ(m.manager.medium.GetConfidenceText(), "Low (3)");
}

TEST(MediumAnalysis, AnotherTrustedCertificateNamesTheUnknownServer) {
    Medium m;
    s63gen::S63SetOptions options;
    options.dataServer = "XX";
    m.Build(s63test::Administrator(), s63test::DataServer(), options);
    m.manager.SetCertificates({s63test::UsableKey(s63test::OtherAdministrator(), "IHO"),
                               s63test::UsableKey(s63test::Administrator(), "ACME")});
    ASSERT_EQ(m.Read(), 0);
    const S63_CD& cd = m.manager.medium;
    EXPECT_TRUE(cd.signedByTrusted);
    EXPECT_EQ(cd.trustedIndex, 1);
    EXPECT_EQ(cd.GetConfidenceText(), "Medium (4)");
    EXPECT_EQ(cd.GetDataServerName(), "ACME");
    EXPECT_EQ(m.Reasons()[0], "ENCs are signed by ACME, confirmed with trusted certificate. (+4)");
    EXPECT_EQ(m.Reasons()[3], "IHO certificate is provided, but does not match trusted IHO certificate. (+0)");
}

TEST(MediumAnalysis, UnusableStoreCertificatesAreNotTrusted) {
    Medium m;
    m.Build(s63test::Administrator(), s63test::DataServer());
    S63_PublicKey untrusted = s63test::UsableKey(s63test::Administrator(), "IHO");
    untrusted.trusted = false;
    m.manager.SetCertificates({untrusted});
    ASSERT_EQ(m.Read(), 0);
    EXPECT_FALSE(m.manager.medium.signedByIho);
    EXPECT_FALSE(m.manager.medium.ihoCertificateTrusted);
    EXPECT_EQ(m.manager.medium.GetConfidenceText(), "Low (1)");
}

TEST(MediumAnalysis, HeaderOnlyReadsNoCells) {
    Medium m;
    m.Build(s63test::Administrator(), s63test::DataServer());
    m.manager.SetCertificates({s63test::UsableKey(s63test::Administrator(), "IHO")});
    ASSERT_EQ(m.Read(false, true), 0);
    EXPECT_TRUE(m.manager.medium.cells.empty());
    EXPECT_TRUE(m.manager.medium.analysed);
    EXPECT_TRUE(m.manager.medium.ihoCertificateTrusted);
}

TEST(MediumAnalysis, PlainS57Folders) {
    Medium m;
    const std::string demo = fs::path(s63test::DemoEncRoot()).parent_path().string();
    S63_CD& cd = m.manager.medium;
    EXPECT_EQ(cd.ReadMedium(demo, false, false, false), -35);
    ASSERT_EQ(cd.ReadMedium(demo, true, false, false), 0);
    EXPECT_TRUE(cd.plainS57);
    EXPECT_EQ(cd.cells.size(), 3u);
    EXPECT_EQ(cd.plainCellCount, 3);
    EXPECT_EQ(cd.plainBaseCount, 2);
    EXPECT_TRUE(cd.cells.at("AA5PELV1.001").plainS57);

    // Loose cells without a catalogue: every readable cell file, no signature files.
    const fs::path loose = m.dir.file("loose");
    fs::create_directories(loose);
    for (const char* cell : {"AA4PELV1/AA4PELV1.000", "AA5PELV1/AA5PELV1.000", "AA5PELV1/AA5PELV1.001"})
        fs::copy_file(fs::path(s63test::DemoEncRoot()) / cell, loose / fs::path(cell).filename());
    m.dir.write("loose/AAMPELV1.000", "a signature file");
    m.dir.write("loose/AA5PELV9.000", "not a cell");
    EXPECT_EQ(cd.ReadMedium(loose.string(), false, false, false), -35);
    ASSERT_EQ(cd.ReadMedium(loose.string(), true, false, false), 0);
    ASSERT_EQ(cd.cells.size(), 3u);
    EXPECT_EQ(cd.baseCellCount, 2);
    const S63_Cell& update = cd.cells.at("AA5PELV1.001");
    EXPECT_EQ(update.edition, 1);
    EXPECT_EQ(update.update, 1);
    EXPECT_EQ(update.implementation, "BIN");
    EXPECT_EQ(update.crc.size(), 8u);
}

TEST(MediumAnalysis, TheEncRootOfAnExchangeSetIsNoPlainSet) {
    Medium m;
    m.Build(s63test::Administrator(), s63test::DataServer());
    EXPECT_EQ(m.manager.medium.ReadMedium(m.set + "/ENC_ROOT", true, false, false), -35);
    EXPECT_EQ(m.manager.medium.ReadMedium(m.dir.file("none").string(), true, false, false), -2);
    S63_CD orphan;
    EXPECT_EQ(orphan.ReadMedium(m.set, false, false, false), -1);
}

TEST(MediumAnalysis, SerialFiles) {
    struct Case {
        std::string bytes;
        int32_t result;
    } cases[] = {
        {"GBWK05_20   20200131BASE      02.00 01X02\x0b\x0d\x0a", 0},
        {"GBWK05_20   20200131BASE      01.00 abcd\x0b\x0d\x0a", 0},
        {"GBWK05_20   20200131BASE      02.00 x1X02\x0b\x0d\x0a", -36},
        {"GBWK05_20   20200131BASE      03.00 01X02\x0b\x0d\x0a", -37},
        {"GBWK05_20   20200131BASE      02.00 01X02\x0d\x0a", -36},
        {"GBWK05_20   20200131BASE      02.0\x0b\x0d\x0a", -36},  // 37 bytes
        {"GBWK05_20   20200230BASE      02.00 01X02\x0b\x0d\x0a", -3},
        {"GBWK05_20           BASE      02.00 01X02\x0b\x0d\x0a", 0},
    };
    testsupport::TempDir dir;
    S63Manager manager(dir.path().string());
    for (const Case& c : cases) {
        S63_CD cd;
        cd.manager = &manager;
        EXPECT_EQ(cd.ReadSerial(dir.write("SERIAL.ENC", c.bytes).string()), c.result) << c.bytes;
    }
    S63_CD cd;
    ASSERT_EQ(cd.ReadSerial(dir.write("SERIAL.ENC", cases[0].bytes).string()), 0);
    EXPECT_EQ(cd.issue, "WK05-20");
    EXPECT_EQ(DayText(cd.serialDate), "20200131");
    EXPECT_EQ(cd.mediumNumber, 1);
    EXPECT_EQ(cd.mediaCount, 2);
    EXPECT_EQ(cd.authenticityScore, 1);
    S63_CD old;
    ASSERT_EQ(old.ReadSerial(dir.write("SERIAL.ENC", cases[1].bytes).string()), 0);
    EXPECT_EQ(old.serialRemainder, " abcd");
    EXPECT_EQ(old.mediaCount, 1);
    S63_CD blank;
    ASSERT_EQ(blank.ReadSerial(dir.write("SERIAL.ENC", cases[7].bytes).string()), 0);
    EXPECT_EQ(blank.serialDate, kNoDate);
}
