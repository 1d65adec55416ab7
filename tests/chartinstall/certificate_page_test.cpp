// The certificate tab: installed, trusted, compared and deleted
// certificates, and the writes that fail.

#include "chartinstall/certificate_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "S63Loader/s63_fixtures.h"
#include "S63Loader/s63_manager.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace chartinstall;

namespace {

struct CertBench {
    testsupport::TempDir dir;
    s63loader::S63Manager manager{dir.path().string()};
    CertificatePage page{&manager};
    std::vector<std::string> notices, questions;
    bool answer = true;
    CertificateAsker ask{[this](const std::string& q) {
                             questions.push_back(q);
                             return answer;
                         },
                         [this](const std::string& n) { notices.push_back(n); }};

    CertBench() { fs::create_directories(dir.file("S63SYS/CERT")); }
    // A certificate file and its key text in a folder of its own.
    std::string Offer(const std::string& folder, const std::string& file, const s63gen::DsaKeyPair& key,
                      const std::string& keyFile) {
        const fs::path path = dir.file(folder);
        fs::create_directories(path);
        EXPECT_TRUE(key.WriteCertificate((path / file).string(), "cert", nullptr));
        if (!keyFile.empty()) dir.write(folder + "/" + keyFile, s63gen::KeyText(key.PublicKey()));
        return (path / file).string();
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const CertificateItem& item : page.List().items) texts.push_back(item.text);
        return texts;
    }
    size_t Record(const std::string& name) const {
        const auto records = manager.Certificates();
        for (size_t i = 0; i < records.size(); ++i)
            if (records[i].name == name) return i;
        return records.size();
    }
};

}  // namespace

TEST(CertificatePage, InstallTrustAndReplaceTheSchemeAdministrator) {
    CertBench t;
    const std::string first = t.Offer("cd1", "iho.crt", s63test::Administrator(), "SA.PUB");
    EXPECT_EQ(t.page.Install(first, t.ask),
              "The certificate 'IHO' has been loaded successfully!\nPress 'Trust Selected' to mark the certificate as "
              "trusted\nto complete the certificate installation.");
    EXPECT_TRUE(t.notices.empty());  // no SSE 26 for the IHO
    EXPECT_TRUE(fs::exists(t.dir.file("S63SYS/CERT/IHO.CRT")));
    EXPECT_TRUE(fs::exists(t.dir.file("S63SYS/CERT/IHO.TXT")));
    EXPECT_EQ(t.Texts(), (std::vector<std::string>{"IHO (not yet trusted)"}));
    const CertificateDetails d = t.page.Details(t.Record("IHO"));
    EXPECT_TRUE(d.trustEnabled);
    EXPECT_FALSE(d.deleteEnabled);
    EXPECT_EQ(d.matchText, "MATCHES");
    EXPECT_NE(d.helpLine.find("to independently confirm IHO certificate authenticity"), std::string::npos);

    EXPECT_EQ(t.page.Trust(t.Record("IHO")),
              "Certificate 'IHO' has successfully been marked as trusted.\nIt will now be used in S-63 chart loading.");
    EXPECT_EQ(t.Texts(), (std::vector<std::string>{"IHO"}));

    // A new IHO certificate asks first and starts untrusted again.
    const std::string second = t.Offer("cd2", "IHO.CRT", s63test::OtherAdministrator(), "IHO.TXT");
    t.answer = false;
    EXPECT_EQ(t.page.Install(second, t.ask), "");
    EXPECT_EQ(t.Texts(), (std::vector<std::string>{"IHO"}));
    t.answer = true;
    t.page.Install(second, t.ask);
    EXPECT_EQ(t.questions.size(), 2u);
    EXPECT_EQ(t.Texts(), (std::vector<std::string>{"IHO (not yet trusted)"}));
    EXPECT_EQ(t.page.Delete(t.Record("IHO"), t.ask), "Error: IHO certificate cannot be deleted, only replaced!");
}

TEST(CertificatePage, DataServerCertificateDetailsAndDeletion) {
    CertBench t;
    const std::string offered = t.Offer("cd", "primar.crt", s63test::DataServer(), "");
    EXPECT_NE(t.page.Install(offered, t.ask).find("has been loaded successfully"), std::string::npos);
    EXPECT_EQ(t.notices,
              (std::vector<std::string>{"SSE 26-This ENC is not authenticated by the IHO acting as the Scheme Administrator."}));
    CertificateDetails d = t.page.Details(t.Record("PRIMAR"));
    EXPECT_EQ(d.txtText, "<<PRIMAR.TXT has not been installed>>");
    EXPECT_TRUE(d.txtGood);
    EXPECT_EQ(d.matchText, "");
    EXPECT_TRUE(d.crtGood);

    // A key text of another key: both sides red.
    t.dir.write("S63SYS/CERT/PRIMAR.TXT", s63gen::KeyText(s63test::Administrator().PublicKey()));
    d = t.page.Details(t.Record("PRIMAR"));
    EXPECT_EQ(d.matchText, "DIFFERENT!");
    EXPECT_FALSE(d.crtGood);
    EXPECT_FALSE(d.txtGood);

    // Installing from the store folder itself is refused.
    EXPECT_EQ(t.page.Install(t.dir.file("S63SYS/CERT/PRIMAR.CRT").string(), t.ask),
              "You cannot install certificates from this directory.");

    t.answer = true;
    EXPECT_EQ(t.page.Delete(t.Record("PRIMAR"), t.ask), "The certificate 'PRIMAR' has successfully been deleted.");
    for (const char* ext : {".CRT", ".TXT", ".LOADED"})
        EXPECT_FALSE(fs::exists(t.dir.file(std::string("S63SYS/CERT/PRIMAR") + ext)));
    EXPECT_TRUE(t.Texts().empty());
}

TEST(CertificatePage, FailedWritesAndBadFilesAreReported) {
    CertBench t;
    t.page.Install(t.Offer("cd", "PRIMAR.CRT", s63test::DataServer(), "PRIMAR.TXT"), t.ask);
    // A trust marker that cannot be written is not success.
    fs::create_directories(t.dir.file("S63SYS/CERT/PRIMAR.TRUSTED"));
    EXPECT_EQ(t.page.Trust(t.Record("PRIMAR")),
              "An error occurred while setting certificate trusted:\n\nThe file could not be written; it was not "
              "saved.");
    EXPECT_EQ(t.Texts(), (std::vector<std::string>{"PRIMAR (not yet trusted)"}));

    t.dir.write("bad/BAD.CRT", "not a certificate");
    EXPECT_EQ(t.page.Install(t.dir.file("bad/BAD.CRT").string(), t.ask).rfind("The file is not a valid S-63 certificate (", 0),
              0u);
    EXPECT_EQ(t.page.Install(t.dir.file("bad/NONE.CRT").string(), t.ask), "The specified certificate file does not exist.");
}
