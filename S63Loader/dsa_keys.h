#pragma once

// DSA public keys, their key texts and X.509 certificates, the signature
// files of cells, SHA-1 digests of files and the verification of a
// signature, as the S-63 data protection scheme uses them: 512-bit keys
// (p, g and y of 64 bytes, q of 20), signatures over SHA-1 digests.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "S63Loader/exchange_set_files.h"

struct evp_pkey_st;

namespace s63loader {

struct EvpKeyFree {
    void operator()(evp_pkey_st* key) const;
};
using DsaKey = std::unique_ptr<evp_pkey_st, EvpKeyFree>;

// A DSA public key, in the certificate store and on a medium. The readers
// set valid and expired only, and clear no flag.
struct S63_PublicKey {
    Bytes p, q, g, y;  // big-endian
    std::string name;  // of the certificate; "IHO" is the scheme administrator's
    bool valid = false;
    bool keyTextMatches = false;
    bool trusted = false;
    bool expired = false;
    bool keyTextUnreadable = false;

    // The eight lines of a key text after `skip` lines: 0; -1 format error;
    // -23 no path or no file; -3 exception.
    int32_t ReadKeyText(const std::string& path, int skip);
    // A DER certificate with a DSA key of the sizes above: 0; -22 unreadable
    // or unsuitable; -23 no path or no file; -47 expired, also when the end
    // of its validity cannot be compared (the numbers stay for display).
    int32_t ReadCertificate(const std::string& path);
    // Appends the eight lines of the key text.
    int32_t WriteKeyText(std::vector<std::string>* lines) const;
    // The key for OpenSSL; empty unless complete.
    DsaKey MakeDsa() const;

    // valid, and the four numbers have their sizes.
    bool IsComplete() const;
    // A trusted certificate that may verify: complete, matched and trusted,
    // neither expired nor with an unreadable key text.
    bool IsUsable() const;
    bool SameNumbers(const S63_PublicKey& other) const;
};

struct FileDigest {
    std::array<uint8_t, 20> bytes{};
    bool valid = false;
};

// SHA-1 of a file after `skip` CR LF line ends: 0; -1 missing, empty or too
// short; -2 no path; -3 exception.
int32_t CalcFileSha1(FileDigest* digest, const std::string& path, int skip);

struct S63_Signature {
    Bytes r, s;  // 20 bytes each

    // The four signature lines after `skip` lines: 0; -1 format error; -2 no
    // path; -27 no file; -3 exception.
    int32_t ReadSignatureFile(const std::string& path, int skip);
    // 0 valid; -29 does not match; -26 unusable input or a failure of the
    // crypto library; -3 exception.
    int32_t Verify(const S63_PublicKey* key, const FileDigest* digest) const;
};

}  // namespace s63loader
