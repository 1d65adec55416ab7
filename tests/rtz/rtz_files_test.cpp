// RTZ files: loading and saving plain files and packages through Tidy, and
// what bad files give.

#include "platform/geodesy/geodesy.h"
#include "platform/win/code_page.h"
#include "platform/zip/zip_archive.h"
#include "rtz/rtz_manager.h"
#include "rtz_test_util.h"
#include "shell/route_types.h"
#include "support/temp_dir.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using rtz::RTZManager;

const std::string kGood =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<route version=\"1.0\" xmlns=\"x\">"
    "<routeInfo routeName=\"7 Bj\xC3\xB8rnafjord &amp; more\" vesselName=\"It's\"><extensions><e a='1'/></extensions>"
    "</routeInfo><waypoints><defaultWaypoint radius=\"0.5\"/>"
    "<waypoint id=\"1\" name=\"One\"><position lat=\"60.1\" lon=\"5.2\"/>"
    "<leg legInfo=\"Route from: Oslo&#13;&#10;Pilot\"/></waypoint>"
    "<waypoint id=\"2\"><position lat=\"60.2\" lon=\"5.3\"/><leg speedMax=\"12.5\" geometryType=\"Orthodrome\"/>"
    "</waypoint></waypoints><schedules><schedule id=\"1\"><calculated/></schedule></schedules></route>";

// A printed form that ignores how Tidy lays the text out: blanks and line
// breaks between markup go, and so does the one before "/>"; either quote
// is written as a double quote.
std::string Canonical(const std::string& text) {
    std::string out;
    char quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) {
                quote = 0;
                out += '"';
            } else {
                out += c;
            }
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            out += '"';
            continue;
        }
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        out += c;
    }
    return out;
}

// An archive with any member names, also those the zip layer refuses to write.
bool WriteAnyZip(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& members) {
    zipFile z = zipOpen(file.c_str(), APPEND_STATUS_CREATE);
    if (!z) return false;
    bool ok = true;
    for (const auto& [name, bytes] : members) {
        zip_fileinfo info{};
        ok = ok && zipOpenNewFileInZip(z, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                       Z_DEFAULT_COMPRESSION) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(z, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(z) == ZIP_OK;
    }
    return zipClose(z, nullptr) == ZIP_OK && ok;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Each attribute's values in document order, as a standard XML reader
// gives them (UTF-8).
std::map<std::string, std::vector<std::string>> StandardReaderValues(const std::string& bytes) {
    std::map<std::string, std::vector<std::string>> values;
    QXmlStreamReader xml(QByteArray::fromStdString(bytes));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        for (const QXmlStreamAttribute& a : xml.attributes())
            values[a.name().toString().toStdString()].push_back(a.value().toString().toStdString());
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return values;
}

class RtzFiles : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return dir.file(name).string(); }
    bool LoadText(const std::string& name, const std::string& bytes) {
        dir.write(name, bytes);
        return manager.LoadRTZ(Path(name));
    }
    bool TempFolderLeft() const { return fs::exists(manager.TempFolder()); }

    testsupport::TempDir dir;
    RTZManager manager{dir.path()};
};

TEST_F(RtzFiles, SavedFilesAreUtf8AndReadBackToTheSameContent) {
    ASSERT_TRUE(LoadText("in.rtz", kGood)) << manager.LastError;
    const std::string before = rtztest::printed(manager.RTZData);
    for (const char* name : {"out.rtz", "out.RtZp", "out.xml", "noext"}) {
        ASSERT_TRUE(manager.SaveRTZ(Path(name))) << manager.LastError;
        EXPECT_FALSE(TempFolderLeft()) << name;
        EXPECT_FALSE(fs::exists(Path(std::string(name) + ".diag"))) << name;
        RTZManager reader{dir.path()};
        ASSERT_TRUE(reader.LoadRTZ(Path(name))) << reader.LastError;
        EXPECT_FALSE(fs::exists(reader.TempFolder()));
        // The saved document carries the standard declaration and namespaces.
        std::string expected = before;
        expected.replace(0, expected.find("<route"), "<?xml version=\"1.0\" encoding=\"utf-8\"?>");
        expected.replace(expected.find(" version=", expected.find("<route")), 0,
                         " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n xmlns:xsd=\"http://www.w3.org/"
                         "2001/XMLSchema\"\n");
        expected.replace(expected.find("xmlns=\"x\""), 9, "xmlns=\"http://www.cirm.org/RTZ/1/0\"");
        EXPECT_EQ(Canonical(rtztest::printed(reader.RTZData)), Canonical(expected)) << name;
    }
    const std::string bytes = testsupport::TempDir::read(dir.file("out.rtz"));
    EXPECT_TRUE(win::IsValidUtf8(bytes));
    EXPECT_NE(bytes.find("Bj\xC3\xB8rnafjord &amp; more"), std::string::npos);
    EXPECT_NE(bytes.find("<calculated />"), std::string::npos);
    EXPECT_NE(bytes.find("\n  <waypoints>\n"), std::string::npos);  // indented by two

    std::vector<platform::zip::ZipEntry> members;
    ASSERT_EQ(platform::zip::ListZip(dir.file("out.RtZp"), &members), platform::zip::ZipError::kNone);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].name, "route.rtz");
}

TEST_F(RtzFiles, TidyWarningsGoToADiagnosticsFile) {
    std::string warned = kGood;
    warned.replace(warned.find("&amp; more"), 10, "& more");
    ASSERT_TRUE(LoadText("in.rtz", warned)) << manager.LastError;
    ASSERT_TRUE(manager.SaveRTZ(Path("w.rtz"))) << manager.LastError;
    const std::string diag = testsupport::TempDir::read(dir.file("w.rtz.diag"));
    EXPECT_EQ(diag.rfind("\nDiagnostics:\n\nline ", 0), 0u) << diag;
    EXPECT_NE(diag.find("unescaped &"), std::string::npos);
    // Tidy repairs the text it writes.
    EXPECT_NE(testsupport::TempDir::read(dir.file("w.rtz")).find("&amp; more"), std::string::npos);
}

TEST_F(RtzFiles, RouteToFileToRouteKeepsWhatTheRouteSays) {
    auto route = std::make_unique<shell::R_typ>();
    route->routeId = 12;
    std::snprintf(route->name, sizeof route->name, "Kiel \xF8st");
    route->count = 4;
    route->defaultSpeed = 80;
    route->defaultLane = 10;
    route->defaultTurnRadius = 20;
    route->from = "Oslo";
    route->to = "Kiel & Co";
    const double lats[] = {59.9, 58.0, 54.0, 54.3}, lons[] = {10.7, 10.5, 10.4, 10.2};
    for (int i = 0; i < 4; ++i) {
        route->wp[i].lat = deg2nrm(lats[i]);
        route->wp[i].lon = deg2nrm(lons[i]);
    }
    route->wp[0].name = "Pilot <boarding>";
    route->wp[1].speed = 125;
    route->wp[1].lane = 25;
    route->wp[1].legMode = 1;  // 240 NM: below 300, read back as rhumb line
    route->wp[2].turnRadius = 35;
    route->wp[2].delay = 1590;
    route->wp[2].name = "Line 1\r\nLine 2 \xE6";
    for (const char* name : {"r.rtz", "r.rtzp"}) {
        ASSERT_TRUE(manager.RTYPtoRTZ(route.get())) << manager.LastError;
        ASSERT_TRUE(manager.SaveRTZ(Path(name))) << manager.LastError;
        manager.FreeRTZ();
        auto back = std::make_unique<shell::R_typ>();
        ASSERT_TRUE(manager.LoadRTZ(Path(name))) << manager.LastError;
        ASSERT_TRUE(manager.RTZtoRTYP(back.get())) << manager.LastError;
        EXPECT_EQ(back->routeId, 12);
        EXPECT_STREQ(back->name, "Kiel \xF8st");
        EXPECT_EQ(back->count, 4);
        EXPECT_EQ(back->defaultSpeed, 80);
        EXPECT_EQ(back->defaultLane, 10);
        EXPECT_EQ(back->defaultTurnRadius, 20);
        EXPECT_EQ(back->from, "Oslo");
        EXPECT_EQ(back->to, "Kiel & Co");
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(nrm2deg(back->wp[i].lat), lats[i], 1e-6);
            EXPECT_NEAR(nrm2deg(back->wp[i].lon), lons[i], 1e-6);
            EXPECT_EQ(back->wp[i].speed, route->wp[i].speed) << i;
            EXPECT_EQ(back->wp[i].lane, route->wp[i].lane) << i;
            EXPECT_EQ(back->wp[i].turnRadius, route->wp[i].turnRadius) << i;
            EXPECT_EQ(back->wp[i].delay, route->wp[i].delay) << i;
        }
        EXPECT_EQ(back->wp[1].legMode, 0);
        EXPECT_EQ(back->wp[0].name, "Pilot <boarding>\r\n");
        EXPECT_EQ(back->wp[2].name, "Line 1\r\nLine 2 \xE6");
    }

    // A great-circle leg of 300 NM or more comes back as one.
    route->wp[1].lat = deg2nrm(50.0);
    route->wp[2].lat = deg2nrm(44.0);
    ASSERT_TRUE(manager.RTYPtoRTZ(route.get()));
    ASSERT_TRUE(manager.SaveRTZ(Path("gc.rtz")));
    auto back = std::make_unique<shell::R_typ>();
    ASSERT_TRUE(manager.LoadRTZ(Path("gc.rtz")));
    ASSERT_TRUE(manager.RTZtoRTYP(back.get()));
    EXPECT_EQ(back->wp[1].legMode, 1);
}

TEST_F(RtzFiles, AStandardReaderAndOursGetBackWhatTheNotesHold) {
    // A line break, tab or run of blanks written raw inside a value reads as
    // blanks in any conforming reader: saved files carry them as references.
    auto route = std::make_unique<shell::R_typ>();
    std::snprintf(route->name, sizeof route->name, "Two  blanks");
    route->count = 4;
    const std::string notes[] = {"Two\nlines", "CR LF\r\nand\ttab", "  blanks  at ends  ", "bare\rCR"};
    for (int i = 0; i < 4; ++i) {
        route->wp[i].lat = deg2nrm(59.0 + i * 0.1);
        route->wp[i].lon = deg2nrm(10.0);
        route->wp[i].name = notes[i];
    }
    ASSERT_TRUE(manager.RTYPtoRTZ(route.get())) << manager.LastError;
    for (const char* name : {"notes.rtz", "again.rtz", "thrice.rtzp"}) {
        ASSERT_TRUE(manager.SaveRTZ(Path(name))) << manager.LastError;
        if (std::string(name) != "thrice.rtzp") {
            const auto values = StandardReaderValues(testsupport::TempDir::read(dir.file(name)));
            ASSERT_EQ(values.count("legInfo"), 1u) << name;
            EXPECT_EQ(values.at("legInfo"), std::vector<std::string>(std::begin(notes), std::end(notes))) << name;
            EXPECT_NE(values.at("routeName").at(0).find("Two  blanks"), std::string::npos) << name;
        }
        RTZManager reader{dir.path()};
        ASSERT_TRUE(reader.LoadRTZ(Path(name))) << reader.LastError;
        auto back = std::make_unique<shell::R_typ>();
        ASSERT_TRUE(reader.RTZtoRTYP(back.get())) << reader.LastError;
        EXPECT_STREQ(back->name, "Two  blanks") << name;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(back->wp[i].name, notes[i]) << name << " " << i;
        // The next round saves the document as loaded.
        ASSERT_TRUE(manager.LoadRTZ(Path(name))) << manager.LastError;
    }
}

TEST_F(RtzFiles, AFileSavedAgainKeepsTheLineBreaksOfItsNotes) {
    // Files of older saves carry a note's line break raw inside the value; a
    // document loaded from one and saved again must not turn it into a blank.
    std::string text = kGood;
    text.replace(text.find("&#13;&#10;"), 10, "\r\n");
    dir.write("raw.rtz", text);
    ASSERT_TRUE(manager.LoadRTZ(Path("raw.rtz"))) << manager.LastError;
    auto before = std::make_unique<shell::R_typ>();
    ASSERT_TRUE(manager.RTZtoRTYP(before.get())) << manager.LastError;
    ASSERT_EQ(before->from, "Oslo");
    for (const char* name : {"again.rtz", "again.rtzp"}) {
        ASSERT_TRUE(manager.SaveRTZ(Path(name))) << manager.LastError;
        RTZManager reader{dir.path()};
        ASSERT_TRUE(reader.LoadRTZ(Path(name))) << reader.LastError;
        auto after = std::make_unique<shell::R_typ>();
        ASSERT_TRUE(reader.RTZtoRTYP(after.get())) << reader.LastError;
        EXPECT_EQ(after->from, "Oslo") << name;
        EXPECT_EQ(after->wp[0].name, before->wp[0].name) << name;
    }
}

TEST_F(RtzFiles, ANoteWithACarriageReturnATabAndBlanksKeepsItsTextOverSaves) {
    // Tidy reads the references as the raw characters; saved again raw, the
    // tab would come back as blanks, a run of blanks as one, and the text
    // would change with each save.
    std::string text = kGood;
    text.replace(text.find("&#13;&#10;"), 10, "&#13;&#9;");
    text.replace(text.find("Pilot"), 5, " Pilot  at   Dyna");
    ASSERT_TRUE(LoadText("tab.rtz", text)) << manager.LastError;
    std::string first;
    for (const char* name : {"tab1.rtz", "tab2.rtz", "tab3.rtzp"}) {
        ASSERT_TRUE(manager.SaveRTZ(Path(name))) << manager.LastError;
        ASSERT_TRUE(manager.LoadRTZ(Path(name))) << manager.LastError;
        const std::string info = RTZManager::DecodeText(manager.RTZData->waypoints->GetWaypoint(0)->leg->legInfo);
        if (first.empty()) first = info;
        EXPECT_EQ(info, first) << name;
        EXPECT_NE(info.find("\r\t"), std::string::npos) << name;
        EXPECT_NE(info.find(" Pilot  at   Dyna"), std::string::npos) << name << ": " << info;
    }
}

TEST_F(RtzFiles, ControlCharactersXmlForbidsAreLeftOut) {
    std::string text = kGood;
    text.replace(text.find("One"), 3, "On\x01e\te");
    ASSERT_TRUE(LoadText("ctl.rtz", text)) << manager.LastError;
    ASSERT_TRUE(manager.SaveRTZ(Path("ctl-out.rtz"))) << manager.LastError;
    const std::string bytes = testsupport::TempDir::read(dir.file("ctl-out.rtz"));
    EXPECT_EQ(bytes.find_first_of(std::string("\x01\x17", 2)), std::string::npos);
    EXPECT_NE(bytes.find("name=\"On"), std::string::npos) << bytes;
    RTZManager reader{dir.path()};
    EXPECT_TRUE(reader.LoadRTZ(Path("ctl-out.rtz"))) << reader.LastError;
}

TEST_F(RtzFiles, ExtensionMarkupTidyWouldRebuildIsLeftOutAndTheRouteSavesAgain) {
    // Extension content is kept raw. Tidy rebuilds broken markup: an unended
    // processing instruction swallowed the document's own end tags, so the
    // file saved once loaded but did not save again. Such content is left
    // out; the route stays whole and saves as often as asked.
    const char* const broken[] = {
        "<extensions><e a='1'/>",  // the outer extensions would end at the inner end tag
        "<po <?xml version=\"1.w/sc",
        "</name='a\"b'><po\"x&#13;&#10;yi\x01<?xml version=\"1.w/sc",
        "<a b='1'>",
    };
    for (const char* content : broken) {
        ASSERT_TRUE(LoadText("in.rtz", Replaced(kGood, "<e a='1'/>", content))) << content << manager.LastError;
        auto before = std::make_unique<shell::R_typ>();
        ASSERT_TRUE(manager.RTZtoRTYP(before.get())) << manager.LastError;
        // The first save lays the text out; from then on nothing changes.
        std::string first;
        std::string firstNote;
        for (const char* name : {"once.rtzp", "twice.rtz", "thrice.rtz"}) {
            ASSERT_TRUE(manager.SaveRTZ(Path(name))) << content << " " << name << ": " << manager.LastError;
            ASSERT_TRUE(manager.LoadRTZ(Path(name))) << content << " " << name << ": " << manager.LastError;
            const RTZ::ExtensionsType* e = manager.RTZData->routeInfo->extensions;
            EXPECT_TRUE(e == nullptr || e->content == nullptr) << content << " " << name << ": " << e->content;
            const std::string printed = Canonical(rtztest::printed(manager.RTZData));
            auto after = std::make_unique<shell::R_typ>();
            ASSERT_TRUE(manager.RTZtoRTYP(after.get())) << manager.LastError;
            if (first.empty()) {
                first = printed;
                firstNote = after->wp[0].name;
            }
            EXPECT_EQ(printed, first) << content << " " << name;
            EXPECT_EQ(after->wp[0].name, firstNote) << content << " " << name;
            EXPECT_EQ(after->count, before->count) << content << " " << name;
            EXPECT_EQ(std::string(after->name), std::string(before->name)) << content << " " << name;
            EXPECT_EQ(after->wp[1].lat, before->wp[1].lat) << content << " " << name;
        }
    }
}

TEST_F(RtzFiles, BadFilesGiveAClearErrorAndNoDocument) {
    struct Case {
        std::string name, bytes, error;
    };
    const std::string cut = kGood.substr(0, kGood.find("60.1") + 3);  // inside a value
    const Case cases[] = {
        {"empty.rtz", "", "RTZManager::LoadRTZ: Error while loading file '" + Path("empty.rtz") + "'"},
        {"cut.rtz", cut,
         "RTZManager::LoadRTZ: XML parser failed to accept rtz file '" + Path("cut.rtz") +
             "', Reason: Unexpected end of file"},
        {"binary.rtz", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         "RTZManager::LoadRTZ: XML parser failed to accept rtz file '" + Path("binary.rtz") +
             "', Reason: String "
             "expected: <route"},
        {"routes.rtz", "<?xml version=\"1.0\"?>\r\n<routes/>",
         "RTZManager::LoadRTZ: XML parser failed to accept rtz file '" + Path("routes.rtz") +
             "', Reason: White space expected after TAG"},
        // Tidy would turn the reference into a NUL that cuts the text on the next save.
        {"nul.rtz", Replaced(kGood, "Oslo", "Os&#0;lo"),
         "RTZManager::LoadRTZ: XML parser failed to accept rtz file '" + Path("nul.rtz") +
             "', Reason: Character reference not allowed in XML: &#0;"},
        {"nulhex.rtz", Replaced(kGood, "It's", "It&#x0;s"),
         "RTZManager::LoadRTZ: XML parser failed to accept rtz file '" + Path("nulhex.rtz") +
             "', Reason: Character reference not allowed in XML: &#x0;"},
        {"ctlref.rtz", Replaced(kGood, "One", "O&#23;ne"),
         "RTZManager::LoadRTZ: XML parser failed to accept rtz file '" + Path("ctlref.rtz") +
             "', Reason: Character reference not allowed in XML: &#23;"},
        {"extref.rtz", Replaced(kGood, "<e a='1'/>", "<e a='1'>&#xFFFE;</e>"),
         "RTZManager::LoadRTZ: XML parser failed to accept rtz file '" + Path("extref.rtz") +
             "', Reason: Character reference not allowed in XML: &#xFFFE;"},
        {"notzip.rtzp", kGood,
         "RTZManager::LoadRTZ: Error unzipping file '" + Path("notzip.rtzp") +
             "', Reason: RTZManager::UnzipRTZP: "
             "Unzip failed on '" +
             Path("notzip.rtzp") + "'"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(LoadText(c.name, c.bytes)) << c.name;
        EXPECT_EQ(manager.LastError.substr(0, c.error.size()), c.error) << c.name;
        EXPECT_EQ(manager.LastError.find('\n'), std::string::npos) << c.name;  // the reason on one line
        EXPECT_EQ(manager.RTZData, nullptr) << c.name;
    }
    EXPECT_FALSE(manager.LoadRTZ(Path("missing.rtz")));
    EXPECT_EQ(manager.LastError, "RTZManager::LoadRTZ: Error while loading file '" + Path("missing.rtz") + "'");

    // A huge attribute is read whole and fails the validation, not the program.
    std::string huge = kGood;
    huge.replace(huge.find("60.1"), 4, std::string(8u << 20, '7'));
    EXPECT_FALSE(LoadText("huge.rtz", huge));
    EXPECT_EQ(manager.LastError.substr(0, 53), "RTZManager::ValidateRTZ: <waypoint> id 1 invalid lat ");
    EXPECT_NE(manager.RTZData, nullptr);  // a document that fails validation stays
}

TEST_F(RtzFiles, PackagesExtractOnlyRtzMembersUnderTheirBaseName) {
    ASSERT_TRUE(WriteAnyZip(dir.file("p.rtzp"),
                            {{"readme.txt", "x"}, {"../../escape/route.RTZ", kGood}, {"sub/other.rtz", "<bad/>"}}));
    const std::string extracted = manager.UnzipRTZP(Path("p.rtzp"));
    ASSERT_FALSE(extracted.empty()) << manager.LastError;
    EXPECT_EQ(fs::path(extracted).parent_path(), manager.TempFolder());
    EXPECT_TRUE(fs::exists(manager.TempFolder() / "route.RTZ"));
    EXPECT_TRUE(fs::exists(manager.TempFolder() / "other.rtz"));
    EXPECT_FALSE(fs::exists(manager.TempFolder() / "readme.txt"));
    EXPECT_FALSE(fs::exists(dir.path() / "escape"));
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "escape"));

    ASSERT_TRUE(WriteAnyZip(dir.file("none.rtzp"), {{"route.txt", kGood}}));
    EXPECT_FALSE(manager.LoadRTZ(Path("none.rtzp")));
    EXPECT_EQ(manager.LastError, "RTZManager::LoadRTZ: Error unzipping file '" + Path("none.rtzp") +
                                     "', Reason: RTZManager::UnzipRTZP: No RTZ files found in '" + Path("none.rtzp") +
                                     "'");
    EXPECT_FALSE(manager.LoadRTZ(Path("gone.rtzp")));
    EXPECT_EQ(manager.LastError, "RTZManager::LoadRTZ: Error unzipping file '" + Path("gone.rtzp") +
                                     "', Reason: RTZManager::UnzipRTZP: File '" + Path("gone.rtzp") +
                                     "' does not exist");
}

TEST_F(RtzFiles, SlotsAndUtf16Files) {
    // UTF-16 with a byte-order mark reads as 8-bit text.
    std::u16string wide =
        u"<?xml version=\"1.0\"?><route version=\"1.0\"><routeInfo routeName=\"\u00F8\"/><waypoints>"
        u"<waypoint id=\"1\"><position lat=\"1\" lon=\"1\"/></waypoint><waypoint id=\"2\">"
        u"<position lat=\"2\" lon=\"2\"/></waypoint></waypoints></route>";
    std::string bytes = "\xFF\xFE";
    for (char16_t u : wide) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    dir.write("wide.rtz", bytes);
    RTZ::route* slot = nullptr;
    ASSERT_TRUE(manager.LoadRTZ(Path("wide.rtz"), &slot)) << manager.LastError;
    EXPECT_EQ(manager.GetRouteName(&slot), "\xF8");
    EXPECT_EQ(manager.RTZData, nullptr);
    // A failed load into the slot still frees what it held.
    EXPECT_FALSE(manager.LoadRTZ(Path("missing.rtz"), &slot));
    EXPECT_EQ(slot, nullptr);
    EXPECT_FALSE(manager.SaveRTZ(Path("x.rtz"), &slot));
    EXPECT_EQ(manager.LastError, "RTZManager::SaveRTZ: No RTZ data loaded");
}

TEST_F(RtzFiles, CleanTempDirRemovesEverything) {
    const fs::path t = dir.path() / "t";
    fs::create_directories(t / "sub" / "deeper");
    dir.write("t/ro.rtz", "x");
    dir.write("t/sub/deeper/f", "y");
    fs::permissions(t / "ro.rtz", fs::perms::owner_read, fs::perm_options::replace);
    EXPECT_TRUE(manager.CleanTempDir(t.string() + "/"));
    EXPECT_FALSE(fs::exists(t));
    EXPECT_EQ(manager.LastError, "");
    EXPECT_TRUE(manager.CleanTempDir((dir.path() / "never").string() + "/"));
}

}  // namespace
