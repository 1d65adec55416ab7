// Any bytes as one of the files of an S-63 medium, the reader chosen by the
// first byte: the serial file, the catalogue, a cell's header, MEDIA.TXT,
// PRODUCTS.TXT, STATUS.LST, a certificate, a key text, a signature file
// (verified against the IHO key text of the seeds), and the installed base
// media list. Each answers with a result code, never a crash.

#include <cstdint>
#include <string>
#include <vector>

#include "S63Loader/dsa_keys.h"
#include "S63Loader/exchange_set_records.h"
#include "S63Loader/media_listing.h"
#include "S63Loader/product_listing.h"
#include "S63Loader/s63_manager.h"
#include "fuzz/files/scratch_file.h"
#include "fuzz/s63/scratch_manager.h"

namespace s63 = s63loader;
using fuzzfiles::Require;
using fuzzs63::Manager;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int reader = data[0] % 10;
    const int skip = data[1] % 3;
    static const char* const kNames[] = {"SERIAL.ENC", "CATALOG.031", "GB100001.000", "MEDIA.TXT", "PRODUCTS.TXT",
                                         "STATUS.LST", "IHO.CRT",     "IHO.PUB",      "GB100001.000.SIG", "bases.dat"};
    const std::string path = fuzzfiles::WriteScratch(kNames[reader], data + 2, size - 2).string();
    s63::S63Manager& manager = Manager();
    switch (reader) {
        case 0: {
            s63::S63_CD cd;
            cd.manager = &manager;
            const int32_t r = cd.ReadSerial(path);
            Require(r <= 0);
            break;
        }
        case 1: {
            s63::S63_CD cd;
            cd.manager = &manager;
            cd.ReadCatalogue(path);
            break;
        }
        case 2: {
            s63::S63_CD cd;
            cd.manager = &manager;
            s63::S57_VerifyData header;
            std::vector<std::string> names;
            cd.ReadCellHeader(path, &header, skip ? &names : nullptr);
            break;
        }
        case 3: {
            s63::S63_MediaListing listing;
            listing.owner = &manager;
            listing.ReadMediaFile(path);
            break;
        }
        case 4: {
            s63::S63_ProductListing products;
            products.ReadProductsFile(path, "GB");
            break;
        }
        case 5: {
            s63::S63_BaseListing status;
            status.ReadStatusList(path);
            break;
        }
        case 6: {
            s63::S63_PublicKey key;
            if (key.ReadCertificate(path) == 0) {
                std::vector<std::string> lines;
                key.WriteKeyText(&lines);
            }
            break;
        }
        case 7: {
            s63::S63_PublicKey key;
            if (key.ReadKeyText(path, skip) == 0 && key.IsComplete()) {
                std::vector<std::string> lines;
                key.WriteKeyText(&lines);
                Require(lines.size() == 8);
            }
            break;
        }
        case 8: {
            s63::S63_Signature signature;
            s63::FileDigest digest;
            s63::CalcFileSha1(&digest, path, skip);
            if (signature.ReadSignatureFile(path, skip) == 0) {
                static s63::S63_PublicKey key = [] {
                    s63::S63_PublicKey k;
                    k.p.assign(64, 0x97);
                    k.q.assign(20, 0x89);
                    k.g.assign(64, 0x05);
                    k.y.assign(64, 0x33);
                    k.valid = true;
                    return k;
                }();
                signature.Verify(&key, &digest);
            }
            break;
        }
        default: {
            s63::S63_BaseListing bases;
            if (bases.LoadFromFile(path) == 0) bases.SaveToFile((fuzzfiles::ScratchFolder() / "bases.out").string());
            break;
        }
    }
    return 0;
}
