#include "S63Loader/dsa_keys.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/dsa.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/x509.h>

#include <cstdio>
#include <fstream>

namespace s63loader {

namespace {

constexpr size_t kBig = 64, kSmall = 20;

struct BnFree {
    void operator()(BIGNUM* n) const { BN_free(n); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

std::string Trim(const std::string& line) {
    size_t start = 0, end = line.size();
    while (start < end && static_cast<unsigned char>(line[start]) <= ' ') ++start;
    while (end > start && static_cast<unsigned char>(line[end - 1]) <= ' ') --end;
    return line.substr(start, end - start);
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool ContainsNoCase(const std::string& line, const char* header) {
    return Lower(line).find(Lower(header)) != std::string::npos;
}

// The digits of a number line, blanks and dots removed.
std::string NumberDigits(const std::string& line) {
    std::string out;
    for (char c : Trim(line))
        if (c != ' ' && c != '.') out += c;
    return out;
}

// Reads header and number lines in turn after `skip` lines; `expect` gives,
// per state, the header text or (null) the digit count of a number line.
struct LineState {
    const char* header;
    size_t digits;
    Bytes* target;
};

int32_t ReadStates(const std::string& path, int skip, const LineState* states, int count) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    int state = -skip;
    std::string line;
    while (state < count && std::getline(in, line)) {
        if (state >= 0) {
            const LineState& s = states[state];
            if (s.header) {
                if (!ContainsNoCase(Trim(line), s.header)) return -1;
            } else {
                const std::string digits = NumberDigits(line);
                if (digits.size() != s.digits || HexTextToBytes(digits, s.target) != 0) return -1;
            }
        }
        ++state;
    }
    return state == count ? 0 : -1;
}

Bn ToBn(const Bytes& bytes) { return Bn(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr)); }

bool FromBn(const BIGNUM* n, size_t size, Bytes* out) {
    if (!n) return false;
    const int length = BN_num_bytes(n);
    if (length <= 0 || static_cast<size_t>(length) != size) return false;
    out->assign(size, 0);
    return BN_bn2bin(n, out->data()) == length;
}

}  // namespace

void EvpKeyFree::operator()(evp_pkey_st* key) const { EVP_PKEY_free(key); }

bool S63_PublicKey::IsComplete() const {
    return valid && p.size() == kBig && q.size() == kSmall && g.size() == kBig && y.size() == kBig;
}

bool S63_PublicKey::IsUsable() const {
    return IsComplete() && keyTextMatches && trusted && !expired && !keyTextUnreadable;
}

bool S63_PublicKey::SameNumbers(const S63_PublicKey& other) const {
    return p == other.p && q == other.q && g == other.g && y == other.y;
}

int32_t S63_PublicKey::ReadKeyText(const std::string& path, int skip) {
    if (path.empty() || !FileExists(path)) return -23;
    try {
        const LineState states[] = {{"// BIG p", 0, nullptr},  {nullptr, 2 * kBig, &p},  {"// BIG q", 0, nullptr},
                                    {nullptr, 2 * kSmall, &q}, {"// BIG g", 0, nullptr}, {nullptr, 2 * kBig, &g},
                                    {"// BIG y", 0, nullptr},  {nullptr, 2 * kBig, &y}};
        if (ReadStates(path, skip, states, 8) != 0) return -1;
        valid = true;
        return 0;
    } catch (const std::exception&) { return -3; }
}

int32_t S63_PublicKey::ReadCertificate(const std::string& path) {
    if (path.empty() || !FileExists(path)) return -23;
    p.clear();
    q.clear();
    g.clear();
    y.clear();
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.eof() && in.fail()) return -22;
    }
    if (bytes.empty()) return -22;
    const unsigned char* cursor = reinterpret_cast<const unsigned char*>(bytes.data());
    std::unique_ptr<X509, decltype(&X509_free)> certificate(d2i_X509(nullptr, &cursor, static_cast<long>(bytes.size())),
                                                            &X509_free);
    if (!certificate) return -22;
    EVP_PKEY* key = X509_get0_pubkey(certificate.get());  // owned by the certificate
    if (!key || EVP_PKEY_get_base_id(key) != EVP_PKEY_DSA) return -22;
    BIGNUM *bp = nullptr, *bq = nullptr, *bg = nullptr, *by = nullptr;
    EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_FFC_P, &bp);
    EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_FFC_Q, &bq);
    EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_FFC_G, &bg);
    EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_PUB_KEY, &by);
    const Bn np(bp), nq(bq), ng(bg), ny(by);
    Bytes kp, kq, kg, ky;
    if (!FromBn(np.get(), kBig, &kp) || !FromBn(nq.get(), kSmall, &kq) || !FromBn(ng.get(), kBig, &kg) ||
        !FromBn(ny.get(), kBig, &ky))
        return -22;
    p = std::move(kp);
    q = std::move(kq);
    g = std::move(kg);
    y = std::move(ky);
    // A validity end that cannot be compared is not taken as still valid.
    if (X509_cmp_current_time(X509_get0_notAfter(certificate.get())) <= 0) {
        expired = true;
        return -47;
    }
    valid = true;
    return 0;
}

int32_t S63_PublicKey::WriteKeyText(std::vector<std::string>* lines) const {
    if (!lines) return -2;
    const std::pair<const char*, const Bytes*> numbers[] = {
        {"// BIG p", &p}, {"// BIG q", &q}, {"// BIG g", &g}, {"// BIG y", &y}};
    for (const auto& [header, number] : numbers) {
        lines->push_back(header);
        std::string text;
        if (const int32_t r = BytesToHexText(*number, &text, true); r < 0) return r;
        lines->push_back(Trim(text) + ".");
    }
    return 0;
}

DsaKey S63_PublicKey::MakeDsa() const {
    if (!IsComplete()) return {};
    const Bn np = ToBn(p), nq = ToBn(q), ng = ToBn(g), ny = ToBn(y);
    if (!np || !nq || !ng || !ny) return {};
    std::unique_ptr<OSSL_PARAM_BLD, decltype(&OSSL_PARAM_BLD_free)> build(OSSL_PARAM_BLD_new(), &OSSL_PARAM_BLD_free);
    if (!build || !OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_FFC_P, np.get()) ||
        !OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_FFC_Q, nq.get()) ||
        !OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_FFC_G, ng.get()) ||
        !OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_PUB_KEY, ny.get()))
        return {};
    std::unique_ptr<OSSL_PARAM, decltype(&OSSL_PARAM_free)> params(OSSL_PARAM_BLD_to_param(build.get()),
                                                                   &OSSL_PARAM_free);
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        EVP_PKEY_CTX_new_from_name(nullptr, "DSA", nullptr), &EVP_PKEY_CTX_free);
    EVP_PKEY* key = nullptr;
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) <= 0 ||
        EVP_PKEY_fromdata(context.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) <= 0)
        return {};
    return DsaKey(key);
}

int32_t CalcFileSha1(FileDigest* digest, const std::string& path, int skip) {
    if (path.empty()) return -2;
    if (!digest || !FileExists(path)) return -1;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha1(), nullptr) != 1) return -1;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return -1;
    if (std::fseek(file.get(), 0, SEEK_END) != 0 || std::ftell(file.get()) <= 0 ||
        std::fseek(file.get(), 0, SEEK_SET) != 0)
        return -1;
    // Only CR LF ends a line here: the signed part of a signature file starts
    // after the eighth CR LF, so a file with bare LF does not verify.
    int ends = 0, previous = -1;
    while (ends < skip) {
        const int c = std::fgetc(file.get());
        if (c == EOF) return -1;
        if (c == '\n' && previous == '\r') ++ends;
        previous = c;
    }
    unsigned char block[512];
    bool added = false;
    for (;;) {
        const size_t n = std::fread(block, 1, sizeof block, file.get());
        if (n > 0) {
            if (EVP_DigestUpdate(context.get(), block, n) != 1) return -1;
            added = true;
        }
        if (n < sizeof block) break;
    }
    if (!added || std::ferror(file.get())) return -1;
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest->bytes.data(), &length) != 1 || length != digest->bytes.size())
        return -1;
    digest->valid = true;
    return 0;
}

int32_t S63_Signature::ReadSignatureFile(const std::string& path, int skip) {
    if (path.empty()) return -2;
    if (!FileExists(path)) return -27;
    try {
        const LineState states[] = {{"// Signature part R:", 0, nullptr},
                                    {nullptr, 2 * kSmall, &r},
                                    {"// Signature part S:", 0, nullptr},
                                    {nullptr, 2 * kSmall, &s}};
        return ReadStates(path, skip, states, 4);
    } catch (const std::exception&) { return -3; }
}

int32_t S63_Signature::Verify(const S63_PublicKey* key, const FileDigest* digest) const {
    if (!key || !digest || !key->IsComplete() || !digest->valid || r.size() != kSmall || s.size() != kSmall) return -26;
    const DsaKey dsa = key->MakeDsa();
    if (!dsa) return -26;
    std::unique_ptr<DSA_SIG, decltype(&DSA_SIG_free)> signature(DSA_SIG_new(), &DSA_SIG_free);
    Bn nr = ToBn(r), ns = ToBn(s);
    if (!signature || !nr || !ns || DSA_SIG_set0(signature.get(), nr.get(), ns.get()) != 1) return -26;
    nr.release();  // owned by the signature now
    ns.release();
    unsigned char* der = nullptr;
    const int derLength = i2d_DSA_SIG(signature.get(), &der);
    if (derLength <= 0) return -26;
    std::unique_ptr<unsigned char, void (*)(unsigned char*)> derOwner(der, [](unsigned char* b) { OPENSSL_free(b); });
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new(dsa.get(), nullptr),
                                                                        &EVP_PKEY_CTX_free);
    if (!context || EVP_PKEY_verify_init(context.get()) <= 0) return -26;
    const int answer =
        EVP_PKEY_verify(context.get(), der, static_cast<size_t>(derLength), digest->bytes.data(), digest->bytes.size());
    if (answer == 1) return 0;
    return answer == 0 ? -29 : -26;
}

}  // namespace s63loader
