// The stand-in service as a child process on a temporary exchange
// directory, with the client's request, poll, import and result load.

#include <gtest/gtest.h>

#include <QProcess>

#include "platform/geodesy/geodesy.h"
#include "support/temp_dir.h"
#include "userobjects/object_copy.h"
#include "userobjects/object_store.h"
#include "weatherrouting/exchange_poll.h"
#include "weatherrouting/request_composer.h"
#include "weatherrouting/routing_time.h"
#include "weatherrouting/sw_routing_manager.h"

namespace {

using namespace SWRouting;
namespace fs = std::filesystem;

bool RunServiceOnce(const fs::path& dir) {
    QProcess service;
    service.start(ROUTEGEN_SERVICE_EXE, {"--dir", QString::fromStdString(dir.string()), "--once", "--start",
                                         "2026-12-14T00:00:00", "--days", "10"});
    return service.waitForFinished(60000) && service.exitStatus() == QProcess::NormalExit && service.exitCode() == 0;
}

std::unique_ptr<shell::R_typ> skagerrakRoute() {
    auto r = std::make_unique<shell::R_typ>();
    r->routeId = 3;
    r->count = 3;
    r->defaultSpeed = 140;
    const double points[3][2] = {{57.6, 7.0}, {58.3, 9.5}, {58.9, 10.6}};
    for (int i = 0; i < 3; ++i) {
        r->wp[i].lat = deg2nrm(points[i][0]);
        r->wp[i].lon = deg2nrm(points[i][1]);
    }
    return r;
}

TEST(RoutingService, AnswersAnOptimisationThatTheClientImportsAndLoads) {
    testsupport::TempDir exchange, routing, storeDir;
    RequestInputs in;
    in.page.optimizeFor = 2;
    in.routeName = "Skagerrak";
    in.departure = EncodeDateTime(2026, 12, 14, 18, 0, 0);
    const auto route = skagerrakRoute();
    const SendResult sent = SendRoutingRequest(route.get(), in, exchange.path(), false, {});
    ASSERT_TRUE(sent.ok) << sent.error;
    const std::string id = sent.requestFile.stem().string();
    ASSERT_TRUE(RunServiceOnce(exchange.path()));
    EXPECT_FALSE(fs::exists(sent.requestFile));
    EXPECT_TRUE(fs::exists(exchange.file(id + ".prc")));
    EXPECT_TRUE(fs::exists(exchange.file(id + ".rsp")));

    userobjects::StoreSettings settings;
    settings.programFolder = storeDir.path();
    userobjects::TDbObj store(settings, userobjects::StoreHooks{});
    ASSERT_TRUE(store.OpenDatabase());
    SWRoutingManager manager;
    std::vector<std::string> messages, offers;
    ExchangePoller* self = nullptr;
    ExchangePoller poller(manager, {
        [&](const std::string& a, const std::string&) { messages.push_back(a); },
        [&](const fs::path& lst) {
            userobjects::CopyOptions o;
            o.routes = o.singleRoute = true;
            userobjects::CopyContext c;
            c.file = lst;
            c.weatherRoutingImporting = self->IsImporting();
            c.setImportedRoute = [&](int32_t rid, const std::string& name) { self->SetImportedRoute(rid, name); };
            c.showMessages = false;
            return userobjects::CopyUserObjects(store, o, c).routes > 0;
        },
        [&](const std::string& name) { offers.push_back(name); },
    });
    self = &poller;
    poller.Poll(exchange.path(), routing.path(), {});
    poller.Poll(exchange.path(), routing.path(), {});
    ASSERT_EQ(offers.size(), 1u) << (messages.empty() ? "" : messages[0]);
    EXPECT_EQ(offers[0], "Skagerrak (optimized)");
    ASSERT_GT(poller.ImportedRouteId(), 0);

    // The stored route names its answer; the result loads and is coloured.
    const std::string info = store.ReadInfo(poller.ImportedRouteId(), 1);
    const auto at = info.find("{SW}");
    ASSERT_NE(at, std::string::npos) << info;
    const std::string sw = info.substr(at + 4, info.find_first_of("\r\n", at) - at - 4);
    EXPECT_EQ(sw, id);
    std::string message;
    ASSERT_TRUE(LoadRouteResult(manager, routing.path(), sw, 1, &message)) << message;
    EXPECT_TRUE(manager.HasRoute(1));
    EXPECT_GE(manager.GetRoutePoints(1)->size(), 2u);
}

TEST(RoutingService, UnreadableRequestsGetAnErrorAnswerAndForeignNamesAreLeft) {
    testsupport::TempDir exchange;
    exchange.write("broken-1.req", "<Request><requestID>");
    exchange.write("..odd name.req", "<Request/>");
    ASSERT_TRUE(RunServiceOnce(exchange.path()));
    EXPECT_TRUE(fs::exists(exchange.file("..odd name.req")));
    EXPECT_FALSE(fs::exists(exchange.file("..odd name.rsp")));
    std::string text;
    ASSERT_TRUE(ReadTextFileAnyEncoding(exchange.file("broken-1.rsp"), &text));
    std::string error;
    auto response = ParseResponseText(text, &error);
    ASSERT_TRUE(response) << error;
    EXPECT_EQ(response->status, 4);
    EXPECT_STREQ(response->requestID, "broken-1");
    EXPECT_EQ(std::string(response->errorMessage).rfind("The request could not be read: ", 0), 0u);
}

}  // namespace
