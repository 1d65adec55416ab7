#include <gtest/gtest.h>

#include <filesystem>

#include "S63Loader/s63_manager.h"
#include "s63_fixtures.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace s63loader;

namespace {

struct Store {
    testsupport::TempDir dir;
    S63Manager manager{dir.path().string()};
    std::string cert = dir.path().string() + "/S63SYS/CERT";

    // Installs a certificate of `pair` under `name`.
    void Install(const std::string& name, const s63gen::DsaKeyPair& pair, bool trusted, int toDays = 3650) {
        const std::string crt = dir.file(name + ".src").string();
        ASSERT_TRUE(pair.WriteCertificate(crt, name, nullptr, -1, toDays));
        ASSERT_TRUE(s63gen::InstallCertificate(cert, name, crt, pair.PublicKey(), trusted));
    }
};

}  // namespace

TEST(CertificateStore, UsableCertificatesAndTheirFaults) {
    Store s;
    s.Install("IHO", s63test::Administrator(), true);
    s.Install("PM", s63test::DataServer(), true);
    EXPECT_EQ(s.manager.LoadCertificate("PM"), 0);
    EXPECT_EQ(s.manager.LoadCertificate("IHO"), 0);
    std::vector<S63_PublicKey> list = s.manager.Certificates();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "IHO");  // in front of the data servers
    EXPECT_TRUE(list[0].IsUsable() && list[1].IsUsable());
    EXPECT_EQ(s.manager.LoadCertificate("IHO"), 0);
    EXPECT_EQ(s.manager.Certificates().size(), 2u);  // updated where it stands

    // Not trusted yet, then a trust marker written for an earlier file.
    s.Install("PM", s63test::DataServer(), false);
    EXPECT_EQ(s.manager.LoadCertificate("PM"), -43);
    s.dir.write("S63SYS/CERT/PM.TRUSTED", "DEADBEEF\r\n");
    EXPECT_EQ(s.manager.LoadCertificate("PM"), -43);

    // A key text that differs, or that cannot be read.
    s.Install("PM", s63test::DataServer(), true);
    s.dir.write("S63SYS/CERT/PM.TXT", s63gen::KeyText(s63test::Administrator().PublicKey()));
    EXPECT_EQ(s.manager.LoadCertificate("PM"), -21);
    s.dir.write("S63SYS/CERT/PM.TXT", "// BIG p\r\n12\r\n");
    EXPECT_EQ(s.manager.LoadCertificate("PM"), -22);
    s.dir.write("S63SYS/CERT/IHO.TXT", "// BIG p\r\n12\r\n");
    EXPECT_EQ(s.manager.LoadCertificate("IHO"), -51);
    fs::remove(s.cert + "/IHO.TXT");
    EXPECT_EQ(s.manager.LoadCertificate("IHO"), 0);  // no key text: the certificate alone

    // Expired: the key text and the trust are not asked.
    s.Install("IHO", s63test::Administrator(), true, -1);
    EXPECT_EQ(s.manager.LoadCertificate("IHO"), -48);
    list = s.manager.Certificates();
    EXPECT_TRUE(list[0].expired);
    EXPECT_FALSE(list[0].valid);
}

TEST(CertificateStore, ChangedOrMissingFilesLoadNothing) {
    Store s;
    EXPECT_EQ(s.manager.LoadCertificate("IHO"), -25);
    EXPECT_EQ(s.manager.LoadCertificate("PM"), -23);
    EXPECT_EQ(s.manager.Certificates().size(), 2u);  // stored with every flag clear
    EXPECT_FALSE(s.manager.Certificates()[0].valid);

    s.Install("IHO", s63test::Administrator(), true);
    ASSERT_TRUE(s63test::OtherAdministrator().WriteCertificate(s.cert + "/IHO.CRT", "IHO", nullptr));
    EXPECT_EQ(s.manager.LoadCertificate("IHO"), -25);  // the .CRT no longer matches its marker
    EXPECT_EQ(s.manager.LoadCertificate(""), -2);
}

TEST(CertificateStore, LoadAllPassesOverTheAdministrator) {
    Store s;
    s.Install("IHO", s63test::Administrator(), false);
    s.Install("AA", s63test::DataServer(), false);
    s.Install("BB", s63test::DataServer(), true);
    s.dir.write("S63SYS/CERT/CC.loaded", "x");  // its files are looked for as "CC.loaded"
    std::string errors;
    const int32_t result = s.manager.LoadAllCertificates(&errors);
    EXPECT_TRUE(result == -43 || result == -23) << result;
    EXPECT_NE(errors.find("AA: Certificate has not yet been trusted\n"), std::string::npos);
    EXPECT_NE(errors.find("CC.loaded: SSE 07"), std::string::npos);
    EXPECT_EQ(errors.find("BB:"), std::string::npos);
    for (const S63_PublicKey& key : s.manager.Certificates()) EXPECT_NE(key.name, "IHO");
}
