#include "bench/support/signed_s63_set.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/iso8211/catalogue_file.h"

namespace fs = std::filesystem;

namespace benchsupport {

SignedS63Set::SignedS63Set() {
    // A plain set of copies of the demo harbour cell under 300 names.
    const fs::path source = dir.file("source");
    fs::create_directories(source);
    std::vector<iso8211::CatalogueEntry> entries{{"CATALOG.031", "ASC"}};
    for (int i = 0; i < kCells; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "AA5B%04d.000", i);
        fs::copy_file(fs::path(PELVO_DEMO_ENC_ROOT) / "AA5PELV1" / "AA5PELV1.000", source / name);
        entries.push_back({name, "BIN", true, 58.8, 10.6, 59.0, 10.8, "",
                           "VERSION=1.0,EDTN=1,UPDN=0,UADT=20261201,ISDT=20261201"});
    }
    std::string error;
    if (!iso8211::WriteCatalogue((source / "CATALOG.031").string(), entries, &error) ||
        !s63gen::BuildS63Set(source.string(), dir.file("set").string(), administrator, server, {}, &error))
        std::fprintf(stderr, "the S-63 benchmark set was not built: %s\n", error.c_str());
    set = dir.file("set").string();
}

s63loader::S63_PublicKey SignedS63Set::TrustedAdministrator() const {
    s63loader::S63_PublicKey key = administrator.PublicKey();
    key.name = "IHO";
    key.keyTextMatches = key.trusted = true;
    return key;
}

SignedS63Set& SharedSignedS63Set() {
    static SignedS63Set set;
    return set;
}

}  // namespace benchsupport
