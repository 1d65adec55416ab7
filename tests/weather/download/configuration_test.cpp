#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/temp_dir.h"
#include "platform/win/text_files.h"
#include "weather/download/weather_dl_config.h"
#include "weather_test_support.h"

using testsupport::TempDir;
using weatherdl::WeatherDLConfig;
using weathertest::KernelVersion;

namespace {

const std::string kSecondGeneration =
    "<?xml version=\"1.0\"?>\r\n"
    "<Saved_Configuration xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:noNamespaceSchemaLocation=\"cfg.xsd\">"
    "<field ID=\"ProtocolType\" caption=\"Type\" type=\"list\" value=\"5\">"
    "<item ID=\"1\" caption=\"Internet\" value=\"1\"/><item ID=\"5\" caption=\"E-mail\" value=\"5\"/></field>"
    "<field ID=\"Custom\" caption=\"a &amp; b\" mask=\"##\" value=\"as is\"/>"
    "<group ID=\"HTTPGroup\" caption=\"Internet\" filter=\"1\">"
    "<field ID=\"HttpHost\" caption=\"Host\" value=\"\"/>"
    "<field ID=\"HttpTimeout\" caption=\"T\" value=\"0\"/>"
    "<field ID=\"HttpAutoSendReceive\" caption=\"A\" value=\"True\"/>"
    "<field ID=\"HttpCheckReplyInterval\" caption=\"C\"/>"
    "<group ID=\"HTTPProxy\" caption=\"P\" filter=\"3\">"
    "<field ID=\"HTTPProxyServer\" caption=\"S\" value=\"proxy.ship\"/>"
    "<field ID=\"HTTPProxyPort\" caption=\"Port\" value=\"030\"/>"
    "<field ID=\"HTTPProxyAuthType\" caption=\"L\" value=\"0\"/>"
    "<group ID=\"HTTPProxyCredentials\" caption=\"C\" filter=\"1\">"
    "<field ID=\"HTTPProxyUser\" caption=\"U\" value=\"mate\"/>"
    "<field ID=\"HTTPProxyPassword\" caption=\"Pw\" type=\"password\" value=\"s3cret\"/>"
    "</group></group></group>"
    "<group ID=\"SMTPPOP3Group\" caption=\"Mail\" filter=\"2\">"
    "<field ID=\"SmtpAttachmentSize\" caption=\"Size\" value=\"0\"/>"
    "<group ID=\"POP3\" caption=\"In\" filter=\"2\"><field ID=\"POP3Password\" caption=\"Pw\" value=\"first\"/></group>"
    "<group ID=\"SMTP\" caption=\"Out\" filter=\"2\"><field ID=\"SMTPPassword\" caption=\"Pw\" value=\"smtp\"/></group>"
    "<group ID=\"POP3\" caption=\"In2\" filter=\"2\"><field ID=\"POP3Password\" caption=\"Pw\" "
    "value=\"second\"/></group>"
    "</group>"
    "<group ID=\"FILEGroup\" caption=\"F\" filter=\"5\"><field ID=\"Other\" caption=\"O\" value=\"1\"/>"
    "<field ID=\"FileAttachmentSize\" caption=\"S\" value=\"5\"/></group>"
    "<group ID=\"httpgroup\" caption=\"case\" filter=\"1\"><field ID=\"HttpTimeout\" caption=\"T\" "
    "value=\"99\"/></group>"
    "<group ID=\"Unknown\" caption=\"U\" filter=\"9\"><field ID=\"HttpTimeout\" caption=\"T\" value=\"77\"/></group>"
    "</Saved_Configuration>";

const std::string kFirstGeneration =
    "<Saved_Configuration>"
    "<field ID=\"ProtocolType\" caption=\"T\" value=\"0\"/>"
    "<field ID=\"Host\" caption=\"H\" value=\"0\"/>"
    "<field ID=\"Timeout\" caption=\"T\" value=\"0\"/>"
    "<field ID=\"AttachmentSize\" caption=\"A\" value=\"-5\"/>"
    "<group ID=\"HTTPGroup\" caption=\"I\" filter=\"1\">"
    "<field ID=\"EnableBreakRecovery\" caption=\"B\" value=\"false\"/>"
    "<group ID=\"Other\" caption=\"O\" filter=\"1\"><field ID=\"X\" caption=\"X\" value=\"1\"/></group>"
    "<group ID=\"HTTPProxy\" caption=\"P\" filter=\"3\"><field ID=\"HTTPProxyServer\" caption=\"S\" "
    "value=\"no\"/></group>"
    "</group>"
    "<group ID=\"MAIL\" caption=\"M\" filter=\"2\">"
    "<field ID=\"POP3CheckReplyInterval\" caption=\"I\" value=\"x10\"/>"
    "<group ID=\"SMTP\" caption=\"S\" filter=\"2\"><field ID=\"SMTPServerPort\" caption=\"P\" value=\"$1A\"/></group>"
    "</group>"
    "<group ID=\"Folder\" caption=\"F\" filter=\"4\"><field ID=\"SendPath\" caption=\"S\" value=\"/exchange/send\"/>"
    "<field ID=\"FldRmAftDwnld\" caption=\"R\" value=\"false\"/></group>"
    "<group ID=\"File\" caption=\"F\" filter=\"5\"><field ID=\"FileRmAftDwnld\" caption=\"R\" value=\"false\"/></group>"
    "</Saved_Configuration>";

}  // namespace

TEST(Configuration, IntegersAreReadAsTheSystemReadsThem) {
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {
        {"42", 42},  {"  42", 42}, {"+5", 5},           {"-7", -7},         {"$1F", 31},
        {"x1f", 31}, {"0x10", 16}, {"12 ", -1},         {"", -1},           {"abc", -1},
        {"030", 30}, {"$", -1},    {"99999999999", -1}, {"2147483648", -1}, {"-2147483648", INT32_MIN}};
    for (const Case& c : cases) EXPECT_EQ(weatherdl::ConfigInteger(c.text), c.value) << c.text;
}

TEST(Configuration, SecondGenerationReadsEachSettingFromItsPlaceOnly) {
    KernelVersion v(405);
    WeatherDLConfig config;
    ASSERT_TRUE(config.ReadXml(kSecondGeneration));
    EXPECT_TRUE(config.loaded);
    EXPECT_EQ(config.protocolType, 5);
    EXPECT_EQ(config.httpHost, "");
    EXPECT_EQ(config.timeout, 0);  // "httpgroup" and "Unknown" are not HTTPGroup
    EXPECT_FALSE(config.httpAutoSendReceive);
    EXPECT_EQ(config.httpCheckReplyInterval, 20);  // no value: the default stays
    EXPECT_EQ(config.httpProxyServer, "proxy.ship");
    EXPECT_EQ(config.httpProxyPort, 30);
    EXPECT_EQ(config.httpProxyAuthType, 2);  // 0 is no log-in type
    EXPECT_EQ(config.httpProxyUser, "mate");
    EXPECT_EQ(config.httpProxyPassword, "s3cret");
    EXPECT_EQ(config.smtpAttachmentSize, 0);
    EXPECT_EQ(config.pop3Password, "second");  // the later group wins
    EXPECT_EQ(config.smtpPassword, "smtp");
    EXPECT_EQ(config.fileAttachmentSize, 1000);  // only the first field of FILEGroup counts
    EXPECT_EQ(config.mapiAttachmentSize, 1000);
    EXPECT_EQ(config.host, 1);
}

TEST(Configuration, SecondGenerationWritesBackIntoTheSameDocument) {
    KernelVersion v(405);
    WeatherDLConfig config;
    ASSERT_TRUE(config.ReadXml(kSecondGeneration));
    config.timeout = 45;
    config.mapiAttachmentSize = 5;  // the document has no MAPIGroup: not saved
    std::string text;
    ASSERT_TRUE(config.WriteXml(&text));
    EXPECT_EQ(text.rfind("<Saved_Configuration xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                         "xsi:noNamespaceSchemaLocation=\"cfg.xsd\">\r\n",
                         0),
              0u);
    for (const char* line : {
             "<field ID=\"ProtocolType\" caption=\"Type\" type=\"list\" value=\"5\">\r\n",
             "<item ID=\"1\" caption=\"Internet\" value=\"1\"/>\r\n",
             "<field ID=\"Custom\" caption=\"a &amp; b\" mask=\"##\" value=\"as is\"/>\r\n",
             "<field ID=\"HttpTimeout\" caption=\"T\" value=\"45\"/>\r\n",
             "<field ID=\"HttpAutoSendReceive\" caption=\"A\" value=\"false\"/>\r\n",
             "<field ID=\"HttpCheckReplyInterval\" caption=\"C\" value=\"20\"/>\r\n",
             "<field ID=\"HTTPProxyPort\" caption=\"Port\" value=\"30\"/>\r\n",
             "<field ID=\"POP3Password\" caption=\"Pw\" value=\"second\"/>\r\n",
             "<field ID=\"Other\" caption=\"O\" value=\"1\"/>\r\n<field ID=\"FileAttachmentSize\" caption=\"S\" "
             "value=\"5\"/>\r\n",
             "<group ID=\"Unknown\" caption=\"U\" filter=\"9\">\r\n<field ID=\"HttpTimeout\" caption=\"T\" "
             "value=\"77\"/>\r\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_EQ(text.find("value=\"first\""), std::string::npos);  // both POP3 groups get the setting
    EXPECT_EQ(text.find("MAPI"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 24), "</Saved_Configuration>\r\n");

    WeatherDLConfig again;
    ASSERT_TRUE(again.ReadXml(text));
    EXPECT_EQ(again.timeout, 45);
    EXPECT_EQ(again.httpProxyPassword, "s3cret");
    EXPECT_EQ(again.pop3Password, "second");
}

TEST(Configuration, FirstGenerationTakesItsOwnFieldsAndDeclaration) {
    KernelVersion v(404);
    WeatherDLConfig config;
    ASSERT_TRUE(config.ReadXml(kFirstGeneration));
    EXPECT_EQ(config.protocolType, 1);
    EXPECT_EQ(config.host, 1);
    EXPECT_EQ(config.timeout, 0);
    EXPECT_EQ(config.attachmentSize, 1000);
    EXPECT_FALSE(config.enableBreakRecovery);
    EXPECT_EQ(config.httpProxyServer, "");  // HTTPProxy is not the first nested group
    EXPECT_EQ(config.pop3CheckReplyInterval, 16);
    EXPECT_EQ(config.smtpServerPort, 26);
    EXPECT_EQ(config.sendPath, "/exchange/send");
    EXPECT_FALSE(config.folderRemoveAfterDownload);
    EXPECT_FALSE(config.fileRemoveAfterDownload);
    EXPECT_EQ(config.httpHost, "http://datacentre.z-ivi.invalid/datacenterx/DataCenter.asmx");
    std::string text;
    ASSERT_TRUE(config.WriteXml(&text));
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\r\n\n<Saved_Configuration>\r\n"
                         "<field ID=\"ProtocolType\" caption=\"T\" value=\"1\"/>\r\n",
                         0),
              0u);
    EXPECT_NE(text.find("<field ID=\"HTTPProxyServer\" caption=\"S\" value=\"no\"/>"), std::string::npos);

    // A second-generation document read by the first generation: only the
    // fields both have in the same place.
    ASSERT_TRUE(config.ReadXml(kSecondGeneration));
    EXPECT_EQ(config.protocolType, 5);
    EXPECT_EQ(config.httpProxyServer, "proxy.ship");
    EXPECT_FALSE(config.httpAutoSendReceive);
    EXPECT_EQ(config.timeout, 30);
    EXPECT_EQ(config.pop3Password, "");
}

TEST(Configuration, ValuesWithMarkupAndLineBreaksSurviveSaveAndLoad) {
    TempDir dir;
    const std::string path = dir.file("configuration.xml").string();
    for (int32_t version : {404, 405}) {
        KernelVersion v(version);
        WeatherDLConfig config;
        ASSERT_TRUE(config.ReadXml(version >= 405 ? kSecondGeneration : kFirstGeneration));
        const std::string odd = "p\"<x>&amp;\r\nq\n'";
        config.httpProxyServer = odd;
        config.sendPath = "/a b/\"c\"";
        ASSERT_TRUE(config.SaveToFile(path));
        WeatherDLConfig loaded;
        ASSERT_TRUE(loaded.LoadFromFile(path));
        EXPECT_EQ(loaded.httpProxyServer, version >= 405 ? odd : "");  // no first HTTPProxy group in the first one
        EXPECT_EQ(loaded.sendPath, version >= 405 ? "" : "/a b/\"c\"");
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "the file holds passwords";
    }
}

TEST(Configuration, FailedReadsAndSavesLeaveWhatTheySay) {
    KernelVersion v(405);
    TempDir dir;
    WeatherDLConfig config;
    ASSERT_TRUE(config.ReadXml(kSecondGeneration));
    EXPECT_FALSE(config.LoadFromFile(dir.file("missing.xml").string()));
    EXPECT_TRUE(config.loaded);
    EXPECT_EQ(config.protocolType, 5);
    EXPECT_FALSE(config.ReadXml(""));
    EXPECT_TRUE(config.loaded);
    EXPECT_FALSE(config.ReadXml("<Saved_Weather_Download_Subscription/>"));
    EXPECT_FALSE(config.loaded);
    EXPECT_EQ(config.protocolType, 1);
    EXPECT_EQ(config.document, nullptr);
    std::string text = "untouched";
    EXPECT_FALSE(config.WriteXml(&text));
    EXPECT_EQ(text, "untouched");

    // Without a kept document a save takes the file's document first.
    const std::string path = dir.file("configuration.xml").string();
    EXPECT_FALSE(config.SaveToFile(path));
    ASSERT_TRUE(win::WriteUtf16File(path, kSecondGeneration));
    config.timeout = 12;
    ASSERT_TRUE(config.SaveToFile(path));
    WeatherDLConfig loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path));
    EXPECT_EQ(loaded.timeout, 12);
    EXPECT_EQ(loaded.protocolType, 1);
}
