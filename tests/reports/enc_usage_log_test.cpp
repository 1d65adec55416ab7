#include <gtest/gtest.h>

#include <QLocale>

#include <sys/stat.h>

#include <fstream>
#include <vector>

#include "reports/enc_usage_log.h"
#include "shell/common/crc32.h"
#include "support/temp_dir.h"

namespace {

using namespace reports;

constexpr double kMarch9th2015 = 42072.0;  // days since 30 December 1899

struct EncUsage : ::testing::Test {
    testsupport::TempDir dir;
    std::vector<EncUsageRow> legend;

    EncUsage() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        legend.push_back({"GB40162A", true, 3, kMarch9th2015 - 10, 2, kMarch9th2015 + 0.75, 540, false});
        legend.push_back({"SE5BGQ01LONG", true, 12, kMarch9th2015, 70000, kMarch9th2015, 5500, true});
    }
    std::vector<uint8_t> Ring() const {
        std::ifstream in(EncUsageRingFile(dir.path()), std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
    }
    EncUsageSlot Slot(int s) const { return DecodeEncUsageSlot(Ring().data() + std::size_t(s) * kEncUsageSlotBytes); }
    std::vector<std::string> TextLines() const {
        const std::string text = TextEncLog(dir.path(), {"Aurora", 265000001, 2015, 3, 9});
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
};

TEST_F(EncUsage, MinuteFillsItsSlotAndMarksTheNext) {
    ASSERT_TRUE(RecordEncUsage(dir.path(), 14, 37, legend));
    ASSERT_EQ(Ring().size(), kEncUsageFileBytes);
    const EncUsageSlot s = Slot(157);
    EXPECT_EQ(s.afternoon, 1);
    EXPECT_EQ(s.agency, 5500);
    EXPECT_EQ(std::string(s.cell.data(), 8), "SE5BGQ01");
    EXPECT_EQ(s.edition, 12);
    EXPECT_EQ(s.update, static_cast<int16_t>(70000 & 0xFFFF));
    EXPECT_EQ(s.editionDay, 42072);
    EXPECT_EQ(Slot(158).agency, kEncUsageEndMarker);

    ASSERT_TRUE(RecordEncUsage(dir.path(), 11, 59, legend));
    EXPECT_EQ(Slot(719).afternoon, 0);
    EXPECT_EQ(Slot(0).agency, kEncUsageEndMarker);
    EXPECT_EQ(Slot(157).agency, 5500);  // the earlier minute stays
}

TEST_F(EncUsage, TextListsTheTwelveHourClock) {
    ASSERT_TRUE(RecordEncUsage(dir.path(), 13, 5, legend));
    legend[1].marked = false;
    ASSERT_TRUE(RecordEncUsage(dir.path(), 13, 6, legend));  // nothing in use
    const auto lines = TextLines();
    ASSERT_EQ(lines.size(), 3u + 720u);
    EXPECT_EQ(lines[0], "ENC 12 hr.log Aurora  mmsi:265000001  Monday, March 9, 2015");
    EXPECT_EQ(lines[2], "time  Agency  Cell     ENC ed. date       upd  date");
    EXPECT_EQ(lines[3 + 65], "13:05   5500  SE5BGQ01  X  12  3/9/15 4464  3/9/15");
    EXPECT_EQ(lines[3 + 66], "---");
    EXPECT_EQ(lines[3 + 67], std::string(57, '-'));
    EXPECT_EQ(lines[3 + 68], "---");

    legend[1].marked = true;
    ASSERT_TRUE(RecordEncUsage(dir.path(), 1, 5, legend));
    EXPECT_EQ(TextLines()[3 + 65].substr(0, 6), "01:05 ");
}

TEST_F(EncUsage, ShortOrMissingRingFiles) {
    EXPECT_EQ(TextEncLog(dir.path(), {}), "");
    EXPECT_EQ(ArchiveEncUsageLog(dir.path(), 2015, 3, 9, 10).result, EncArchiveResult::NoRingFile);
    ASSERT_TRUE(RecordEncUsage(dir.path(), 0, 1, legend));
    std::filesystem::resize_file(EncUsageRingFile(dir.path()), 2 * kEncUsageSlotBytes + 5);
    const auto lines = TextLines();
    ASSERT_EQ(lines.size(), 723u);
    EXPECT_EQ(lines[4].substr(0, 5), "00:01");
    EXPECT_EQ(lines[5], "---");
    // The next minute makes the ring whole again and keeps what was readable.
    ASSERT_TRUE(RecordEncUsage(dir.path(), 0, 3, legend));
    EXPECT_EQ(Ring().size(), kEncUsageFileBytes);
    EXPECT_EQ(Slot(1).agency, 5500);
}

TEST_F(EncUsage, ArchiveIsSealedOncePerHour) {
    ASSERT_TRUE(RecordEncUsage(dir.path(), 10, 15, legend));
    const EncArchiveOutcome first = ArchiveEncUsageLog(dir.path(), 2015, 3, 9, 10);
    ASSERT_EQ(first.result, EncArchiveResult::Written) << first.text;
    EXPECT_EQ(first.file.filename(), "15030910.enc");
    EXPECT_EQ(first.file.parent_path().filename(), "Log");
    EXPECT_EQ(std::filesystem::file_size(first.file), kEncArchiveBytes);
    struct stat info {};
    ASSERT_EQ(::stat(first.file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
    EXPECT_TRUE(VerifyEncArchive(first.file));
    const auto ring = Ring();
    uint32_t crc = shell::common::Crc32Update(kEncArchiveCrcStart, ring.data(), ring.size());
    std::ifstream in(first.file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes[kEncUsageFileBytes], crc & 0xFF);
    EXPECT_EQ(bytes[kEncUsageFileBytes + 3], crc >> 24);

    ASSERT_TRUE(RecordEncUsage(dir.path(), 10, 16, legend));
    const EncArchiveOutcome second = ArchiveEncUsageLog(dir.path(), 2015, 3, 9, 10);
    EXPECT_EQ(second.result, EncArchiveResult::AlreadyArchived);
    EXPECT_FALSE(second.text.empty());
    std::ifstream again(first.file, std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>((std::istreambuf_iterator<char>(again)), {}), bytes);

    // A changed byte breaks the seal.
    std::filesystem::permissions(first.file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    bytes[100] ^= 1;
    std::ofstream(first.file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    EXPECT_FALSE(VerifyEncArchive(first.file));
}

TEST_F(EncUsage, RingThatCannotBeReplacedIsReported) {
    std::filesystem::create_directories(EncUsageRingFile(dir.path()));  // a folder in its place
    EXPECT_FALSE(RecordEncUsage(dir.path(), 10, 16, legend));
    EXPECT_TRUE(std::filesystem::is_directory(EncUsageRingFile(dir.path())));
}

}  // namespace
