#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "fake_control.h"
#include "platform/win/text_files.h"
#include "weather_test_support.h"

using weatherdl::FormatComError;
using weatherdl::WeatherDLManager;
using weatherdl::WeatherRequest;
using weathertest::FakeControl;
using weathertest::KernelVersion;
using weathertest::ManagerRig;
namespace ws = weatherservice;

namespace {

const std::string kNotReady = "The device is not ready (HR=0x000015)";

}  // namespace

TEST(ManagerErrors, ResultCodesAreWordedAsTheSystemWordsThem) {
    ws::ClearErrorInfo();
    EXPECT_EQ(FormatComError(21, nullptr), kNotReady);
    EXPECT_EQ(FormatComError(170, nullptr), "The requested resource is in use (HR=0x0000aa)");
    EXPECT_EQ(FormatComError(ws::E_FAIL, nullptr), "Unspecified error (HR=0x80004005)");
    EXPECT_EQ(FormatComError(ws::E_INVALIDARG, nullptr), "The parameter is incorrect (HR=0x80070057)");
    EXPECT_EQ(FormatComError(0x1234, nullptr), "Unidentified error (HR=0x001234)");
    ws::SetErrorInfo(u"The data centre is busy.");
    EXPECT_EQ(FormatComError(ws::E_FAIL, nullptr), "The data centre is busy. (HR=0x80004005)");
    EXPECT_EQ(FormatComError(ws::E_FAIL, nullptr), "Unspecified error (HR=0x80004005)");  // taken once
}

TEST(ManagerInit, WithoutASystemIdNoControlIsMade) {
    KernelVersion v(405);
    ManagerRig rig(false);
    WeatherDLManager& m = *rig.manager;
    EXPECT_EQ(m.Init(), ws::E_FAIL);
    EXPECT_EQ(m.errorText, "Z-Ivi System ID could not be located!");
    EXPECT_EQ(rig.created, 0);
    EXPECT_FALSE(m.initialised);
    EXPECT_EQ(m.weatherFolder, rig.Weather());
    EXPECT_EQ(m.RequestSubscription(), ws::ERROR_NOT_READY);
}

TEST(ManagerInit, ConfigurationComesFromTheControlWhenTheFileIsMissingAndIsNotWritten) {
    KernelVersion v(405);
    ManagerRig rig;
    WeatherDLManager& m = *rig.manager;
    m.appName = "Kestra";
    m.appVersion = "4.7.0.11";
    ASSERT_EQ(m.Init(), ws::S_OK) << m.errorText;
    EXPECT_TRUE(m.initialised);
    EXPECT_EQ(rig.control->initializeArgs,
              (std::vector<std::string>{"VESSEL-7", rig.Weather("DARA"), "Kestra", "4.7.0.11"}));
    EXPECT_TRUE(m.config.loaded);
    EXPECT_EQ(m.config.timeout, 31);
    EXPECT_FALSE(std::filesystem::exists(rig.Weather("DARA/configuration.xml")));
    EXPECT_EQ(m.errorText, "");

    // A second Init changes nothing.
    EXPECT_EQ(m.Init(), ws::S_OK);
    EXPECT_EQ(rig.created, 1);

    // SetConfig hands the text without mark to the control, then writes the file for its owner alone.
    m.config.timeout = 44;
    ASSERT_EQ(m.SetConfig(), ws::S_OK) << m.errorText;
    EXPECT_NE(win::Utf16ToCp1252(rig.control->lastConfiguration).find("value=\"44\""), std::string::npos);
    EXPECT_NE(rig.control->lastConfiguration.front(), u'\xFEFF');
    struct stat st {};
    ASSERT_EQ(::stat(rig.Weather("DARA/configuration.xml").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The next start reads the file and does not ask the control.
    WeatherDLManager& again = rig.Renew();
    ASSERT_EQ(again.Init(), ws::S_OK);
    EXPECT_EQ(again.config.timeout, 44);
    EXPECT_EQ(rig.control->Count("GetConfiguration"), 0);
}

TEST(ManagerInit, EachFailingStepLeavesItsTextAndReleasesTheControl) {
    KernelVersion v(405);
    struct Case {
        const char* name;
        std::function<void(ManagerRig&)> arrange;
        ws::HRESULT result;
        std::string text;
    };
    const Case cases[] = {
        {"create", [](ManagerRig& r) { r.createResult = ws::E_NOINTERFACE; }, ws::E_NOINTERFACE,
         "The control is not registered. (HR=0x80004002)"},
        {"advise", [](ManagerRig& r) { r.control->adviseResult = ws::E_FAIL; }, ws::E_FAIL,
         "Unspecified error (HR=0x80004005)"},
        {"initialize",
         [](ManagerRig& r) {
             r.control->initializeResult = ws::E_ACCESS_DENIED;
             r.control->failureText = "The working folder cannot be created.";
         },
         ws::E_ACCESS_DENIED, "The working folder cannot be created. (HR=0x80070005)"},
        {"get configuration", [](ManagerRig& r) { r.control->getConfigurationResult = ws::E_UNEXPECTED; },
         ws::E_UNEXPECTED, "Catastrophic failure (HR=0x8000ffff)"},
        {"configuration unreadable", [](ManagerRig& r) { r.control->configuration = "<Saved_Configuration/>"; },
         ws::E_FAIL, "Could not load configuration.xml"},
    };
    for (const Case& c : cases) {
        ManagerRig rig;
        c.arrange(rig);
        std::weak_ptr<FakeControl> control = rig.control;
        WeatherDLManager& m = *rig.manager;
        EXPECT_EQ(m.Init(), c.result) << c.name;
        rig.control.reset();
        EXPECT_EQ(m.errorText, c.text) << c.name;
        EXPECT_FALSE(m.initialised) << c.name;
        EXPECT_EQ(m.control, nullptr) << c.name;
        EXPECT_EQ(m.eventSink, nullptr) << c.name;
        EXPECT_TRUE(control.expired()) << c.name;
    }
}

TEST(ManagerOperations, NotInitialisedAnswers21AndTimerLeavesItsFlag) {
    KernelVersion v(405);
    ManagerRig rig;
    WeatherDLManager& m = *rig.manager;
    const std::function<ws::HRESULT()> operations[] = {
        [&] { return m.SetConfig(); },
        [&] { return m.RequestSubscription(); },
        [&] { return m.RequestData(WeatherRequest()); },
        [&] { return m.ContinueRequest(); },
        [&] { return m.ContinueRequest(std::string("/nowhere")); },
        [&] { return m.CancelRequest(); },
        [&] { return m.DeleteWeatherFile(0); },
        [&] {
            int32_t n = 5;
            return m.DeleteOldWeatherFiles(14.0, n);
        },
        [&] { return m.CreateInfoFromRequest42(); },
        [&] { return m.CreateInfoFromRequest45(); },
        [&] { return m.CreateInfoFromRequest50(); },
    };
    for (const auto& op : operations) {
        m.errorText.clear();
        EXPECT_EQ(op(), ws::ERROR_NOT_READY);
        EXPECT_EQ(m.errorText, kNotReady);
    }
    bool keepPolling = true;
    EXPECT_EQ(m.TimerMethod(keepPolling), ws::ERROR_NOT_READY);
    EXPECT_TRUE(keepPolling);
}

TEST(ManagerOperations, SetConfigRefusesAnUnloadedConfigurationAndKeepsTheFileWhenTheControlRefuses) {
    KernelVersion v(404);
    ManagerRig rig;
    WeatherDLManager& m = *rig.manager;
    rig.control->configuration =
        "<Saved_Configuration><field ID=\"Timeout\" caption=\"T\" value=\"31\"/>"
        "<group ID=\"HTTPGroup\" caption=\"I\" filter=\"1\"><field ID=\"HTTPProxyType\" caption=\"P\" value=\"0\"/>"
        "<group ID=\"HTTPProxy\" caption=\"P\" filter=\"3\"><field ID=\"HTTPProxyServer\" caption=\"S\" value=\"\"/>"
        "<group ID=\"HTTPProxyCredentials\" caption=\"C\" filter=\"1\">"
        "<field ID=\"HTTPProxyPassword\" caption=\"P\" value=\"\"/></group></group></group></Saved_Configuration>";
    ASSERT_EQ(m.Init(), ws::S_OK);
    m.config.httpProxyPassword = "Top$ecret";
    rig.control->setConfigurationResult = ws::E_INVALIDARG;
    EXPECT_EQ(m.SetConfig(), ws::E_INVALIDARG);
    EXPECT_EQ(m.errorText, "The parameter is incorrect (HR=0x80070057)");
    EXPECT_FALSE(std::filesystem::exists(rig.Weather("DARA/configuration.xml")));
    EXPECT_EQ(m.errorText.find("Top$ecret"), std::string::npos);

    // The file cannot be written: a folder stands in its place.
    rig.control->setConfigurationResult = ws::S_OK;
    std::filesystem::create_directories(rig.Weather("DARA/configuration.xml/x"));
    EXPECT_EQ(m.SetConfig(), ws::E_FAIL);
    EXPECT_EQ(m.errorText, "Could not save configuration.xml changes.");

    m.config.document.reset();
    EXPECT_EQ(m.SetConfig(), ws::E_FAIL);
    EXPECT_EQ(m.errorText, "Could not generate Configuration XML data.");

    m.config.loaded = false;
    const int calls = rig.control->Count("SetConfiguration");
    EXPECT_EQ(m.SetConfig(), ws::E_FAIL);
    EXPECT_EQ(m.errorText, "Configuration.xml has not been loaded.");
    EXPECT_EQ(rig.control->Count("SetConfiguration"), calls);
    for (const std::string& line : rig.logged) EXPECT_EQ(line.find("Top$ecret"), std::string::npos);
}

TEST(ManagerOperations, OneRequestAtATime) {
    KernelVersion v(405);
    ManagerRig rig;
    WeatherDLManager& m = *rig.manager;
    ASSERT_EQ(m.Init(), ws::S_OK);
    m.errorText = "earlier";
    EXPECT_EQ(m.ContinueRequest(), ws::S_FALSE);
    EXPECT_EQ(m.ContinueRequest(std::string("/none")), ws::S_FALSE);
    EXPECT_EQ(m.CancelRequest(), ws::S_FALSE);
    bool keepPolling = true;
    EXPECT_EQ(m.TimerMethod(keepPolling), ws::S_OK);
    EXPECT_FALSE(keepPolling);
    EXPECT_EQ(m.errorText, "earlier");

    ASSERT_EQ(m.RequestSubscription(), ws::S_OK);
    EXPECT_TRUE(m.requestPending);
    EXPECT_TRUE(m.subRequestPending);
    EXPECT_NE(rig.control->sent.back().find("<SentRequest Type=\"Weather\""), std::string::npos);
    const std::string subId = m.subRequest.id;
    EXPECT_EQ(m.RequestData(WeatherRequest()), ws::ERROR_BUSY);
    EXPECT_EQ(m.errorText, "The requested resource is in use (HR=0x0000aa)");
    EXPECT_EQ(m.RequestSubscription(), ws::ERROR_BUSY);
    EXPECT_EQ(m.subRequest.id, subId);
    EXPECT_EQ(m.ContinueRequest(), ws::S_OK);
    EXPECT_EQ(rig.control->Count("Continue"), 1);
    EXPECT_EQ(m.ContinueRequest(rig.dir.file("absent.reply").string()), ws::E_INVALIDARG);
    EXPECT_EQ(rig.control->Count("LoadResponseFile"), 0);

    // A cancel the control refuses leaves the request pending.
    rig.control->getResponseResult = ws::E_FAIL;
    EXPECT_EQ(m.CancelRequest(), ws::E_FAIL);
    EXPECT_TRUE(m.requestPending);
    rig.control->getResponseResult = ws::S_OK;
    ASSERT_EQ(m.CancelRequest(), ws::S_OK);
    EXPECT_FALSE(m.requestPending);
    EXPECT_FALSE(m.subRequestPending);
    ASSERT_FALSE(rig.control->responses.back().second.has_value());  // withdrawn: no folder
    EXPECT_NE(rig.control->responses.back().first.find(subId), std::string::npos);

    // A send that fails leaves the manager idle with its requests reset.
    m.receivedFiles.resize(2);
    rig.control->sendResult = ws::E_CANNOT_CONNECT;
    rig.control->failureText = "The data centre could not be reached.";
    WeatherRequest order;
    order.products.resize(1);
    EXPECT_EQ(m.RequestData(order), ws::E_CANNOT_CONNECT);
    EXPECT_EQ(m.errorText, "The data centre could not be reached. (HR=0x80072efd)");
    EXPECT_FALSE(m.requestPending);
    EXPECT_TRUE(m.receivedFiles.empty());
    EXPECT_EQ(m.subRequest.percentage, -1);
}

TEST(ManagerTimer, PollsEndAsTheStatusSays) {
    KernelVersion v(405);
    ManagerRig rig;
    WeatherDLManager& m = *rig.manager;
    ASSERT_EQ(m.Init(), ws::S_OK);
    WeatherRequest order;
    ASSERT_EQ(m.RequestData(order), ws::S_OK);
    const std::string id = m.sentRequest.id;
    auto status = [&](const std::string& requestId, int percentage) {
        return "<DARA_Requests><SentRequest Type=\"Weather\" SendTime=\"2024-05-01T12:00:00Z\" id=\"" + requestId +
               "\" Percentage=\"" + std::to_string(percentage) + "\" State=\"2\"/></DARA_Requests>";
    };
    FakeControl& c = *rig.control;
    c.peeks = {{ws::S_FALSE, ""},
               {ws::S_OK, status(id, 99)},
               {ws::S_OK, status(std::string(id).replace(1, 1, "x"), 100)},
               {ws::S_OK, "<DARA_Requests>garbage"},
               {ws::E_CONNECTION_BROKEN, ""}};
    bool keep = false;
    EXPECT_EQ(m.TimerMethod(keep), ws::S_FALSE);
    EXPECT_TRUE(keep);
    keep = false;
    EXPECT_EQ(m.TimerMethod(keep), ws::S_OK);
    EXPECT_TRUE(keep);
    EXPECT_EQ(m.reportedRequest.percentage, 99);
    keep = false;
    EXPECT_EQ(m.TimerMethod(keep), ws::S_FALSE);  // another request's status: left with the control
    EXPECT_TRUE(keep);
    EXPECT_EQ(c.Count("GetResponse"), 0);
    EXPECT_EQ(m.TimerMethod(keep), ws::E_FAIL);
    EXPECT_FALSE(keep);
    EXPECT_EQ(m.errorText, "Error parsing respone peek.");
    EXPECT_EQ(c.Count("GetResponse"), 1);
    EXPECT_FALSE(c.responses.back().second.has_value());
    keep = true;
    EXPECT_EQ(m.TimerMethod(keep), ws::E_CONNECTION_BROKEN);
    EXPECT_FALSE(keep);
    EXPECT_EQ(m.errorText, "The connection with the server was terminated abnormally (HR=0x80072efe)");
    EXPECT_TRUE(m.requestPending);  // the caller clears the flags

    // A complete status whose final answer cannot be read, and one whose
    // files give no model.
    m.requestPending = false;
    ASSERT_EQ(m.RequestData(order), ws::S_OK);
    const std::string next = m.sentRequest.id;
    c.peeks = {{ws::S_OK, status(next, 100)}, {ws::S_OK, status(next, 100)}};
    c.finalAnswer = "garbage";
    EXPECT_EQ(m.TimerMethod(keep), ws::E_FAIL);
    EXPECT_EQ(m.errorText, "Could not parse GetResponse xml data.");
    c.finalAnswer = status(next, 100);
    EXPECT_EQ(m.TimerMethod(keep), ws::E_FAIL);
    EXPECT_FALSE(keep);
    EXPECT_EQ(m.errorText, "Error creating .winfo for downloaded weather files.");
    ASSERT_TRUE(c.responses.back().second.has_value());
    EXPECT_EQ(*c.responses.back().second, rig.Weather());

    // An unreadable subscription status.
    m.requestPending = false;
    ASSERT_EQ(m.RequestSubscription(), ws::S_OK);
    c.peeks = {{ws::S_OK, "not a document"}};
    EXPECT_EQ(m.TimerMethod(keep), ws::E_FAIL);
    EXPECT_EQ(m.errorText, "Error parsing response peek.");
}

TEST(ManagerStoredRequests, APendingRequestOutlivesTheProgram) {
    KernelVersion v(500);
    ManagerRig rig;
    ASSERT_EQ(rig.manager->Init(), ws::S_OK);
    WeatherRequest order;
    order.products.resize(1);
    order.products[0].productId = 9;
    order.products[0].objects = {1, 2};
    ASSERT_EQ(rig.manager->RequestData(order), ws::S_OK);
    const std::string id = rig.manager->sentRequest.id;
    rig.manager->Shutdown();
    EXPECT_FALSE(rig.manager->initialised);
    EXPECT_EQ(rig.control->Count("Unadvise"), 1);
    EXPECT_TRUE(std::filesystem::exists(rig.Weather("DARA/Stored_Req.xml")));
    rig.manager->Shutdown();  // twice: nothing more
    EXPECT_EQ(rig.control->Count("Unadvise"), 1);

    WeatherDLManager& next = rig.Renew();
    ASSERT_EQ(next.Init(), ws::S_OK);
    EXPECT_TRUE(next.requestPending);
    EXPECT_FALSE(next.subRequestPending);
    EXPECT_EQ(next.sentRequest.id, id);
    EXPECT_EQ(next.reportedRequest.id, id);
    EXPECT_EQ(next.sentRequest.products, order.products);
    EXPECT_FALSE(std::filesystem::exists(rig.Weather("DARA/Stored_Req.xml")));

    // A stored subscription request wins; the stored data request stays on disk.
    ASSERT_TRUE(next.sentRequest.SaveToFile(rig.Weather("DARA/Stored_Req.xml")));
    weatherdl::WeatherSubRequest sub;
    ASSERT_TRUE(sub.SaveToFile(rig.Weather("DARA/Stored_SubReq.xml")));
    next.requestPending = false;
    next.Shutdown();
    WeatherDLManager& third = rig.Renew();
    ASSERT_EQ(third.Init(), ws::S_OK);
    EXPECT_TRUE(third.subRequestPending);
    EXPECT_EQ(third.subRequest.id, sub.id);
    EXPECT_TRUE(std::filesystem::exists(rig.Weather("DARA/Stored_Req.xml")));
    EXPECT_FALSE(std::filesystem::exists(rig.Weather("DARA/Stored_SubReq.xml")));

    // A damaged stored file is neither used nor deleted.
    third.subRequestPending = third.requestPending = false;
    third.Shutdown();
    ASSERT_TRUE(win::WriteUtf16File(rig.Weather("DARA/Stored_Req.xml"), "<DARA_Requests"));
    WeatherDLManager& fourth = rig.Renew();
    ASSERT_EQ(fourth.Init(), ws::S_OK);
    EXPECT_FALSE(fourth.requestPending);
    EXPECT_TRUE(std::filesystem::exists(rig.Weather("DARA/Stored_Req.xml")));
}

TEST(ManagerStoredRequests, AStoreThatFailsAtExitIsLoggedAndTheOlderFileStays) {
    KernelVersion v(405);
    ManagerRig rig;
    ASSERT_EQ(rig.manager->Init(), ws::S_OK);
    ASSERT_EQ(rig.manager->RequestData(WeatherRequest()), ws::S_OK);
    // The DARA folder is gone: nothing can be stored.
    std::filesystem::remove_all(rig.Weather("DARA"));
    rig.manager->Shutdown();
    ASSERT_EQ(rig.logged.size(), 1u);
    EXPECT_NE(rig.logged[0].find("pending data request could not be stored"), std::string::npos);
    EXPECT_EQ(rig.manager->errorText, "");
}

TEST(ManagerEvents, TheSinkRoutesEventsAndChecksTheirArguments) {
    KernelVersion v(405);
    ManagerRig rig;
    WeatherDLManager& m = *rig.manager;
    ASSERT_EQ(m.Init(), ws::S_OK);
    ws::ControlEvents* sink = rig.control->sink;
    ASSERT_NE(sink, nullptr);
    std::u16string text;
    ws::EventArg byRef{ws::EventArg::Type::StringByRef, u"", &text};
    ws::EventArg byValue{ws::EventArg::Type::String, u"x", nullptr};
    EXPECT_EQ(sink->Invoke(0, &byRef, 1), ws::DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(sink->Invoke(6, &byRef, 1), ws::DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(sink->Invoke(1, &byValue, 1), ws::DISP_E_TYPEMISMATCH);
    EXPECT_EQ(sink->Invoke(3, nullptr, 0), ws::DISP_E_PARAMNOTFOUND);
    EXPECT_EQ(sink->Invoke(2, nullptr, 0), ws::S_OK);
    ws::EventArg missing{ws::EventArg::Type::StringByRef, u"", nullptr};
    EXPECT_EQ(sink->Invoke(4, &missing, 1), ws::E_INVALIDARG);

    ASSERT_EQ(sink->Invoke(3, &byRef, 1), ws::S_OK);
    EXPECT_EQ(win::Utf16ToCp1252(text), rig.Weather("Send"));
    ASSERT_EQ(sink->Invoke(4, &byRef, 1), ws::S_OK);
    EXPECT_EQ(win::Utf16ToCp1252(text), rig.Weather("Received"));
    text.clear();
    ASSERT_EQ(sink->Invoke(1, &byRef, 1), ws::S_OK);
    EXPECT_EQ(win::Utf16ToCp1252(text), rig.dir.path().string() + "/Request.xml");

    // After Shutdown began an event does nothing.
    auto* detached = m.eventSink.get();
    detached->manager = nullptr;
    text = u"unchanged";
    EXPECT_EQ(detached->Invoke(3, &byRef, 1), ws::S_OK);
    EXPECT_EQ(text, u"unchanged");
}

namespace {

class RecordingWindow final : public weatherdl::WeatherWindowLink {
public:
    std::string RequestFolder() const override { return folder; }
    void SetRequestFolder(const std::string& f) override { folder = f; }
    std::string RequestFileName() const override { return file; }
    void SetRequestFileName(const std::string& n) override { file = n; }
    bool DataButtonDown() const override { return true; }
    bool RequestPageActive() const override { return true; }
    bool RequestFileLabelVisible() const override { return labelVisible; }
    void ShowRequestFileLabel(const std::string& text) override {
        label = text;
        labelVisible = true;
    }
    std::string folder, file, label;
    bool labelVisible = false;
};

}  // namespace

TEST(ManagerEvents, RequestFilesGoWhereTheWeatherWindowSays) {
    KernelVersion v(405);
    ManagerRig rig;
    WeatherDLManager& m = *rig.manager;
    RecordingWindow window;
    m.SetWeatherWindow(&window);
    ASSERT_EQ(m.Init(), ws::S_OK);
    std::filesystem::create_directories(rig.dir.path() / "out");
    window.folder = (rig.dir.path() / "out").string();
    std::u16string text = u"/elsewhere/Req1.xml";
    ASSERT_EQ(m.OnQueryRequestFile(&text), ws::S_OK);
    EXPECT_EQ(win::Utf16ToCp1252(text), window.folder + "/Req1.xml");
    window.folder = (rig.dir.path() / "gone").string();
    text = u"Req2.xml";
    ASSERT_EQ(m.OnQueryRequestFile(&text), ws::S_OK);
    EXPECT_EQ(win::Utf16ToCp1252(text), rig.dir.path().string() + "/Req2.xml");

    ASSERT_EQ(m.OnRequestFileSaved(u"/media/usb/Req3.xml", u""), ws::S_OK);
    EXPECT_EQ(window.file, "Req3.xml");
    EXPECT_EQ(window.folder, "/media/usb/");
    EXPECT_EQ(window.label, "Request file 'Req3.xml' was saved to '/media/usb/'.");
    ASSERT_EQ(m.OnRequestFileSaved(u"/media/usb/Req4.xml", u""), ws::S_OK);
    EXPECT_EQ(window.file, "Req4.xml");
    EXPECT_EQ(window.label, "Request file 'Req3.xml' was saved to '/media/usb/'.");  // shown already
}

TEST(ManagerOperations, AnExceptionInAnOperationIsItsOwnFailure) {
    KernelVersion v(405);
    struct Case {
        const char* call;
        const char* text;
        std::function<ws::HRESULT(WeatherDLManager&, const ManagerRig&)> run;
    };
    const std::vector<Case> cases = {
        {"SetConfiguration", "Exception occurred in SetConfig.",
         [](WeatherDLManager& m, const ManagerRig&) { return m.SetConfig(); }},
        {"SendRequest", "Exception occurred in RequestSubscription.",
         [](WeatherDLManager& m, const ManagerRig&) { return m.RequestSubscription(); }},
        {"SendRequest", "Exception occurred in RequestData.",
         [](WeatherDLManager& m, const ManagerRig&) { return m.RequestData(WeatherRequest()); }},
        {"Continue", "Exception occurred in ContinueRequest.",
         [](WeatherDLManager& m, const ManagerRig&) {
             m.requestPending = true;
             return m.ContinueRequest();
         }},
        {"LoadResponseFile", "Exception occurred in ContinueRequest.",
         [](WeatherDLManager& m, const ManagerRig& rig) {
             m.requestPending = true;
             return m.ContinueRequest(rig.dir.write("answer.reply", "reply").string());
         }},
        {"GetResponse", "Exception occurred in CancelRequest.",
         [](WeatherDLManager& m, const ManagerRig&) {
             m.requestPending = true;
             return m.CancelRequest();
         }},
        {"PeekResponse", "Exception occurred in TimerMethod.",
         [](WeatherDLManager& m, const ManagerRig&) {
             m.requestPending = true;
             bool keep = true;
             return m.TimerMethod(keep);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ManagerRig rig;
        WeatherDLManager& m = *rig.manager;
        ASSERT_EQ(m.Init(), ws::S_OK);
        rig.control->throwOn = c.call;
        EXPECT_EQ(c.run(m, rig), ws::E_FAIL);
        EXPECT_EQ(m.errorText, c.text);
        EXPECT_EQ(m.exceptionsCaught(), 1);
        EXPECT_TRUE(m.initialised);
    }

    // Init lets the control go again and can be tried once more.
    ManagerRig rig;
    WeatherDLManager& m = *rig.manager;
    rig.control->throwOn = "Initialize";
    EXPECT_EQ(m.Init(), ws::E_FAIL);
    EXPECT_EQ(m.errorText, "Exception occurred in Init.");
    EXPECT_FALSE(m.initialised);
    EXPECT_EQ(m.control, nullptr);
    EXPECT_EQ(m.eventSink, nullptr);
    EXPECT_EQ(rig.control->sink, nullptr);
    rig.control->throwOn.clear();
    EXPECT_EQ(m.Init(), ws::S_OK) << m.errorText;
}

TEST(ManagerTimer, AnAnswerForAFolderOutsideTheDatabasesIsRefused) {
    KernelVersion v(500);
    ManagerRig rig;
    WeatherDLManager& m = *rig.manager;
    ASSERT_EQ(m.Init(), ws::S_OK);
    WeatherRequest order;
    order.id = "../../Elsewhere";
    ASSERT_EQ(m.RequestData(order), ws::S_OK);
    ASSERT_EQ(m.sentRequest.id, order.id);
    rig.control->peeks = {{ws::S_OK,
                           "<DataCenter_Requests><SentRequest Type=\"Weather\" "
                           "SendTime=\"2024-05-01T12:00:00Z\" id=\"../../Elsewhere\" Percentage=\"100\" "
                           "State=\"2\"/></DataCenter_Requests>"}};
    bool keep = true;
    EXPECT_EQ(m.TimerMethod(keep), ws::E_FAIL);
    EXPECT_FALSE(keep);
    EXPECT_EQ(m.errorText, "The answer names a request that cannot have a folder of its own.");
    EXPECT_EQ(rig.control->Count("GetResponse"), 0);
}
