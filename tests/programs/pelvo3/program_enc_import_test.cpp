#include "programs/pelvo3/program_enc_import.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/chartkernel/kernel_factory.h"
#include "support/temp_dir.h"
#include "tools/s63gen/s63_test_set.h"

using namespace pelvo3;

namespace fs = std::filesystem;

TEST(Pelvo3EncImport, StartsWithTheInstalledCertificatesAndImportsPlainCells) {
    testsupport::TempDir dir;
    const s63gen::DsaKeyPair administrator = s63gen::DsaKeyPair::Generate();
    const std::string certificate = dir.file("IHO.src").string();
    ASSERT_TRUE(administrator.WriteCertificate(certificate, "IHO", nullptr));
    ASSERT_TRUE(s63gen::InstallCertificate(dir.file("S63SYS/CERT").string(), "IHO", certificate,
                                           administrator.PublicKey(), true));
    ProgramEncImport encImport;
    std::string problems;
    encImport.Start(dir.path(), &problems);
    EXPECT_EQ(problems, "");
    ASSERT_NE(encImport.Manager(), nullptr);
    const auto certificates = encImport.Manager()->Certificates();
    ASSERT_EQ(certificates.size(), 1u);
    EXPECT_TRUE(certificates[0].IsUsable());
    ASSERT_NE(encImport.Importer(), nullptr);
    EXPECT_TRUE(encImport.Importer()->IsConnected());

    chartkernel::SetChartArea(dir.file("Charts").string());
    std::string why;
    ASSERT_TRUE(encImport.ImportS57Set(fs::path(PELVO_DEMO_ENC_ROOT).parent_path(), "Demo", &why)) << why;
    EXPECT_TRUE(fs::exists(dir.file("Charts/Demo/AA5PELV1.LLL")));
    EXPECT_FALSE(fs::exists(dir.file("Charts/Demo/ordan-updating.dat")));  // finalized
    // The loader's loading thread ran it: the day's import log holds its totals.
    bool logged = false;
    for (const auto& entry : fs::directory_iterator(dir.file("Log"))) logged = logged || entry.path().filename().string().rfind("S63Import", 0) == 0;
    EXPECT_TRUE(logged);
    EXPECT_FALSE(encImport.ImportS57Set(dir.file("nothing"), "Demo", &why));
}
