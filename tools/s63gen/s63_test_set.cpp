// The scheme's 512-bit DSA keys can only be made through the library's
// older DSA interface, which OpenSSL 3 marks deprecated.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "tools/s63gen/s63_test_set.h"

#include <openssl/bn.h>
#include <openssl/dsa.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "S63Loader/exchange_set_files.h"
#include "S63Loader/exchange_set_records.h"
#include "S63Loader/s63_manager.h"
#include "platform/win/file_replace.h"
#include "platform/zip/zip_archive.h"
#include "tools/s57demo/catalog_writer.h"

namespace s63gen {

namespace fs = std::filesystem;
using s63loader::Bytes;

struct DsaKeyPair::Impl {
    EVP_PKEY* key = nullptr;  // owns the DSA
    ~Impl() { EVP_PKEY_free(key); }
    const DSA* dsa() const { return EVP_PKEY_get0_DSA(key); }
};

namespace {

Bytes Padded(const BIGNUM* n, int size) {
    Bytes out(static_cast<size_t>(size));
    BN_bn2binpad(n, out.data(), size);
    return out;
}

}  // namespace

DsaKeyPair::DsaKeyPair(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
DsaKeyPair::DsaKeyPair(DsaKeyPair&&) noexcept = default;
DsaKeyPair& DsaKeyPair::operator=(DsaKeyPair&&) noexcept = default;
DsaKeyPair::~DsaKeyPair() = default;

DsaKeyPair DsaKeyPair::Generate() {
    for (;;) {
        DSA* dsa = DSA_new();
        if (!dsa || DSA_generate_parameters_ex(dsa, 512, nullptr, 0, nullptr, nullptr, nullptr) != 1 ||
            DSA_generate_key(dsa) != 1) {
            DSA_free(dsa);
            throw std::runtime_error("DSA key generation failed");
        }
        const BIGNUM *p = nullptr, *q = nullptr, *g = nullptr, *y = nullptr;
        DSA_get0_pqg(dsa, &p, &q, &g);
        DSA_get0_key(dsa, &y, nullptr);
        if (BN_num_bytes(p) != 64 || BN_num_bytes(q) != 20 || BN_num_bytes(g) != 64 || BN_num_bytes(y) != 64) {
            DSA_free(dsa);
            continue;
        }
        auto impl = std::make_unique<Impl>();
        impl->key = EVP_PKEY_new();
        if (!impl->key || EVP_PKEY_assign_DSA(impl->key, dsa) != 1) {
            DSA_free(dsa);
            throw std::runtime_error("DSA key wrapping failed");
        }
        return DsaKeyPair(std::move(impl));
    }
}

s63loader::S63_PublicKey DsaKeyPair::PublicKey() const {
    const BIGNUM *p = nullptr, *q = nullptr, *g = nullptr, *y = nullptr;
    DSA_get0_pqg(impl_->dsa(), &p, &q, &g);
    DSA_get0_key(impl_->dsa(), &y, nullptr);
    s63loader::S63_PublicKey key;
    key.p = Padded(p, 64);
    key.q = Padded(q, 20);
    key.g = Padded(g, 64);
    key.y = Padded(y, 64);
    key.valid = true;
    return key;
}

s63loader::S63_Signature DsaKeyPair::Sign(const s63loader::FileDigest& digest) const {
    DSA_SIG* signature =
        DSA_do_sign(digest.bytes.data(), static_cast<int>(digest.bytes.size()), const_cast<DSA*>(impl_->dsa()));
    if (!signature) throw std::runtime_error("DSA signing failed");
    const BIGNUM *r = nullptr, *s = nullptr;
    DSA_SIG_get0(signature, &r, &s);
    s63loader::S63_Signature out{Padded(r, 20), Padded(s, 20)};
    DSA_SIG_free(signature);
    return out;
}

bool DsaKeyPair::WriteCertificate(const std::string& path, const std::string& commonName, const DsaKeyPair* issuer,
                                  int fromDays, int toDays) const {
    const DsaKeyPair& signer = issuer ? *issuer : *this;
    X509* certificate = X509_new();
    if (!certificate) return false;
    bool ok = X509_set_version(certificate, 2) == 1 && ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1) == 1 &&
              X509_gmtime_adj(X509_getm_notBefore(certificate), static_cast<long>(fromDays) * 86400) &&
              X509_gmtime_adj(X509_getm_notAfter(certificate), static_cast<long>(toDays) * 86400) &&
              X509_set_pubkey(certificate, impl_->key) == 1;
    X509_NAME* name = X509_get_subject_name(certificate);
    ok = ok && X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                          reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0) == 1;
    ok = ok && X509_set_issuer_name(certificate, name) == 1;  // the import reads the key only
    ok = ok && X509_sign(certificate, signer.impl_->key, EVP_sha256()) > 0;
    unsigned char* der = nullptr;
    const int length = ok ? i2d_X509(certificate, &der) : 0;
    X509_free(certificate);
    if (length <= 0) return false;
    const bool written = win::ReplaceFileContents(path, std::string(reinterpret_cast<char*>(der), length));
    OPENSSL_free(der);
    return written;
}

std::string KeyText(const s63loader::S63_PublicKey& key) {
    std::vector<std::string> lines;
    key.WriteKeyText(&lines);
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

namespace {

std::string SignatureLines(const s63loader::S63_Signature& signature) {
    auto number = [](const Bytes& bytes) {
        std::string text;
        s63loader::BytesToHexText(bytes, &text, true);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text + ".";
    };
    return "// Signature part R:\r\n" + number(signature.r) + "\r\n// Signature part S:\r\n" + number(signature.s) +
           "\r\n";
}

}  // namespace

bool WriteSignatureFile(const std::string& signaturePath, const std::string& cellPath, const DsaKeyPair& server,
                        const DsaKeyPair& authority) {
    s63loader::FileDigest cellDigest;
    if (s63loader::CalcFileSha1(&cellDigest, cellPath, 0) != 0) return false;
    const std::string keyText = KeyText(server.PublicKey());
    // The authority signs the key text as it stands in the file.
    const std::string keyFile = signaturePath + ".key";
    if (!win::ReplaceFileContents(keyFile, keyText)) return false;
    s63loader::FileDigest keyDigest;
    const int32_t digested = s63loader::CalcFileSha1(&keyDigest, keyFile, 0);
    std::error_code ec;
    fs::remove(keyFile, ec);
    if (digested != 0) return false;
    return win::ReplaceFileContents(
        signaturePath, SignatureLines(server.Sign(cellDigest)) + SignatureLines(authority.Sign(keyDigest)) + keyText);
}

bool WriteSerial(const std::string& path, const std::string& dataServer, const std::string& issue,
                 const std::string& date, const std::string& type, int mediumNumber, int mediaCount) {
    char line[64];
    std::snprintf(line, sizeof line, "%-2.2s%-10.10s%-8.8s%-10.10s02.00 %02dX%02d", dataServer.c_str(), issue.c_str(),
                  date.c_str(), type.c_str(), mediumNumber, mediaCount);
    return win::ReplaceFileContents(path, std::string(line) + "\x0b\x0d\x0a");
}

bool BuildS63Set(const std::string& sourceEncRoot, const std::string& destination, const DsaKeyPair& authority,
                 const DsaKeyPair& server, const S63SetOptions& options, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    s63loader::S63Manager reader(destination);
    s63loader::S63_CD source;
    source.manager = &reader;
    source.catalogueFolder = sourceEncRoot + "/";
    if (const int32_t r = source.ReadCatalogue(sourceEncRoot + "/CATALOG.031"); r < 0)
        return fail("the source catalogue cannot be read: " + std::to_string(r));

    const std::string encRoot = destination + "/ENC_ROOT";
    std::error_code ec;
    fs::create_directories(encRoot, ec);
    fs::create_directories(destination + "/INFO", ec);
    if (!WriteSerial(destination + "/SERIAL.ENC", options.dataServer, options.issue, options.date, options.type,
                     options.mediumNumber))
        return fail("SERIAL.ENC cannot be written");
    if (options.ihoCertificate && !authority.WriteCertificate(destination + "/IHO.CRT", "IHO", nullptr))
        return fail("IHO.CRT cannot be written");
    if (options.dataServerCertificate &&
        !server.WriteCertificate(destination + "/PRIMAR.CRT", options.dataServer, &authority))
        return fail("PRIMAR.CRT cannot be written");

    if (!win::ReplaceFileContents(destination + "/INFO/PRODUCTS.TXT",
                                  ":DATE " + options.date + " 00:00\r\n:VERSION 2\r\n:CONTENT FULL\r\n:ENC\r\n"))
        return fail("PRODUCTS.TXT cannot be written");
    std::vector<s57demo::CatalogEntry> entries;
    entries.push_back({"CATALOG.031", "ASC", false, 0, 0, 0, 0, "", ""});
    if (options.readme) {
        if (!win::ReplaceFileContents(encRoot + "/README.TXT", "Test exchange set; not for navigation.\r\n"))
            return fail("README.TXT cannot be written");
        entries.push_back({"README.TXT", "TXT", false, 0, 0, 0, 0, s57demo::fileCrc(encRoot + "/README.TXT"), ""});
    }
    for (const auto& [name, cell] : source.cells) {
        if (!options.cellFiles.empty() &&
            std::find(options.cellFiles.begin(), options.cellFiles.end(), name) == options.cellFiles.end())
            continue;
        s63loader::S57_VerifyData header;
        s63loader::S63_CD scratch;
        if (scratch.ReadCellHeader(cell.filePath, &header, nullptr) < 0) return fail(name + ": no header");
        const std::string cellName = cell.CellName();
        const std::string folder = cellName.substr(0, 2) + "\\" + cellName + "\\" + std::to_string(header.edition) +
                                   "\\" + std::to_string(header.update) + "\\";
        const std::string localFolder = encRoot + "/" + s63loader::ToLocalPath(folder);
        fs::create_directories(localFolder, ec);
        const std::string zipped = localFolder + name;
        if (platform::zip::WriteZip(zipped, {{name, "", cell.filePath}}) != platform::zip::ZipError::kNone)
            return fail(name + ": cannot be zipped");
        std::string comment =
            "VERSION=1.0,EDTN=" + std::to_string(header.edition) + ",UPDN=" + std::to_string(header.update) +
            ",UADT=" + s63loader::DayText(header.updateDate) + ",ISDT=" + s63loader::DayText(header.issueDate);
        entries.push_back({folder + name, "BIN", true, cell.southLatitude, cell.westLongitude, cell.northLatitude,
                           cell.eastLongitude, s57demo::fileCrc(cell.filePath), comment});
        if (options.signatures) {
            const std::string signatureName = s63loader::ToLetterBandName(cellName) + name.substr(8);
            if (!WriteSignatureFile(localFolder + signatureName, zipped, server, authority))
                return fail(name + ": cannot be signed");
            entries.push_back(
                {folder + signatureName, "ASC", false, 0, 0, 0, 0, s57demo::fileCrc(localFolder + signatureName), ""});
        }
    }
    std::string why;
    if (!s57demo::writeCatalog(encRoot + "/CATALOG.031", entries, &why)) return fail(why);
    return true;
}

bool InstallCertificate(const std::string& certFolder, const std::string& name, const std::string& certificate,
                        const s63loader::S63_PublicKey& key, bool trusted) {
    std::error_code ec;
    fs::create_directories(certFolder, ec);
    const std::string stem = certFolder + "/" + name;
    fs::copy_file(certificate, stem + ".CRT", fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
    uint32_t running = 0;
    if (s63loader::CalcFileCrc32(&running, stem + ".CRT") != 0) return false;
    const std::string crc = s63loader::Crc32ToText(running);
    if (!win::ReplaceFileContents(stem + ".LOADED", crc + "\r\n") ||
        !win::ReplaceFileContents(stem + ".TXT", KeyText(key)))
        return false;
    if (trusted) return win::ReplaceFileContents(stem + ".TRUSTED", crc + "\r\n");
    fs::remove(stem + ".TRUSTED", ec);
    return true;
}

}  // namespace s63gen
