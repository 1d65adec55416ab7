#pragma once

// Signed S-63 media made from plain S-57 cells, for tests, benchmarks and
// the demo: a scheme administrator and data servers with 512-bit DSA keys
// (the size the scheme uses; `openssl genpkey` refuses it, the library's
// own key generation does not), their certificates and key texts, signature
// files, serial files and catalogues. Nothing here is real S-63 data.

#include <memory>
#include <string>
#include <vector>

#include "S63Loader/dsa_keys.h"

namespace s63gen {

// A DSA key pair whose p, g and y fill their 64 bytes (a leading zero byte
// would make the certificate unreadable for the import).
class DsaKeyPair {
public:
    static DsaKeyPair Generate();
    DsaKeyPair(DsaKeyPair&&) noexcept;
    DsaKeyPair& operator=(DsaKeyPair&&) noexcept;
    ~DsaKeyPair();

    s63loader::S63_PublicKey PublicKey() const;
    // The signature of a 20-byte digest, R and S of 20 bytes each.
    s63loader::S63_Signature Sign(const s63loader::FileDigest& digest) const;
    // A DER X.509 certificate of this key, signed by `issuer` (itself when
    // null), valid from `fromDays` to `toDays` days after now.
    bool WriteCertificate(const std::string& path, const std::string& commonName, const DsaKeyPair* issuer,
                          int fromDays = -1, int toDays = 3650) const;

private:
    struct Impl;
    explicit DsaKeyPair(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The key text of a public key, lines ended by CR LF.
std::string KeyText(const s63loader::S63_PublicKey& key);
// Writes the signature file of a cell file: the data server's signature of
// the cell, the authority's signature of the data server's key text, and
// the key text.
bool WriteSignatureFile(const std::string& signaturePath, const std::string& cellPath, const DsaKeyPair& server,
                        const DsaKeyPair& authority);
// SERIAL.ENC: data server, issue, date (yyyymmdd), "BASE" or "UPDATE",
// version 02.00 with medium number and count.
bool WriteSerial(const std::string& path, const std::string& dataServer, const std::string& issue,
                 const std::string& date, const std::string& type, int mediumNumber = 1, int mediaCount = 1);

struct S63SetOptions {
    std::string dataServer = "PM";
    std::string issue = "WK50_26";
    std::string date = "20261201";
    std::string type = "BASE";
    int mediumNumber = 1;
    std::vector<std::string> cellFiles;  // file names to take (empty: every cell file)
    bool ihoCertificate = true;          // IHO.CRT of the authority on the medium
    bool dataServerCertificate = true;   // PRIMAR.CRT of the data server
    bool signatures = true;
    bool readme = true;
};

// Builds a hierarchical S-63 exchange set in `destination` from the cell
// files of a plain S-57 ENC_ROOT (with its CATALOG.031): each cell file is
// zipped under its own name, signed by `server` whose key `authority`
// signs, and listed in the catalogue with the CRC of the cell inside.
// False with the reason in *error.
bool BuildS63Set(const std::string& sourceEncRoot, const std::string& destination, const DsaKeyPair& authority,
                 const DsaKeyPair& server, const S63SetOptions& options, std::string* error);

// An S63SYS/CERT entry: NAME.CRT copied, NAME.LOADED (and NAME.TRUSTED when
// trusted) holding its CRC text, and NAME.TXT with its key text.
bool InstallCertificate(const std::string& certFolder, const std::string& name, const std::string& certificate,
                        const s63loader::S63_PublicKey& key, bool trusted);

}  // namespace s63gen
