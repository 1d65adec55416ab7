// Answers taken from the exchange directory: pairs, waiting responses,
// one answer per poll, refused names, and no answer lost on any failure.

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "weatherrouting/exchange_poll.h"
#include "weatherrouting/result_fixtures.h"
#include "weatherrouting/sw_routing_manager.h"

namespace {

using namespace SWRouting;
using resultfixture::Wp;
namespace fs = std::filesystem;

std::vector<Wp> route() {
    return {{.lat = 38, .lon = -10, .time = "2026-12-13T12:00:00Z", .wind = 20},
            {.lat = 37, .lon = -11, .time = "2026-12-13T20:00:00Z", .wind = 20}};
}

struct PollTest : ::testing::Test {
    testsupport::TempDir exchange, routing;
    SWRoutingManager manager;
    std::vector<std::string> messages, offers;
    std::vector<fs::path> imported;
    bool importSucceeds = true, importThrows = false;
    ExchangePoller poller{manager, {
        [this](const std::string& a, const std::string&) { messages.push_back(a); },
        [this](const fs::path& lst) {
            imported.push_back(lst);
            if (importThrows) throw std::runtime_error("store is locked");
            EXPECT_TRUE(poller.IsImporting());
            if (importSucceeds) poller.SetImportedRoute(40 + static_cast<int>(imported.size()), "Lisbon-Dakar");
            return importSucceeds;
        },
        [this](const std::string& name) { offers.push_back(name); },
    }};

    void answer(const std::string& id, int status = 3) {
        auto r = resultfixture::makeResponse(route(), "Lisbon-Dakar", status, id.c_str());
        resultfixture::writeResult(exchange.path(), id, *r);
    }
    void poll() { poller.Poll(exchange.path(), routing.path(), WaypointDefaults{}); }
    bool inExchange(const std::string& name) { return fs::exists(exchange.file(name)); }
    bool inRouting(const std::string& name) { return fs::exists(routing.file(name)); }
};

TEST_F(PollTest, AnAnsweredRequestBecomesAStoredRouteAfterItSettles) {
    answer("req-1");
    poll();  // first sight: it may still be being written
    EXPECT_TRUE(imported.empty());
    EXPECT_TRUE(inExchange("req-1.rsp"));
    poll();
    ASSERT_EQ(imported.size(), 1u);
    EXPECT_EQ(offers, std::vector<std::string>{"Lisbon-Dakar"});
    EXPECT_FALSE(poller.IsImporting());
    EXPECT_TRUE(inRouting("req-1.rsp") && inRouting("req-1.prc"));
    EXPECT_FALSE(inRouting("req-1.lst") || inExchange("req-1.rsp") || inExchange("req-1.prc"));
    EXPECT_EQ(poller.ImportedRouteName(), "Lisbon-Dakar");
    EXPECT_TRUE(messages.empty());
}

TEST_F(PollTest, HalfPairsWaitAndOneAnswerPerPoll) {
    exchange.write("lonely.prc", "copy");
    exchange.write("orphan.rsp", "answer");
    answer("a-1");
    answer("a-2");
    poll();
    poll();
    EXPECT_EQ(imported.size(), 1u);  // the poll stops at the offer
    poll();
    EXPECT_EQ(imported.size(), 2u);
    poll();
    EXPECT_EQ(imported.size(), 2u);
    EXPECT_TRUE(inExchange("lonely.prc") && inExchange("orphan.rsp"));
}

TEST_F(PollTest, AResponseThatChangedWaits) {
    answer("grow");
    poll();
    // The service is still writing: the file grows between polls.
    std::ofstream(exchange.file("grow.rsp"), std::ios::app) << " ";
    poll();
    EXPECT_TRUE(imported.empty());
    poll();
    EXPECT_EQ(imported.size(), 1u);
}

TEST_F(PollTest, FailuresKeepTheAnswer) {
    struct Case {
        const char* id;
        std::function<void(PollTest&)> prepare;
        std::string message;
    } cases[] = {
        {"failed", [](PollTest& t) { t.answer("failed", 4); }, "Route crosses land near waypoint 2"},
        {"malformed", [](PollTest& t) { t.exchange.write("malformed.prc", "<Request>"); t.exchange.write("malformed.rsp", "<Response><resp"); },
         "XML parser failed to accept response file. "},
        {"foreign", [](PollTest& t) { t.exchange.write("foreign.prc", "x"); t.exchange.write("foreign.rsp", "<Ticket></Ticket>"); },
         "XML parser failed to accept response file. "},
        {"noimport", [](PollTest& t) { t.answer("noimport"); t.importSucceeds = false; }, "Failed to import the generated LST file"},
    };
    for (const Case& c : cases) {
        messages.clear();
        importSucceeds = true;
        c.prepare(*this);
        poll();
        poll();
        ASSERT_EQ(messages.size(), 1u) << c.id;
        EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << c.id << ": " << messages[0];
        EXPECT_TRUE(inRouting(std::string(c.id) + ".rsp") && inRouting(std::string(c.id) + ".prc")) << c.id;
        EXPECT_FALSE(inRouting(std::string(c.id) + ".lst")) << c.id;
    }
    EXPECT_TRUE(offers.empty());
}

TEST_F(PollTest, AFailureThatEndsThePollIsToldCountedAndKeepsTheAnswer) {
    answer("thrown");
    importThrows = true;
    poll();
    poll();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The routing answer could not be imported (error).");
    EXPECT_EQ(poller.Failures().Count(win::FailureKind::Standard), 1u);
    EXPECT_FALSE(poller.IsImporting());
    EXPECT_TRUE(inRouting("thrown.rsp") && inRouting("thrown.prc"));
    EXPECT_TRUE(offers.empty());
}

TEST_F(PollTest, APairSplitByAFailedMoveIsCompletedLater) {
    answer("split");
    // The copy already went; the response stayed behind.
    fs::rename(exchange.file("split.prc"), routing.file("split.prc"));
    poll();
    poll();
    ASSERT_EQ(imported.size(), 1u);
    EXPECT_TRUE(inRouting("split.rsp") && inRouting("split.prc"));
    EXPECT_FALSE(inExchange("split.rsp"));
}

TEST_F(PollTest, NamesThatAreNoRequestIdAreRefusedOnce) {
    exchange.write("bad id.prc", "x");
    exchange.write("bad id.rsp", "x");
    poll();
    poll();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Answer 'bad id' refused: its name is not a request id.");
    EXPECT_TRUE(inExchange("bad id.rsp") && inExchange("bad id.prc"));
    EXPECT_TRUE(imported.empty());

    std::string message;
    EXPECT_FALSE(LoadRouteResult(manager, routing.path(), "../../etc/passwd", 1, &message));
    EXPECT_EQ(message, "Failed to load routing data. Reason: the route's routing id is not a request id.");
    EXPECT_FALSE(LoadRouteResult(manager, routing.path(), "gone", 1, &message));
    EXPECT_EQ(message.rfind("Failed to load routing data. Reason: Could not find file ", 0), 0u);
}

TEST(ImportOffer, TextsAndSlots) {
    EXPECT_EQ(OfferFor("R", false, false).line2, "received from SeaWare. Select this route as primary now?");
    EXPECT_TRUE(OfferFor("R", false, false).question);
    EXPECT_EQ(OfferFor("R", true, false).line2, "received from SeaWare. Select this route as secondary now?");
    EXPECT_EQ(OfferFor("R", true, false).seconds, 300);
    const ImportOffer full = OfferFor("R", true, true);
    EXPECT_EQ(full.line1, "Route 'R'");
    EXPECT_EQ(full.line2, "received from SeaWare.");
    EXPECT_FALSE(full.question);
    EXPECT_EQ(full.seconds, 60);
    EXPECT_EQ(ActivationSlot(0, 5), 1);
    EXPECT_EQ(ActivationSlot(4, 0), 2);
    EXPECT_EQ(ActivationSlot(4, 5), 0);
}

}  // namespace
