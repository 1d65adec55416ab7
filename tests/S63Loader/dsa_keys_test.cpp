#include "S63Loader/dsa_keys.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include "s63_fixtures.h"
#include "support/temp_dir.h"

using namespace s63loader;

namespace {

std::string Join(const std::vector<std::string>& lines, const char* end) {
    std::string text;
    for (const auto& line : lines) text += line + end;
    return text;
}

// A self-signed certificate of any key, as DER or PEM.
std::string CertificateOf(EVP_PKEY* key, bool pem) {
    X509* x = X509_new();
    X509_set_version(x, 2);
    X509_gmtime_adj(X509_getm_notBefore(x), -86400);
    X509_gmtime_adj(X509_getm_notAfter(x), 86400 * 30);
    X509_set_pubkey(x, key);
    X509_sign(x, key, EVP_sha256());
    std::string out;
    if (pem) {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, x);
        char* data = nullptr;
        const long n = BIO_get_mem_data(bio, &data);
        out.assign(data, static_cast<size_t>(n));
        BIO_free(bio);
    } else {
        unsigned char* der = nullptr;
        const int n = i2d_X509(x, &der);
        out.assign(reinterpret_cast<char*>(der), static_cast<size_t>(n));
        OPENSSL_free(der);
    }
    X509_free(x);
    return out;
}

}  // namespace

TEST(DsaKeys, KeyTextsReadBackWhatIsWritten) {
    testsupport::TempDir dir;
    const S63_PublicKey key = s63test::DataServer().PublicKey();
    std::vector<std::string> lines;
    ASSERT_EQ(key.WriteKeyText(&lines), 0);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "// BIG p");
    EXPECT_EQ(lines[3].size(), 10u * 4 + 9 + 1);  // ten groups of four digits, blanks between, the dot
    EXPECT_EQ(lines[3].back(), '.');

    S63_PublicKey read;
    ASSERT_EQ(read.ReadKeyText(dir.write("key.txt", Join(lines, "\r\n")).string(), 0), 0);
    EXPECT_TRUE(read.valid);
    EXPECT_TRUE(read.SameNumbers(key));

    // Lower-case digits, LF line ends and a lower-case header read as well.
    std::string text = Join(lines, "\n");
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    S63_PublicKey lower;
    EXPECT_EQ(lower.ReadKeyText(dir.write("lower.txt", text).string(), 0), 0);
    EXPECT_TRUE(lower.SameNumbers(key));

    std::vector<std::string> shortLine = lines;
    shortLine[1].erase(0, 1);  // 127 digits
    S63_PublicKey bad;
    EXPECT_EQ(bad.ReadKeyText(dir.write("short.txt", Join(shortLine, "\r\n")).string(), 0), -1);
    EXPECT_FALSE(bad.valid);
    EXPECT_EQ(bad.ReadKeyText(dir.file("missing.txt").string(), 0), -23);

    S63_PublicKey empty;
    lines.clear();
    ASSERT_EQ(empty.WriteKeyText(&lines), 0);
    EXPECT_EQ(lines[1], ".");
}

TEST(DsaKeys, CertificatesMustHoldA512BitDsaKeyStillValid) {
    testsupport::TempDir dir;
    const std::string good = dir.file("good.crt").string();
    ASSERT_TRUE(s63test::Administrator().WriteCertificate(good, "IHO", nullptr));
    S63_PublicKey key;
    EXPECT_EQ(key.ReadCertificate(good), 0);
    EXPECT_TRUE(key.valid);
    EXPECT_TRUE(key.SameNumbers(s63test::Administrator().PublicKey()));

    const std::string expired = dir.file("expired.crt").string();
    ASSERT_TRUE(s63test::Administrator().WriteCertificate(expired, "IHO", nullptr, -30, -1));
    S63_PublicKey old;
    EXPECT_EQ(old.ReadCertificate(expired), -47);
    EXPECT_TRUE(old.expired);
    EXPECT_FALSE(old.valid);
    EXPECT_EQ(old.p.size(), 64u);  // still shown on the certificate page

    EVP_PKEY* rsa = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t{1024});
    ASSERT_NE(rsa, nullptr);
    const std::string rsaDer = CertificateOf(rsa, false);
    const std::string pem = CertificateOf(rsa, true);
    EVP_PKEY_free(rsa);
    EVP_PKEY* dsa1024 = EVP_PKEY_Q_keygen(nullptr, nullptr, "DSA", size_t{1024});
    std::string dsaDer;
    if (dsa1024) dsaDer = CertificateOf(dsa1024, false);
    EVP_PKEY_free(dsa1024);

    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {{"rsa.crt", rsaDer}, {"pem.crt", pem}, {"garbage.crt", "not a certificate"}, {"dsa1024.crt", dsaDer}};
    for (const Case& c : cases) {
        if (c.bytes.empty()) continue;
        S63_PublicKey k;
        EXPECT_EQ(k.ReadCertificate(dir.write(c.name, c.bytes).string()), -22) << c.name;
        EXPECT_FALSE(k.valid) << c.name;
    }
    S63_PublicKey none;
    EXPECT_EQ(none.ReadCertificate(dir.file("none.crt").string()), -23);
    EXPECT_EQ(none.ReadCertificate(""), -23);
}

TEST(DsaKeys, SignaturesVerifyOverTheirDigestOnly) {
    testsupport::TempDir dir;
    const std::string file = dir.write("cell.000", "cell bytes").string();
    FileDigest digest;
    ASSERT_EQ(CalcFileSha1(&digest, file, 0), 0);
    const S63_Signature signature = s63test::DataServer().Sign(digest);
    const S63_PublicKey key = s63test::DataServer().PublicKey();
    EXPECT_EQ(signature.Verify(&key, &digest), 0);

    FileDigest changed;
    ASSERT_EQ(CalcFileSha1(&changed, dir.write("cell.001", "cell bytez").string(), 0), 0);
    EXPECT_EQ(signature.Verify(&key, &changed), -29);
    const S63_PublicKey other = s63test::Administrator().PublicKey();
    EXPECT_EQ(signature.Verify(&other, &digest), -29);

    FileDigest unset = digest;
    unset.valid = false;
    EXPECT_EQ(signature.Verify(&key, &unset), -26);
    S63_Signature cut = signature;
    cut.r.pop_back();
    EXPECT_EQ(cut.Verify(&key, &digest), -26);
    EXPECT_EQ(signature.Verify(nullptr, &digest), -26);
}

TEST(DsaKeys, DigestAfterSkippedLinesCountsOnlyCrLf) {
    testsupport::TempDir dir;
    FileDigest crlf, lf, whole;
    EXPECT_EQ(CalcFileSha1(&crlf, dir.write("crlf", "a\r\nb\r\nrest").string(), 2), 0);
    EXPECT_EQ(CalcFileSha1(&whole, dir.write("rest", "rest").string(), 0), 0);
    EXPECT_EQ(crlf.bytes, whole.bytes);
    EXPECT_EQ(CalcFileSha1(&lf, dir.write("lf", "a\nb\nrest").string(), 2), -1);
    EXPECT_FALSE(lf.valid);
    EXPECT_EQ(CalcFileSha1(&lf, "", 0), -2);
    EXPECT_EQ(CalcFileSha1(&lf, dir.write("empty", "").string(), 0), -1);
}
