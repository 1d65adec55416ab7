#include "programs/pelvo3/charts/program_enc_import.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/chartkernel/kernel_factory.h"
#include "support/temp_dir.h"
#include "tools/s57demo/catalog_writer.h"
#include "tools/s57demo/s57_cell.h"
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

// The program's import tells what an ENC check finds wrong with a set: a
// cell in coordinates other than latitude and longitude, and one the
// catalogue places outside ENC_ROOT, load with warnings in the day's import
// log and its summary.
TEST(Pelvo3EncImport, ProducerFaultsAreWarningsInTheImportLog) {
    testsupport::TempDir dir;
    const fs::path root = dir.file("set/ENC_ROOT");
    std::vector<s57demo::CatalogEntry> entries{{"CATALOG.031", "ASC", false, 0, 0, 0, 0, "", ""}};
    const auto write = [&](const std::string& name, const fs::path& file, const std::string& listed, int unit) {
        s57demo::CellHeader h;
        h.cellName = name;
        h.compilationScale = 12000;
        h.issueDate = "20261101";
        h.agency = 1810;
        h.coordinateUnit = unit;
        s57demo::S57Cell cell(h);
        s57demo::Feature buoy;
        buoy.objl = 17;  // BOYLAT
        buoy.prim = s57demo::Primitive::Point;
        buoy.spatial = {s57demo::nodeRef(cell.addIsolatedNode({58.9, 10.65}))};
        cell.addFeature(buoy);
        fs::create_directories(file.parent_path());
        std::string error;
        ASSERT_TRUE(cell.write(file.string(), &error)) << error;
        s57demo::CatalogEntry entry;
        entry.file = listed;
        entry.implementation = "BIN";
        entry.crc = s57demo::fileCrc(file.string());
        entry.comment = "VERSION=1.0,EDTN=1,UPDN=0,UADT=20261101,ISDT=20261101";
        entries.push_back(entry);
    };
    write("AA400013", root / "AA400013" / "AA400013.000", "AA400013\\AA400013.000", 2);
    write("AA500017", dir.file("set/AA500017.000"), "..\\AA500017.000", 1);
    std::string error;
    ASSERT_TRUE(s57demo::writeCatalog((root / "CATALOG.031").string(), entries, &error)) << error;

    ProgramEncImport encImport;
    std::string problems;
    encImport.Start(dir.path(), &problems);
    chartkernel::SetChartArea(dir.file("Charts").string());
    std::string why;
    ASSERT_TRUE(encImport.ImportS57Set(root, "Faults", &why)) << why;
    std::string log;
    for (const auto& entry : fs::directory_iterator(dir.file("Log")))
        if (entry.path().filename().string().rfind("S63Import", 0) == 0) log += testsupport::TempDir::read(entry.path());
    for (const char* part : {"AA400013.000 Errors/Warnings:", "the coordinate unit (DSPM COUN) is 2, not 1",
                             "AA400013.000 loaded with Warnings",
                             "The catalogue places AA500017.000 outside ENC_ROOT (..\\AA500017.000)",
                             "AA500017.000 loaded with Warnings",
                             "WARNING! The cell files listed below were loaded with warnings. Review logs for details.",
                             "Cell: AA400013 Cell files loaded with warnings: 000",
                             "Cell: AA500017 Cell files loaded with warnings: 000"})
        EXPECT_NE(log.find(part), std::string::npos) << part << "\n" << log;
    chartkernel::SetChartArea("");
}
