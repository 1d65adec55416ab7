// Source recognition over every kind of fixture, in the fixed order, with
// the page each one opens, its texts and the S-63 confidence.

#include "chartinstall/source_pages.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "S63Loader/s63_fixtures.h"
#include "chartinstall/kernel_media.h"
#include "chartinstall/setup_manager.h"
#include "loader_test_support.h"

namespace fs = std::filesystem;
using namespace chartinstall;

namespace {

struct DetectBench {
    loadertest::LoaderBench b;
    SetupManager setup{std::make_unique<KernelMediaAdmin>()};
    SourceContext Context() {
        SourceContext c;
        c.manager = &b.manager;
        c.setup = &setup;
        c.aioAvailable = true;
        return c;
    }
    std::string Touch(const std::string& file) { return b.dir.write(file, "").string(); }
};

}  // namespace

TEST(SourceDetection, EveryKindOfMediumOpensItsPage) {
    DetectBench t;
    const std::string s63 = t.b.BuildS63Set("s63");
    const std::string navstick = t.b.BuildS63Set("navstick");
    t.Touch("navstick/INFO/RAZAVA/OpArea.GML");
    t.Touch("navstick/INFO/RAZAVA/InternalDB/ZirEdez.db3");
    const std::string nautisk = t.b.BuildS63Set("nautisk");
    for (const char* sub : {"CATALOGUE", "LICENCE"}) fs::create_directories(nautisk + "/INFO/NAUTISK/" + sub);
    const std::string chartco = t.b.BuildS63Set("Data/CHARTCO/Week12");
    const std::string gns = t.b.BuildS63Set("gns");
    t.Touch("gns/INFO/VDriveData/info.vdrive");
    fs::create_directories(gns + "/INFO/GNS");
    const std::string chartworld = t.b.dir.file("cw").string();
    t.b.dir.write("cw/WEEK12.s63.zip", "zip");
    t.b.BuildS63Set("media/B1", {"AA4PELV1.000"});
    t.b.dir.write("media/MEDIA.TXT", "PMDVD_0001  20261201BASE      M01X01\r\nM1,'Weekly DVD','Europe'\r\n"
                                     "M1;B1,20261201,'Base 1','Disc 1',,\r\n");
    const std::string s57 = fs::path(s63test::DemoEncRoot()).parent_path().string();
    const std::string aio = loadertest::BuildAioSet(t.b.dir.file("aio").string());
    const std::string cm93 = t.b.dir.file("cm93").string();
    loadertest::BuildKernelMedium(cm93, "World", 5);
    const std::string cm93Below = t.b.dir.file("cm93disc").string();
    loadertest::BuildKernelMedium(cm93Below + "/World", "World", 5);
    fs::create_directories(t.b.dir.file("empty"));

    const struct {
        std::string folder;
        SourceKind kind;
        SourcePage page;
        std::string firstText;
    } cases[] = {
        {aio, SourceKind::Aio, SourcePage::S63, "Valid AIO data source found. Reading..."},
        {navstick, SourceKind::NavStick, SourcePage::Vendor, "Valid Razava ENC NavStick found. Reading..."},
        {nautisk, SourceKind::Nautisk, SourcePage::Vendor, "Valid exchange set from Nautisk Forlag found. Reading..."},
        {chartco, SourceKind::ChartCo, SourcePage::S63, "Valid exchange set from ChartCo found. Reading..."},
        {gns, SourceKind::Gns, SourcePage::Vendor, "Valid exchange set from GNS found. Reading..."},
        {chartworld, SourceKind::ChartWorldNotice, SourcePage::NoSource,
         "Potential exchange set from ChartWorld found. Click 'CHECK' to verify and prepare for loading."},
        {t.b.dir.file("media").string(), SourceKind::MediaListing, SourcePage::Media,
         "Valid S-63 media found. Reading..."},
        {s63, SourceKind::S63, SourcePage::S63, "Valid S-63 data source found. Reading..."},
        {s57, SourceKind::S57, SourcePage::S57, "Potential S-57 source found. Reading..."},
        {cm93, SourceKind::CM93, SourcePage::CM93, ""},
        {cm93Below, SourceKind::CM93, SourcePage::CM93, ""},
        {t.b.dir.file("empty").string(), SourceKind::None, SourcePage::NoSource,
         "No valid chart data found in selected location"},
    };
    for (const auto& c : cases) {
        SourceDetector detector(t.Context());
        const SourcePageView v = detector.Detect(c.folder);
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(v.kind, c.kind);
        EXPECT_EQ(v.page, c.page);
        if (!c.firstText.empty()) {
            ASSERT_FALSE(v.shownTexts.empty());
            EXPECT_EQ(v.shownTexts.front(), c.firstText);
        }
    }
}

TEST(SourceDetection, S63PageShowsConfidenceNameCountsAndArmsTheLoad) {
    DetectBench t;
    const std::string s63 = t.b.BuildS63Set("s63");
    SourceContext context = t.Context();
    context.disableUpdateMonitor = true;
    SourceDetector detector(context);
    SourcePageView v = detector.Detect(s63);
    ASSERT_EQ(v.page, SourcePage::S63);
    EXPECT_EQ(v.confidence, "Confidence of authenticity is High (9)");
    EXPECT_FALSE(v.confidenceDetails.empty());
    EXPECT_EQ(v.s63Name, t.b.manager.medium.GetDataServerName() + " BASE CD, Issue: WK50-26");
    EXPECT_EQ(v.numCells, "2 base cells,   1 updates");
    EXPECT_EQ(v.pubDate, "01.12.2026");
    EXPECT_TRUE(v.loadEnabled);
    EXPECT_TRUE(v.monitorDisableChecked);
    EXPECT_TRUE(v.readmeEnabled);

    // Under the synchronisation service's lock nothing can be loaded.
    detector.Context().syncServiceLocked = true;
    EXPECT_FALSE(detector.Detect(s63).loadEnabled);

    // Signed only by the data server's own certificate: lower confidence.
    DetectBench other;
    s63gen::S63SetOptions options;
    options.ihoCertificate = false;
    std::string error;
    const std::string self = other.b.dir.file("self").string();
    ASSERT_TRUE(s63gen::BuildS63Set(s63test::DemoEncRoot(), self, s63test::DataServer(), s63test::DataServer(), options,
                                    &error));
    const SourcePageView low = SourceDetector(other.Context()).Detect(self);
    ASSERT_EQ(low.page, SourcePage::S63);
    EXPECT_NE(low.confidence, v.confidence);
    EXPECT_EQ(low.confidence.rfind("Confidence of authenticity is ", 0), 0u);
}

TEST(SourceDetection, MediaS57AndCm93Pages) {
    DetectBench t;
    for (const char* set : {"B1", "B2", "B3"}) t.b.BuildS63Set(std::string("media/") + set, {"AA4PELV1.000"});
    t.b.dir.write("media/MEDIA.TXT", "PMDVD_0001  20261201BASE      M01X01\r\nM1,'Weekly DVD','Europe'\r\n"
                                     "M1;B1,20261201,'Base 1','Disc 1',,\r\nM1;B2,20261201,'Base 2','Disc 2',,\r\n"
                                     "M1;B3,20261201,'Base 3','Disc 3',,\r\n");
    SourceDetector detector(t.Context());
    const SourcePageView media = detector.Detect(t.b.dir.file("media").string());
    ASSERT_EQ(media.page, SourcePage::Media);
    EXPECT_EQ(media.mediaName, "Weekly DVD");
    EXPECT_EQ(media.mediaRegion, "Europe");
    ASSERT_EQ(media.mediaItems.size(), 3u);
    EXPECT_EQ(media.mediaItems[0].text, "Base 1 (Disc 1)");
    EXPECT_EQ(media.mediaSelectCaption, "SELECT NONE");
    EXPECT_TRUE(media.loadEnabled);

    const std::string s57 = fs::path(s63test::DemoEncRoot()).parent_path().string();
    const SourcePageView page = detector.Detect(s57);
    ASSERT_EQ(page.page, SourcePage::S57);
    EXPECT_EQ(page.s57Line1, "Valid S-57 exchange set found,");
    EXPECT_EQ(page.s57Line2, "containing  2  cells and  1  updates.");
    EXPECT_EQ(page.s57Cells, (std::vector<std::string>{"AA4PELV1.000", "AA5PELV1.000", "AA5PELV1.001"}));
    EXPECT_EQ(page.selectedDatabase, "(S57)");
    EXPECT_FALSE(t.b.manager.mediaListing.isRead);  // the listing read before is forgotten

    const std::string cm93 = t.b.dir.file("cm93").string();
    loadertest::BuildKernelMedium(cm93, "World", 5);
    SourcePageView install = detector.Detect(cm93);
    EXPECT_EQ(install.cm93Status, 1);
    EXPECT_TRUE(install.installChosen);
    EXPECT_EQ(install.cm93Heading, "Found: World (5)");
    EXPECT_EQ(install.cm93Text, "This Database has not been installed yet.");
    ASSERT_EQ(t.setup.Install(), 0);
    const SourcePageView installed = detector.Detect(cm93);
    EXPECT_EQ(installed.cm93Status, 2);
    EXPECT_TRUE(installed.removeOffered);
    EXPECT_FALSE(installed.installOffered);
}

TEST(SourceDetection, Cm93DatabaseCountsOnlyAmongTheFirstFiveSubFolders) {
    DetectBench t;
    for (const char* name : {"a", "b", "c", "d"}) fs::create_directories(t.b.dir.file(std::string("disc/") + name));
    t.b.dir.write("disc/0.txt", "a file is no folder to search");
    loadertest::BuildKernelMedium(t.b.dir.file("disc/e").string(), "World", 5);  // the fifth sub-folder
    EXPECT_EQ(SourceDetector(t.Context()).Detect(t.b.dir.file("disc").string()).page, SourcePage::CM93);

    fs::remove_all(t.b.dir.file("disc/e"));
    fs::create_directories(t.b.dir.file("disc/e"));
    loadertest::BuildKernelMedium(t.b.dir.file("disc/f").string(), "World", 5);  // the sixth
    EXPECT_EQ(SourceDetector(t.Context()).Detect(t.b.dir.file("disc").string()).page, SourcePage::NoSource);
    // A medium beside the chosen folder is never reached through "..".
    EXPECT_EQ(SourceDetector(t.Context()).Detect(t.b.dir.file("disc/a").string()).page, SourcePage::NoSource);
}
