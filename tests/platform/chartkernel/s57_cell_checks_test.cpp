// The base cell checks: producer faults an ENC check finds in the file
// (S-58's damaged directory, coordinate unit, profile, feature identifiers
// and file name) load the cell with warnings that name the file.

#include "platform/chartkernel/s57_cell_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <tuple>

#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/s57_cell_reader.h"
#include "support/temp_dir.h"
#include "tools/s57demo/s57_cell.h"
#include "tools/s57demo/s57_codes.h"

namespace chartkernel {
namespace {

namespace fs = std::filesystem;

// Three buoys; `change` alters the header or the features before writing.
std::vector<char> MadeCell(const fs::path& file, const std::function<void(s57demo::CellHeader*)>& header = {},
                           const std::function<void(s57demo::S57Cell*)>& features = {}) {
    s57demo::CellHeader h;
    h.cellName = file.stem().string();
    h.compilationScale = 12000;
    h.issueDate = "20261101";
    h.agency = 1810;
    if (header) header(&h);
    s57demo::S57Cell cell(h);
    for (int i = 0; i < 3; ++i) {
        s57demo::Feature buoy;
        buoy.objl = s57demo::objl::BOYLAT;
        buoy.prim = s57demo::Primitive::Point;
        buoy.attributes = {{s57demo::attl::CATLAM, "1"}};
        buoy.spatial = {s57demo::nodeRef(cell.addIsolatedNode({58.9 + i * 0.01, 10.65}))};
        cell.addFeature(buoy);
    }
    if (features) features(&cell);
    std::string error;
    EXPECT_TRUE(cell.write(file.string(), &error)) << error;
    std::vector<char> bytes;
    EXPECT_EQ(ReadS57FileBytes(file.string(), &bytes, &error), S_OK) << error;
    return bytes;
}

// The first data record's directory entry of field 0001 with its length
// (`position` false) or its position set to 99.
std::vector<char> Damaged(std::vector<char> bytes, bool position) {
    const auto number = [&](size_t at, int count) { return std::stoi(std::string(&bytes[at], static_cast<size_t>(count))); };
    const size_t record = static_cast<size_t>(number(0, 5));
    const int sizeLength = bytes[record + 20] - '0', sizePos = bytes[record + 21] - '0', sizeTag = bytes[record + 23] - '0';
    EXPECT_EQ(std::string(&bytes[record + 24], 4), "0001");
    const size_t at = record + 24 + static_cast<size_t>(sizeTag) + (position ? static_cast<size_t>(sizeLength) : 0);
    const int digits = position ? sizePos : sizeLength;
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", digits, 99);
    std::copy(text, text + digits, bytes.begin() + static_cast<long>(at));
    return bytes;
}

TEST(S57CellChecks, ProducerFaultsAreFoundAndNamed) {
    testsupport::TempDir dir;
    const std::vector<char> sound = MadeCell(dir.file("AA5CHCK1.000"));
    struct Case {
        const char* what;
        std::string file;
        std::vector<char> bytes;
        std::vector<std::string> found;  // parts of the findings, in order
    } cases[] = {
        {"a sound cell", "AA5CHCK1.000", sound, {}},
        {"record identifier length 99", "AA5CHCK1.000", Damaged(sound, false),
         {"record 1: the directory entry of field 0001 (length 99, position 0) does not end at a field terminator",
          "record 1: fields 0001 and DSID overlap in the directory"}},
        {"record identifier position 99", "AA5CHCK1.000", Damaged(sound, true),
         {"record 1: the directory entry of field 0001 (length 3, position 99) does not end at a field terminator",
          "record 1: fields DSSI and 0001 overlap in the directory"}},
        {"coordinate unit and profile", "AA400013.000",
         MadeCell(dir.file("AA400013.000"),
                  [](s57demo::CellHeader* h) {
                      h->coordinateUnit = 2;
                      h->profile = 4;
                  }),
         {"the product profile (DSID PROF) is 4, not 1", "the coordinate unit (DSPM COUN) is 2, not 1"}},
        {"feature identifiers", "AA400014.000",
         MadeCell(dir.file("AA400014.000"), {},
                  [](s57demo::S57Cell* c) {
                      c->feature(1).fidn = c->feature(0).fidn;
                      c->feature(2).fidn = 0;
                  }),
         {"feature records 1 and 2 share the object identifier (FOID) (AGEN 1810, FIDN 500001, FIDS 1)",
          "feature record 3 has an invalid object identifier (FOID) (AGEN 1810, FIDN 0, FIDS 1)"}},
        {"file name", "aa400014.000", MadeCell(dir.file("aa400014.000")),
         {"the file name aa400014.000 is not eight upper-case letters"}},
    };
    for (const Case& c : cases) {
        const std::string path = (dir.path() / c.file).string();
        std::optional<S57Identification> id;
        const std::vector<std::string> found = CheckS57BaseCell(path, c.bytes, &id);
        // The identification the checks read is the one the cell's own read
        // gives (the import takes it from them).
        S57Identification read;
        std::string why;
        ASSERT_EQ(id.has_value(), SUCCEEDED(ReadS57IdentificationOf(path, c.bytes, &read, &why))) << c.what;
        if (id) {
            EXPECT_EQ(std::tie(id->edition, id->update, id->issueDate, id->updateDate),
                      std::tie(read.edition, read.update, read.issueDate, read.updateDate))
                << c.what;
        }
        std::string all;
        for (const std::string& line : found) all += line + "\n";
        ASSERT_EQ(found.size(), c.found.size()) << c.what << ":\n" << all;
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].rfind(path + ": ", 0), 0u) << found[i];
            EXPECT_NE(found[i].find(c.found[i]), std::string::npos) << c.what << ": " << found[i];
        }
    }
}

// A fault in every record is told a few times and the rest counted.
TEST(S57CellChecks, AFaultInEveryRecordIsCounted) {
    testsupport::TempDir dir;
    const std::vector<char> bytes = MadeCell(dir.file("AA5CHCK2.000"), {}, [](s57demo::S57Cell* c) {
        for (int i = 0; i < 3; ++i) c->feature(i).fidn = 0;
        for (int i = 0; i < 3; ++i) {
            s57demo::Feature more = c->feature(0);
            c->addFeature(more);
            c->feature(c->featureCount() - 1).fidn = 0;
        }
    });
    const std::vector<std::string> found = CheckS57BaseCell("AA5CHCK2.000", bytes);
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[3], "AA5CHCK2.000: 3 more of the same (feature identifier)");
}

// Through the database: the cell is stored, the answer is S_FALSE and the
// text says what was found, as for a refused update.
TEST(S57CellChecks, ACellWithFaultsImportsWithWarnings) {
    testsupport::TempDir dir;
    SetChartArea(dir.file("charts").string());
    ComPtr<IInstalledDatabases> installed;
    ASSERT_EQ(CreateInstance(CLSID_InstalledDatabases, &installed), S_OK);
    ASSERT_EQ(installed->Create("checks"), S_OK);
    ComPtr<IGeoDatabase> database;
    ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &database), S_OK);
    ASSERT_EQ(database->Open("checks"), S_OK);
    ComPtr<IGeoDatabaseImport> import;
    ASSERT_EQ(database.As(&import), S_OK);
    const fs::path cell = dir.file("in/AA400013.000");
    fs::create_directories(cell.parent_path());
    MadeCell(cell, [](s57demo::CellHeader* h) { h->coordinateUnit = 2; });
    GUID id{};
    EXPECT_EQ(import->ImportCell(cell.string(), &id), S_FALSE);
    const std::string text = database->LastError();
    EXPECT_NE(text.find(cell.string() + ": the coordinate unit (DSPM COUN) is 2"), std::string::npos) << text;
    EXPECT_NE(text.find("AA400013.000: imported at edition 1 update 0 with the warnings above"), std::string::npos)
        << text;
    uint32_t count = 0;
    database->GetDataSetCount(&count);
    EXPECT_EQ(count, 1u);
    const fs::path sound = dir.file("in/AA5CHCK3.000");
    MadeCell(sound);
    EXPECT_EQ(import->ImportCell(sound.string(), &id), S_OK) << database->LastError();
    SetChartArea("");
}

// A cell whose own field definitions make OBJL four bytes wide, as a
// damaged file did: its first feature then reads OBJL and RVER together as
// one class code above 65535, which GDAL would size a table by. The import
// refuses it before GDAL reads it and says why.
TEST(S57CellChecks, AClassCodeOutOfRangeIsRefusedBeforeGdalReadsTheCell) {
    testsupport::TempDir dir;
    SetChartArea(dir.file("charts").string());
    ComPtr<IInstalledDatabases> installed;
    ASSERT_EQ(CreateInstance(CLSID_InstalledDatabases, &installed), S_OK);
    ASSERT_EQ(installed->Create("codes"), S_OK);
    ComPtr<IGeoDatabase> database;
    ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &database), S_OK);
    ASSERT_EQ(database->Open("codes"), S_OK);
    ComPtr<IGeoDatabaseImport> import;
    ASSERT_EQ(database.As(&import), S_OK);
    const fs::path cell = dir.file("in/AA5CODE1.000");
    fs::create_directories(cell.parent_path());
    std::vector<char> bytes = MadeCell(cell);
    const std::string narrow = "(b11,b14,2b11,2b12,b11)", wide = "(b11,b14,2b11,2b24,b11)";
    const auto at = std::search(bytes.begin(), bytes.end(), narrow.begin(), narrow.end());
    ASSERT_NE(at, bytes.end());
    std::copy(wide.begin(), wide.end(), at);
    std::ofstream(cell, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    GUID id{};
    EXPECT_EQ(import->ImportCell(cell.string(), &id), KERNEL_E_BADCELL);
    const std::string text = database->LastError();
    EXPECT_NE(text.find(cell.string() + ": record 6 has the object class code (FRID OBJL) 65553, above 65535, the "
                                        "largest an S-57 cell may use (OBJL is b24 in this file)"),
              std::string::npos)
        << text;
    uint32_t count = 0;
    database->GetDataSetCount(&count);
    EXPECT_EQ(count, 0u);
    SetChartArea("");
}

// OBJL four bytes wide in the file's FRID definition, and the tag of that
// definition spelt "FRId": GDAL matches tags in any case, so to GDAL the
// features still have FRID fields with class codes above 65535 (a damaged
// cell of 2 kB took 5 GB that way). The checks read the file as GDAL does:
// the base cell is refused, an update is refused and the cell stays at the
// last good one; both name the file and the record.
TEST(S57CellChecks, ATagSpeltInAnotherCaseIsCheckedAsGdalReadsIt) {
    const auto damage = [](const fs::path& file) {
        std::vector<char> bytes;
        std::string error;
        ASSERT_EQ(ReadS57FileBytes(file.string(), &bytes, &error), S_OK) << error;
        const std::string narrow = "(b11,b14,2b11,2b12,b11)", wide = "(b11,b14,2b11,2b24,b11)", tag = "FRID";
        const auto format = std::search(bytes.begin(), bytes.end(), narrow.begin(), narrow.end());
        ASSERT_NE(format, bytes.end());
        std::copy(wide.begin(), wide.end(), format);
        // The first FRID is the descriptive record's directory entry.
        const auto entry = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
        ASSERT_LT(entry, format);
        entry[3] = 'd';
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    for (const bool inUpdate : {false, true}) {
        SCOPED_TRACE(inUpdate ? "update" : "base cell");
        testsupport::TempDir dir;
        const fs::path base = dir.file("AA5CASE1.000"), update = dir.file("AA5CASE1.001");
        MadeCell(base);
        s57demo::CellHeader h;
        h.cellName = "AA5CASE1";
        h.update = "1";
        h.issueDate = "20261201";
        h.agency = 1810;
        s57demo::S57Update change(h);
        s57demo::Feature buoy;
        buoy.objl = s57demo::objl::BOYLAT;
        buoy.prim = s57demo::Primitive::Point;
        buoy.fidn = 900;
        change.insertIsolatedNode(900, {58.95, 10.7});
        buoy.spatial = {s57demo::nodeRef(900)};
        change.insertFeature(900, buoy);
        std::string error;
        ASSERT_TRUE(change.write(update.string(), &error)) << error;
        damage(inUpdate ? update : base);

        CellData cell;
        UpdateOutcome outcome;
        const std::vector<std::string> updates{update.string()};
        const HRESULT hr = ReadS57Cell(base.string(), &cell, &error, &outcome, &updates);
        const std::string& why = inUpdate ? outcome.why : error;
        const fs::path& named = inUpdate ? update : base;
        EXPECT_EQ(hr, inUpdate ? S_OK : KERNEL_E_BADCELL);
        EXPECT_NE(why.find(named.string() + ": record "), std::string::npos) << why;
        EXPECT_NE(why.find("has the object class code (FRID OBJL)"), std::string::npos) << why;
        if (inUpdate) {
            EXPECT_EQ(outcome.refusedFile, update.string());
            EXPECT_EQ(outcome.applied, 0);
            EXPECT_EQ(cell.features.size(), 3u);
        }
    }
}

// Files GDAL reads otherwise than the checks do, or takes apart without a
// check of its own, are refused before GDAL opens them: a base cell whose
// FRID lists its subfields with a '*' within (GDAL drops the names before
// it and reads OBJL from RCID's bytes: a damaged cell took 2.4 GB so), an
// update whose ATTF ends after a label (GDAL dereferenced the missing value
// and crashed applying it), and an update whose directory gives a field's
// length in other than digits. A refused update leaves the cell at its base.
TEST(S57CellChecks, FilesGdalWouldMisreadAreRefusedBeforeItOpensThem) {
    const auto replace = [](std::vector<char>* bytes, const std::string& from, const std::string& to) {
        ASSERT_EQ(from.size(), to.size());
        const auto at = std::search(bytes->begin(), bytes->end(), from.begin(), from.end());
        ASSERT_NE(at, bytes->end()) << from;
        std::copy(to.begin(), to.end(), at);
    };
    struct Case {
        const char* name;
        bool inUpdate;
        std::function<void(std::vector<char>*)> damage;
        const char* why;
    };
    const std::vector<Case> cases{
        {"repeating group within FRID's subfields", false,
         [&](std::vector<char>* b) { replace(b, "PRIM!GRUP!OBJL", "PRIM!*RUP!OBJL"); },
         ": the field definition of FRID marks a repeating group within its subfield list "
         "(RCNM!RCID!PRIM!*RUP!OBJL!RVER!RUIN)"},
        {"update's ATTF ends after a label", true,
         [&](std::vector<char>* b) { replace(b, std::string("t\0X\x1f\x1e", 5), std::string("t\0\x1ft\x1e", 5)); },
         ": record 2 has attributes (ATTF) that are not whole"},
        {"update's directory gives a length in letters", true,
         [&](std::vector<char>* b) { replace(b, "0001003", "00010A3"); },
         "has field 0001 outside the record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const fs::path base = dir.file("AA5MISR1.000"), update = dir.file("AA5MISR1.001");
        uint32_t buoyRecord = 0;
        s57demo::Feature buoy;
        std::vector<char> baseBytes = MadeCell(base, {}, [&](s57demo::S57Cell* cell) {
            buoyRecord = cell->featureRecordId(0);
            buoy = cell->features()[0];
        });
        s57demo::CellHeader h;
        h.cellName = "AA5MISR1";
        h.update = "1";
        h.issueDate = "20261201";
        h.agency = 1810;
        s57demo::S57Update change(h);
        change.changeAttributes(buoyRecord, buoy, {{s57demo::attl::OBJNAM, "X"}});
        std::string error;
        ASSERT_TRUE(change.write(update.string(), &error)) << error;
        std::vector<char> updateBytes;
        ASSERT_EQ(ReadS57FileBytes(update.string(), &updateBytes, &error), S_OK) << error;
        std::vector<char>& damaged = c.inUpdate ? updateBytes : baseBytes;
        c.damage(&damaged);
        const fs::path& named = c.inUpdate ? update : base;
        std::ofstream(named, std::ios::binary).write(damaged.data(), static_cast<std::streamsize>(damaged.size()));

        CellData cell;
        UpdateOutcome outcome;
        const std::vector<std::string> updates{update.string()};
        const HRESULT hr = ReadS57Cell(base.string(), &cell, &error, &outcome, &updates);
        const std::string& why = c.inUpdate ? outcome.why : error;
        EXPECT_EQ(hr, c.inUpdate ? S_OK : KERNEL_E_BADCELL);
        EXPECT_NE(why.find(named.string()), std::string::npos) << why;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        if (c.inUpdate) {
            EXPECT_EQ(outcome.refusedFile, update.string());
            EXPECT_EQ(outcome.applied, 0);
            EXPECT_EQ(cell.features.size(), 3u);
        }
    }
}

}  // namespace
}  // namespace chartkernel
