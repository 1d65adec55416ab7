#include "platform/zip/zip_archive.h"

#include <gtest/gtest.h>
#include <zip.h>

#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace platform::zip;

namespace {

struct RawMember {
    std::string name;
    std::string bytes;
    uint32_t crc = 0;       // stored as given: a wrong one makes a faulty member
    bool unixLink = false;  // marked as a symbolic link made on Unix
};

// Writes members stored uncompressed, exactly as given, bypassing every
// check of the layer: the archives a careless or hostile sender makes.
void WriteRaw(const fs::path& archive, const std::vector<RawMember>& members) {
    zipFile out = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(out, nullptr);
    for (const RawMember& m : members) {
        zip_fileinfo info{};
        uLong madeBy = 20;
        if (m.unixLink) {
            madeBy = (3u << 8) | 20;
            info.external_fa = 0120777ul << 16;
        }
        ASSERT_EQ(zipOpenNewFileInZip4_64(out, m.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 1, 0, 0, 0,
                                          nullptr, 0, madeBy, 0, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(out, m.bytes.data(), static_cast<unsigned>(m.bytes.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZipRaw64(out, m.bytes.size(), m.crc), ZIP_OK);
    }
    ASSERT_EQ(zipClose(out, nullptr), ZIP_OK);
}

uint32_t Crc(const std::string& s) {
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}

}  // namespace

TEST(ZipArchive, PacksAndReadsBackEveryMember) {
    testsupport::TempDir dir;
    const fs::path source = dir.write("rorivi.dat", std::string(100000, 'x') + "end");
    const fs::path archive = dir.file("backup.zip");
    ASSERT_EQ(WriteZip(archive, {{"rorivi.dat", "", source}, {"notes.txt", "hello", {}}, {"empty", "", {}}}),
              ZipError::kNone);
    EXPECT_FALSE(fs::exists(dir.file("backup.zip.part")));

    std::vector<ZipEntry> entries;
    ASSERT_EQ(ListZip(archive, &entries), ZipError::kNone);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "rorivi.dat");
    EXPECT_EQ(entries[0].size, 100003u);
    EXPECT_LT(entries[0].compressedSize, entries[0].size);

    std::string bytes;
    ASSERT_EQ(ReadZipMember(archive, "rorivi.dat", &bytes), ZipError::kNone);
    EXPECT_EQ(bytes, testsupport::TempDir::read(source));
    EXPECT_EQ(ReadZipMember(archive, "missing", &bytes), ZipError::kMemberMissing);
    EXPECT_EQ(ReadZipMember(archive, "rorivi.dat", &bytes, 1000), ZipError::kTooLarge);
    EXPECT_TRUE(bytes.empty());

    const fs::path out = dir.file("out");
    std::vector<fs::path> written;
    ASSERT_EQ(ExtractZipFlat(archive, out, &written), ZipError::kNone);
    EXPECT_EQ(written.size(), 3u);
    EXPECT_EQ(testsupport::TempDir::read(out / "notes.txt"), "hello");
    EXPECT_EQ(TestZip(archive), ZipError::kNone);
}

TEST(ZipArchive, UnsafeNamesAndLinksRefuseTheWholeArchive) {
    const struct {
        const char* name;
        bool link;
    } cases[] = {
        {"../escape.txt", false},  {"/etc/escape.txt", false}, {"sub/../../escape.txt", false},
        {"..\\escape.txt", false}, {"C:escape.txt", false},    {"sub/inner.txt", false},
        {"link.txt", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const fs::path archive = dir.file("bad.zip");
        WriteRaw(archive, {{"first.txt", "ok", Crc("ok")}, {c.name, "evil", Crc("evil"), c.link}});
        std::string bad;
        EXPECT_EQ(ExtractZipFlat(archive, dir.file("out"), nullptr, 1u << 20, &bad), ZipError::kUnsafeName);
        EXPECT_EQ(bad, c.name);
        // Nothing at all was written, not even the harmless first member.
        EXPECT_FALSE(fs::exists(dir.file("out") / "first.txt"));
        EXPECT_FALSE(fs::exists(dir.path().parent_path() / "escape.txt"));
    }
    testsupport::TempDir dir;
    EXPECT_EQ(WriteZip(dir.file("x.zip"), {{"../up.txt", "x", {}}}), ZipError::kUnsafeName);
    EXPECT_FALSE(fs::exists(dir.file("x.zip")));
}

TEST(ZipArchive, CrcMismatchIsAnErrorWhereverItIsFound) {
    testsupport::TempDir dir;
    const fs::path archive = dir.file("crc.zip");
    WriteRaw(archive, {{"good.txt", "good", Crc("good")}, {"rorivi.dat", "payload", Crc("payload") ^ 1}});
    std::string bytes;
    EXPECT_EQ(ReadZipMember(archive, "good.txt", &bytes), ZipError::kNone);
    EXPECT_EQ(ReadZipMember(archive, "rorivi.dat", &bytes), ZipError::kCrcMismatch);
    EXPECT_TRUE(bytes.empty());
    std::string bad;
    EXPECT_EQ(TestZip(archive, &bad), ZipError::kCrcMismatch);
    EXPECT_EQ(bad, "rorivi.dat");
    // Extraction removes what it had already written.
    EXPECT_EQ(ExtractZipFlat(archive, dir.file("out")), ZipError::kCrcMismatch);
    EXPECT_FALSE(fs::exists(dir.file("out") / "good.txt"));
    EXPECT_FALSE(fs::exists(dir.file("out") / "rorivi.dat"));
}

TEST(ZipArchive, GarbageAndTruncatedArchivesAreErrors) {
    testsupport::TempDir dir;
    std::vector<ZipEntry> entries;
    EXPECT_EQ(ListZip(dir.file("missing.zip"), &entries), ZipError::kOpenFailed);
    EXPECT_EQ(ListZip(dir.write("garbage.zip", "PK\x03\x04 not really a zip"), &entries), ZipError::kOpenFailed);

    const fs::path good = dir.file("good.zip");
    ASSERT_EQ(WriteZip(good, {{"a.txt", std::string(5000, 'a'), {}}}), ZipError::kNone);
    const std::string whole = testsupport::TempDir::read(good);
    const fs::path cut = dir.write("cut.zip", whole.substr(0, whole.size() / 2));
    EXPECT_NE(ExtractZipFlat(cut, dir.file("out")), ZipError::kNone);
    EXPECT_FALSE(fs::exists(dir.file("out") / "a.txt"));
}
