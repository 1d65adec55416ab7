#include "platform/iso8211/catalogue_file.h"

#include <memory>

#include "platform/iso8211/iso8211.h"

namespace iso8211 {

bool WriteCatalogue(const std::string& path, const std::vector<CatalogueEntry>& entries, std::string* error) {
    DDFModule module;
    module.Initialize('3', 'L', 'E', '1', ' ', " ! ", 3, 4, 4);
    auto control = std::make_unique<DDFFieldDefn>();
    control->Create("0000", "", "0001CATD", dsc_elementary, dtc_char_string);
    module.AddField(std::move(control));
    auto id = std::make_unique<DDFFieldDefn>();
    id->Create("0001", "ISO 8211 Record Identifier", "", dsc_elementary, dtc_bit_string, "(b12)");
    module.AddField(std::move(id));
    auto catd = std::make_unique<DDFFieldDefn>();
    catd->Create("CATD", "Catalog Directory field", "", dsc_vector, dtc_mixed_data_type);
    const char* subfields[][2] = {{"RCNM", "A(2)"}, {"RCID", "I(10)"}, {"FILE", "A"}, {"LFIL", "A"},
                                  {"VOLM", "A"},    {"IMPL", "A(3)"},  {"SLAT", "R"}, {"WLON", "R"},
                                  {"NLAT", "R"},    {"ELON", "R"},     {"CRCS", "A"}, {"COMT", "A"}};
    for (const auto& s : subfields) catd->AddSubfield(s[0], s[1]);
    module.AddField(std::move(catd));

    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    if (!module.Create(path)) return fail(module.GetLastError());

    int number = 1;
    for (const auto& entry : entries) {
        DDFRecord record(&module);
        DDFField* field = record.AddField(module.FindFieldDefn("0001"));
        const int identifier = entry.recordIdentifier < 0 ? number : entry.recordIdentifier;
        const char raw[2] = {static_cast<char>(identifier & 0xff), static_cast<char>((identifier >> 8) & 0xff)};
        record.SetFieldRaw(field, 0, raw, 2);
        record.AddField(module.FindFieldDefn("CATD"));
        bool ok = record.SetStringSubfield("CATD", 0, "RCNM", 0, "CD") &&
                  record.SetIntSubfield("CATD", 0, "RCID", 0, number) &&
                  record.SetStringSubfield("CATD", 0, "FILE", 0, entry.file) &&
                  record.SetStringSubfield("CATD", 0, "VOLM", 0, "V01X01") &&
                  record.SetStringSubfield("CATD", 0, "IMPL", 0, entry.implementation) &&
                  record.SetStringSubfield("CATD", 0, "CRCS", 0, entry.crc) &&
                  record.SetStringSubfield("CATD", 0, "COMT", 0, entry.comment);
        if (entry.hasCoverage) {
            ok = ok && record.SetFloatSubfield("CATD", 0, "SLAT", 0, entry.south) &&
                 record.SetFloatSubfield("CATD", 0, "WLON", 0, entry.west) &&
                 record.SetFloatSubfield("CATD", 0, "NLAT", 0, entry.north) &&
                 record.SetFloatSubfield("CATD", 0, "ELON", 0, entry.east);
        }
        if (!ok) return fail("entry " + entry.file + " does not fit the catalogue fields");
        if (!record.Write()) return fail(module.GetLastError());
        ++number;
    }
    if (!module.Close()) return fail(module.GetLastError());
    return true;
}

}  // namespace iso8211
