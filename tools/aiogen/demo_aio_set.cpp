// The demo AIO database.

#include "tools/aiogen/demo_aio_set.h"

#include <tiffio.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "tools/aiogen/aio_database_writer.h"
#include "tools/s57demo/demo_chart.h"
#include "tools/s57demo/s57_cell.h"

namespace aiogen {

using sdk::geometry::GeometryData;

sdk::GeoIntPoint DemoPoint(double x, double y) {
    const s57demo::LatLon p = s57demo::demoPosition(x, y);
    return sdk::GeoIntPoint{Nrm(p.lon), Nrm(p.lat)};
}

namespace {

GeometryData Rect(double w, double s, double e, double n) {
    return AreaOf({DemoPoint(w, s), DemoPoint(e, s), DemoPoint(e, n), DemoPoint(w, n)});
}

AttributeValue Text(int32_t code, const std::string& text) {
    AttributeValue a;
    a.code = code;
    a.type = 14;
    a.text = text;
    return a;
}

void Classes(AioDatabaseWriter& w) {
    w.AddClass(1, 0, kClassNoInformation, "AIO no information");
    w.AddClass(1, 0, kClassTemporary, "AIO temporary notice");
    w.AddClass(1, 0, kClassPreliminary, "AIO preliminary notice");
    w.AddClass(1, 0, 302, "Coverage");
    w.AddClass(1, 1, kAttrObjnam, "Object name");
    w.AddClass(1, 1, kAttrInform, "Information");
    w.AddClass(1, 1, kAttrSorind, "Source indication");
    w.AddClass(1, 1, kAttrEncaff, "ENC affected");
    w.AddClass(1, 1, kAttrTxtdsc, "Textual description");
    w.AddClass(1, 1, kAttrPicrep, "Pictorial representation");
    w.AddClass(1, 1, 113, "Nature of construction", 2);
    w.AddListedValue(1, 113, 1, "masonry");
    w.AddListedValue(1, 113, 3, "concreted");
}

void Datasets(AioDatabaseWriter& w) {
    // The first covers the whole demo area, the second only its east half.
    // Issued 5 June 2026, updated 10 December 2026; the second has no issue date.
    w.AddDataset(1, "GB800001", 1, 3, 1, Rect(-9000, -8000, 9000, 8000), 1780617600, 1796860800);
    w.AddDataset(2, "GB800002", 2, 0, 1, Rect(0, -8000, 9000, 8000), 0, 1796860800);
}

}  // namespace

const std::vector<DemoNotice>& DemoNotices() {
    static const std::vector<DemoNotice> notices = {
        // T: fairway works west of the island, harbour cell only; it reaches
        // beyond the harbour cell's west limit (x = -2500).
        {{11, 0}, kClassTemporary, "NM T 123/26 Pelvo fairway works", -3500, -400, -1300, 400},
        // P: new depths in the approach north of the island, both cells.
        {{12, 0}, kClassPreliminary, "NM P 45/26 Pelvo north depths", -1500, 1200, 1500, 2800},
        // EP: buoyage south of the island, no ENCAFF (clip rectangle only).
        {{13, 0}, kClassPreliminary, "NM P 46/26 Pelvo buoyage (EP)", -1000, -3200, 1200, -1800},
        // N.I.: in the second dataset, across its west edge (x = 0).
        {{21, 0}, kClassNoInformation, "No information Pelvo east", -1500, 3200, 3500, 4800},
        // P naming a cell that no view shows: never drawn.
        {{14, 0}, kClassPreliminary, "NM P 47/26 Elsewhere", 2000, -3500, 3200, -2500},
    };
    return notices;
}

std::vector<uint8_t> MakeTif(int width, int height) {
    char name[] = "/tmp/aiogen-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return {};
    close(fd);
    std::vector<uint8_t> bytes;
    if (TIFF* tif = TIFFOpen(name, "w")) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
        std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
        bool ok = true;
        for (int y = 0; y < height && ok; ++y) {
            for (int x = 0; x < width; ++x) {
                // Red, green and blue bands from top to bottom.
                const int band = y * 3 / height;
                row[size_t(x) * 3 + 0] = band == 0 ? 220 : 20;
                row[size_t(x) * 3 + 1] = band == 1 ? 200 : 20;
                row[size_t(x) * 3 + 2] = band == 2 ? 230 : 20;
            }
            ok = TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0) >= 0;
        }
        TIFFClose(tif);
        if (ok) {
            std::ifstream in(name, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
    }
    std::remove(name);
    return bytes;
}

bool WriteDemoAioDatabase(const std::filesystem::path& folder, std::string* error) {
    AioDatabaseWriter w;
    if (!w.Open(folder)) {
        *error = w.error();
        return false;
    }
    Classes(w);
    Datasets(w);
    const std::vector<std::string> encaff = {"AA5PELV1", "AA4PELV1, AA5PELV1", "", "", "ZZ5NONE1"};
    const auto& notices = DemoNotices();
    for (size_t i = 0; i < notices.size(); ++i) {
        const DemoNotice& n = notices[i];
        std::vector<AttributeValue> attrs = {Text(kAttrObjnam, n.name),
                                             Text(kAttrInform, "Mariners are advised to navigate with caution."),
                                             Text(kAttrSorind, "GB,GB,reprt,NM 2026")};
        if (!encaff[i].empty()) attrs.push_back(Text(kAttrEncaff, encaff[i]));
        if (i == 0) {
            attrs.push_back(Text(kAttrTxtdsc, "GB_T123.TXT"));
            attrs.push_back(Text(kAttrPicrep, "GB_T123.TIF"));
        }
        if (i == 1) attrs.push_back(Text(kAttrTxtdsc, "GB_P45.TXT,GB_MISSING.TXT"));
        const uint32_t dataset = n.id.first >= 20 ? 2 : 1;
        if (!w.AddFeature(dataset, n.id, n.classCode, Rect(n.west, n.south, n.east, n.north), attrs)) break;
    }
    // A notice of a geometry that cannot be drawn (type 5).
    GeometryData odd = Rect(500, 500, 900, 900);
    odd.type = 5;
    w.AddFeature(1, {15, 0}, kClassTemporary, odd, {Text(kAttrObjnam, "NM T 124/26 Undrawable")});
    const std::string t123 = "NM T 123/26\r\nPelvo fairway: dredging works.\r\nKeep clear of the dredger.\r\n";
    w.AddFile("GB_T123.TXT", std::vector<uint8_t>(t123.begin(), t123.end()));
    const std::string p45 = "NM P 45/26\nNew survey north of Pelvo; depths less than charted.\n";
    w.AddFile("GB_P45.TXT", std::vector<uint8_t>(p45.begin(), p45.end()));
    w.AddFile("GB_T123.TIF", MakeTif(96, 60));
    if (!w.Close()) {
        *error = w.error();
        return false;
    }
    return true;
}

namespace {

// A closed rectangle of the demo frame as one edge from a corner node back to it.
s57demo::SpatialRef RectangleRing(s57demo::S57Cell& cell, double w, double s, double e, double n) {
    const uint32_t corner = cell.addConnectedNode(s57demo::demoPosition(w, s));
    const uint32_t edge = cell.addEdge(
        corner, corner, {s57demo::demoPosition(e, s), s57demo::demoPosition(e, n), s57demo::demoPosition(w, n)});
    return s57demo::edgeRef(edge, s57demo::Orient::Forward, s57demo::Usage::Exterior);
}

void AddArea(s57demo::S57Cell& cell, uint16_t objl, std::vector<std::pair<uint16_t, std::string>> attributes, double w,
             double s, double e, double n) {
    s57demo::Feature f;
    f.objl = objl;
    f.prim = s57demo::Primitive::Area;
    f.attributes = std::move(attributes);
    f.spatial = {RectangleRing(cell, w, s, e, n)};
    cell.addFeature(std::move(f));
}

}  // namespace

bool WriteDemoAioExchangeSet(const std::filesystem::path& folder, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder / "AIO", ec);
    {
        std::ofstream serial(folder / "SERIAL.AIO", std::ios::binary);
        serial << "GBWK50_26   20261210AIO       02.00 01X01\x0b\r\n";
    }
    const std::vector<std::string> encaff = {"AA5PELV1", "AA4PELV1, AA5PELV1", "", "", "ZZ5NONE1"};
    const auto& notices = DemoNotices();
    // Dataset 1 covers the whole demo area and is on update 3; dataset 2 only the east half.
    s57demo::S57Cell first({"GB800001", 5, 0, "1", "3", "20260605"});
    s57demo::S57Cell second({"GB800002", 6, 0, "2", "0", "20261210"});
    AddArea(first, 302, {{18, "1"}}, -9000, -8000, 9000, 8000);
    AddArea(second, 302, {{18, "1"}}, 0, -8000, 9000, 8000);
    for (size_t i = 0; i < notices.size(); ++i) {
        const DemoNotice& n = notices[i];
        std::vector<std::pair<uint16_t, std::string>> attrs = {
            {kAttrObjnam, n.name}, {kAttrInform, "Mariners are advised to navigate with caution."},
            {kAttrSorind, "GB,GB,reprt,NM 2026"}};
        if (!encaff[i].empty()) attrs.push_back({kAttrEncaff, encaff[i]});
        if (i == 0) {
            attrs.push_back({kAttrTxtdsc, "GB_T123.TXT"});
            attrs.push_back({kAttrPicrep, "GB_T123.TIF"});
        }
        if (i == 1) attrs.push_back({kAttrTxtdsc, "GB_P45.TXT,GB_MISSING.TXT"});
        AddArea(n.id.first >= 20 ? second : first, static_cast<uint16_t>(n.classCode), std::move(attrs), n.west, n.south,
                n.east, n.north);
    }
    if (!first.write((folder / "AIO" / "GB800001.000").string(), error) ||
        !second.write((folder / "AIO" / "GB800002.000").string(), error))
        return false;
    std::ofstream(folder / "AIO" / "GB_T123.TXT", std::ios::binary)
        << "NM T 123/26\r\nPelvo fairway: dredging works.\r\nKeep clear of the dredger.\r\n";
    std::ofstream(folder / "AIO" / "GB_P45.TXT", std::ios::binary)
        << "NM P 45/26\nNew survey north of Pelvo; depths less than charted.\n";
    const std::vector<uint8_t> tif = MakeTif(96, 60);
    std::ofstream(folder / "AIO" / "GB_T123.TIF", std::ios::binary)
        .write(reinterpret_cast<const char*>(tif.data()), static_cast<std::streamsize>(tif.size()));
    return true;
}

bool WriteManyNotices(const std::filesystem::path& folder, int count, std::string* error) {
    AioDatabaseWriter w;
    if (!w.Open(folder)) {
        *error = w.error();
        return false;
    }
    Classes(w);
    Datasets(w);
    const int32_t classes[3] = {kClassTemporary, kClassPreliminary, kClassNoInformation};
    for (int i = 0; i < count; ++i) {
        // A grid of small overlapping notices over the approach cell.
        const double x = -6500 + (i % 25) * 520.0, y = -6000 + (i / 25) * 600.0;
        const std::string name = "NM " + std::to_string(i) + "/26";
        std::vector<AttributeValue> attrs = {Text(kAttrObjnam, name)};
        if (i % 2) attrs.push_back(Text(kAttrEncaff, "AA4PELV1;AA5PELV1"));
        GeometryData g = AreaOf({DemoPoint(x, y), DemoPoint(x + 700, y + 100), DemoPoint(x + 650, y + 800),
                                 DemoPoint(x + 100, y + 700), DemoPoint(x - 50, y + 350)});
        if (!w.AddFeature(1, {static_cast<uint32_t>(100 + i), 0}, classes[i % 3], g, attrs)) break;
    }
    if (!w.Close()) {
        *error = w.error();
        return false;
    }
    return true;
}

}  // namespace aiogen
