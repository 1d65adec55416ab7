#include <gtest/gtest.h>

#include <memory>

#include "platform/weatherservice/data_centre_control.h"
#include "platform/weatherservice/error_info.h"
#include "platform/weatherservice/exchange_protocol.h"
#include "platform/weatherservice/reply_package.h"
#include "platform/win/code_page.h"
#include "support/temp_dir.h"
#include "tools/datacentre/data_centre.h"

namespace ws = weatherservice;
namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {

const std::u16string kSubscriptionRequest =
    u"<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\n<Subscription "
    u"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    u"xsi:noNamespaceSchemaLocation=\"SubscriptionRequest.xsd\"/>";

std::u16string Configuration(int protocol, const std::string& extra = "") {
    return win::Cp1252ToUtf16(
        "<Saved_Configuration><field ID=\"ProtocolType\" caption=\"T\" value=\"" + std::to_string(protocol) + "\"/>" +
        extra +
        "<group ID=\"HTTPGroup\" caption=\"I\" filter=\"1\"><field ID=\"HttpTimeout\" caption=\"T\" "
        "value=\"3\"/></group></Saved_Configuration>");
}

std::string TakeError() {
    std::u16string text;
    ws::GetErrorInfo(&text);
    return win::Utf16ToCp1252(text);
}

// Answers the folder and request-file events as the weather download does.
class Sink final : public ws::ControlEvents {
public:
    ws::HRESULT Invoke(int32_t id, ws::EventArg* args, int count) override {
        events.push_back(id);
        if (id == ws::kEventQuerySendFolder && count == 1) *args[0].ref = win::Cp1252ToUtf16(send);
        if (id == ws::kEventQueryReceivedFolder && count == 1) *args[0].ref = win::Cp1252ToUtf16(received);
        if (id == ws::kEventQueryRequestFile && count == 1) *args[0].ref = win::Cp1252ToUtf16(requestFile);
        if (id == ws::kEventRequestFileSaved && count == 2) saved = win::Utf16ToCp1252(args[0].value);
        return ws::S_OK;
    }
    std::string send, received, requestFile, saved;
    std::vector<int32_t> events;
};

std::unique_ptr<ws::DataCentreControl> Control(const TempDir& dir, Sink* sink, bool second = false) {
    auto control = std::make_unique<ws::DataCentreControl>(second);
    uint32_t cookie = 0;
    EXPECT_EQ(control->Advise(sink, &cookie), ws::S_OK);
    EXPECT_EQ(control->Initialize(u"VESSEL", win::Cp1252ToUtf16((dir.path() / "DARA").string()), u"app", u"1"),
              ws::S_OK);
    return control;
}

}  // namespace

TEST(DataCentreControl, ConfigurationCarriesItsMarkAndRefusesForeignDocuments) {
    TempDir dir;
    Sink sink;
    for (bool second : {false, true}) {
        auto control = Control(dir, &sink, second);
        std::u16string text;
        ASSERT_EQ(control->GetConfiguration(&text), ws::S_OK);
        EXPECT_EQ(text.front(), u'\xFEFF');
        EXPECT_EQ(text.find(u"HttpHost") != std::u16string::npos, second);
        EXPECT_EQ(control->SetConfiguration(u"<Saved_Weather_Download_Subscription/>"), ws::E_INVALIDARG);
        EXPECT_EQ(TakeError(), "The connection configuration is not a configuration document.");
    }
    ws::DataCentreControl idle(true);
    EXPECT_EQ(idle.SendRequest(kSubscriptionRequest), ws::E_UNEXPECTED);
    EXPECT_EQ(TakeError(), "The data-centre control is not initialised.");
}

TEST(DataCentreControl, ExchangeFolderRequestSurvivesANewControl) {
    TempDir dir;
    TempDir centreRoot;
    Sink sink;
    sink.send = (dir.path() / "Send").string();
    sink.received = (dir.path() / "Received").string();
    datacentre::DataCentre centre(centreRoot.path(), 2);
    std::u16string status;
    {
        auto control = Control(dir, &sink);
        ASSERT_EQ(control->SetConfiguration(Configuration(ws::exchange::kProtocolFolder)), ws::S_OK);
        ASSERT_EQ(control->SendRequest(kSubscriptionRequest), ws::S_OK) << TakeError();
        EXPECT_EQ(sink.events, (std::vector<int32_t>{ws::kEventQuerySendFolder, ws::kEventQueryReceivedFolder}));
        EXPECT_EQ(control->PeekResponse(&status), ws::S_FALSE);
    }
    centre.ScanExchange(sink.send, sink.received);
    auto control = Control(dir, &sink);  // as after a restart
    ASSERT_EQ(control->PeekResponse(&status), ws::S_OK);
    EXPECT_NE(status.find(u"Percentage=\"50\""), std::u16string::npos);
    EXPECT_EQ(control->PeekResponse(&status), ws::S_FALSE);  // nothing new
    centre.ScanExchange(sink.send, sink.received);
    ASSERT_EQ(control->PeekResponse(&status), ws::S_OK);
    EXPECT_NE(status.find(u"Percentage=\"100\""), std::u16string::npos);
    const std::u16string target = win::Cp1252ToUtf16((dir.path() / "Subscription").string());
    ASSERT_EQ(control->GetResponse(&status, &target), ws::S_OK) << TakeError();
    EXPECT_TRUE(fs::exists(dir.path() / "Subscription" / "Subscription.xml"));
    EXPECT_TRUE(fs::is_empty(sink.received));
    EXPECT_EQ(control->PeekResponse(&status), ws::S_FALSE);  // nothing pending any more
}

TEST(DataCentreControl, RequestFilesByHandGoWhereTheProgramSays) {
    TempDir dir;
    Sink sink;
    auto control = Control(dir, &sink);
    ASSERT_EQ(control->SetConfiguration(Configuration(ws::exchange::kProtocolFiles)), ws::S_OK);
    EXPECT_EQ(control->SendRequest(kSubscriptionRequest), ws::E_INVALIDARG);  // the program named no place
    EXPECT_EQ(TakeError(), "No place was given for the request file.");
    sink.requestFile = (dir.path() / "out" / "Req.xml").string();
    fs::create_directories(dir.path() / "out");
    ASSERT_EQ(control->SendRequest(kSubscriptionRequest), ws::S_OK);
    EXPECT_EQ(sink.saved, sink.requestFile);
    EXPECT_EQ(TempDir::read(sink.requestFile).substr(0, 4), std::string("\xFF\xFE<\0", 4));

    const auto bad = dir.write("bad.reply", "not a reply");
    EXPECT_EQ(control->LoadResponseFile(win::Cp1252ToUtf16(bad.string())), ws::E_INVALIDARG);
    EXPECT_NE(TakeError().find("cannot be used: The file is not a reply of the data centre."), std::string::npos);
}

TEST(DataCentreControl, TransportsThatAreNotThereAnswerClearly) {
    TempDir dir;
    Sink sink;
    auto control = Control(dir, &sink, true);
    ASSERT_EQ(control->SetConfiguration(Configuration(ws::exchange::kProtocolSmtp)), ws::S_OK);
    EXPECT_EQ(control->SendRequest(kSubscriptionRequest), ws::E_NOTIMPL);
    EXPECT_EQ(TakeError(), "Requests by e-mail server or mail client cannot be sent from this workstation.");

    // Nobody listens on port 9 of the loopback; the proxy password is never part of a text.
    ASSERT_EQ(control->SetConfiguration(
                  Configuration(ws::exchange::kProtocolInternet,
                                "<group ID=\"G\" caption=\"x\" filter=\"1\"><field ID=\"HttpHost\" caption=\"H\" "
                                "value=\"http://127.0.0.1:9/dc\"/><field ID=\"HTTPProxyPassword\" caption=\"P\" "
                                "value=\"Pw0rd!\"/></group>")),
              ws::S_OK);
    EXPECT_EQ(control->SendRequest(kSubscriptionRequest), ws::E_CANNOT_CONNECT);
    const std::string text = TakeError();
    EXPECT_EQ(text.rfind("The data centre at http://127.0.0.1:9/dc could not be reached: ", 0), 0u) << text;
    EXPECT_EQ(text.find("Pw0rd!"), std::string::npos);

    // Nor a password written into the address.
    ASSERT_EQ(control->SetConfiguration(
                  Configuration(ws::exchange::kProtocolInternet,
                                "<group ID=\"G\" caption=\"x\" filter=\"1\"><field ID=\"HttpHost\" caption=\"H\" "
                                "value=\"http://mate:Pw0rd!@127.0.0.1:9/dc\"/></group>")),
              ws::S_OK);
    EXPECT_EQ(control->SendRequest(kSubscriptionRequest), ws::E_CANNOT_CONNECT);
    const std::string second = TakeError();
    EXPECT_EQ(second.rfind("The data centre at http://127.0.0.1:9/dc could not be reached: ", 0), 0u) << second;
    EXPECT_EQ(second.find("Pw0rd!"), std::string::npos) << second;
}

TEST(DataCentreControl, ReceivedFilesNeverLeaveTheirFolderThroughALink) {
    TempDir dir;
    TempDir elsewhere;
    Sink sink;
    const auto victim = elsewhere.write("kept.txt", "keep me");
    fs::create_directories(dir.path() / "Weather");
    fs::create_symlink(victim, dir.path() / "Weather" / "a.prognosis.grb");
    fs::create_directory_symlink(elsewhere.path(), dir.path() / "Weather" / "sub");
    const std::u16string target = win::Cp1252ToUtf16((dir.path() / "Weather").string());
    for (const std::string name : {"a.prognosis.grb", "sub/kept.txt"}) {
        SCOPED_TRACE(name);
        auto control = Control(dir, &sink);
        ws::ReplyPackage package;
        package.status = "<status/>";
        package.files = {{"first.prognosis.grb", "GRIB"}, {name, "overwritten"}};
        const auto reply = dir.write("answer.reply", ws::WriteReplyPackage(package));
        ASSERT_EQ(control->LoadResponseFile(win::Cp1252ToUtf16(reply.string())), ws::S_OK) << TakeError();
        std::u16string status = u"<status/>";
        EXPECT_EQ(control->GetResponse(&status, &target), ws::E_ACCESS_DENIED);
        EXPECT_NE(TakeError().find("would leave its folder."), std::string::npos);
        EXPECT_EQ(TempDir::read(victim), "keep me");
        // Nothing of a refused answer is written.
        EXPECT_FALSE(fs::exists(dir.path() / "Weather" / "first.prognosis.grb"));
    }
}
