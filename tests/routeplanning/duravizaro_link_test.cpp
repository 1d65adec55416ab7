// The DurAvizaro link over a route library held in memory: the route folder
// written and kept, the switch to the planner with its error texts, the
// planner's changed routes stored (replaced, new, refused) with the labels
// handed on, the messages refused by sender, kind and content, and the
// reply countdown.

#include "routeplanning/duravizaro_link.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>

#include "platform/geodesy/geodesy.h"
#include "support/temp_dir.h"

namespace routeplanning {
namespace {

namespace fs = std::filesystem;
constexpr uint32_t kUser = 1000;
const std::string kPlanner = "/run/planner.sock";

std::unique_ptr<shell::R_typ> Route(const char* name, double lat, int points = 2) {
    auto r = std::make_unique<shell::R_typ>();
    std::snprintf(r->name, sizeof r->name, "%s", name);
    for (int i = 0; i < points; ++i) {
        r->wp[i].lat = deg2nrm(lat + 0.1 * i);
        r->wp[i].lon = deg2nrm(10.5);
    }
    r->count = points;
    r->defaultSpeed = 120;
    r->wp[0].speed = 80;
    r->wp[1].name = "Pilot";
    return r;
}

class Library : public RouteLibrary {
public:
    std::vector<Entry> Routes() override {
        std::vector<Entry> out;
        for (const auto& [id, r] : routes) out.push_back({id, r->name});
        return out;
    }
    bool Load(int32_t id, shell::R_typ* route) override {
        const auto it = routes.find(id);
        if (it == routes.end()) return false;
        shell::ResetRoute(*route);
        for (int i = 0; i < it->second->count; ++i) route->wp[i] = it->second->wp[i];
        route->count = it->second->count;
        std::memcpy(route->name, it->second->name, sizeof route->name);
        route->defaultSpeed = it->second->defaultSpeed;
        return true;
    }
    int32_t Store(const shell::R_typ& route, int32_t id, std::string* why) override {
        if (refuseStore) {
            *why = "the store refused it";
            return 0;
        }
        if (id == 0) id = nextId++;
        auto copy = std::make_unique<shell::R_typ>();
        Load(0, copy.get());
        for (int i = 0; i < route.count; ++i) copy->wp[i] = route.wp[i];
        copy->count = route.count;
        std::memcpy(copy->name, route.name, sizeof copy->name);
        copy->defaultSpeed = route.defaultSpeed;
        routes[id] = std::move(copy);
        return id;
    }
    std::map<int32_t, std::unique_ptr<shell::R_typ>> routes;
    int32_t nextId = 100;
    bool refuseStore = false;
};

struct Applied {
    std::string primary, secondary;
    RouteStart before, after;
    int calls = 0;
};

class DurAvizaroLink : public ::testing::Test {
protected:
    void SetUp() override {
        library.routes[12] = Route("Harbour", 58.9);
        library.routes[13] = Route("", 59.0, 3);
        KinderManager::Hooks h;
        h.present = [this] { return present; };
        h.running = [this] { return running; };
        h.start = [this] { return ++starts, startWorks; };
        h.send = [this](const std::string& text) {
            sent.push_back(text);
            return listening;
        };
        h.applyRoutes = [this](const std::string& p, const std::string& s, const RouteStart& b, const RouteStart& a) {
            applied = {p, s, b, a, applied.calls + 1};
        };
        h.report = [this](const std::string& text) { reports.push_back(text); };
        link = std::make_unique<KinderManager>(library, h);
        link->SetRouteFolder(dir.path() / "Routes");
        link->SetPlanner(kPlanner, kUser);
    }
    bool Message(const std::string& text, uint32_t tag = KinderManager::kCopyDataTag,
                 const std::string& from = kPlanner, uint32_t uid = kUser) {
        return link->OnCopyData(from, uid, tag, std::vector<uint8_t>(text.begin(), text.end()));
    }
    fs::path File(const std::string& name) { return dir.path() / "Routes" / name; }

    testsupport::TempDir dir;
    Library library;
    std::unique_ptr<KinderManager> link;
    bool present = true, running = false, startWorks = true, listening = true;
    int starts = 0;
    std::vector<std::string> sent, reports;
    Applied applied;
};

TEST_F(DurAvizaroLink, TheRouteFolderHoldsEveryStoredRouteAndKeepsUnchangedFiles) {
    ASSERT_TRUE(link->SynchroniseRouteFolder());
    ASSERT_TRUE(fs::exists(File("12.json")));
    ASSERT_TRUE(fs::exists(File("13.json")));
    auto back = std::make_unique<shell::R_typ>();
    int32_t id = 0;
    ASSERT_TRUE(ReadRouteFileText(testsupport::TempDir::read(File("12.json")), back.get(), &id, nullptr));
    EXPECT_EQ(id, 12);
    EXPECT_STREQ(back->name, "Harbour");
    EXPECT_EQ(back->count, 2);
    EXPECT_EQ(back->wp[1].lat, library.routes[12]->wp[1].lat);
    EXPECT_EQ(back->wp[0].speed, 80);
    EXPECT_EQ(back->defaultSpeed, 120);
    EXPECT_EQ(back->wp[1].name, "Pilot");
    // An unchanged route's file is not written again.
    const auto written = fs::last_write_time(File("12.json"));
    fs::last_write_time(File("12.json"), written - std::chrono::hours(1));
    ASSERT_TRUE(link->SynchroniseRouteFolder());
    EXPECT_EQ(fs::last_write_time(File("12.json")), written - std::chrono::hours(1));
    // Labels by route number.
    std::string label;
    ASSERT_TRUE(link->RouteLabel(12, &label));
    EXPECT_EQ(label, "Harbour (12)");
    ASSERT_TRUE(link->RouteLabel(13, &label));
    EXPECT_EQ(label, "(13)");
    EXPECT_FALSE(link->RouteLabel(14, &label));
    EXPECT_EQ(link->LastError(), "Could not find the specified route");
    EXPECT_EQ(link->LastError(), "") << "returned and cleared";
    // Names travel as UTF-8 and come back in the program's code page.
    std::snprintf(library.routes[13]->name, sizeof library.routes[13]->name, "K\xF8ge \x80");
    ASSERT_TRUE(link->SynchroniseRouteFolder());
    const std::string text = testsupport::TempDir::read(File("13.json"));
    EXPECT_NE(text.find("K\xC3\xB8ge \xE2\x82\xAC"), std::string::npos) << text;
    ASSERT_TRUE(ReadRouteFileText(text, back.get(), &id, nullptr));
    EXPECT_STREQ(back->name, "K\xF8ge \x80");
    std::string why;
    EXPECT_FALSE(ReadRouteFileText("{\"name\": \"\xFF\", \"waypoints\": [{\"lat\": 1, \"lon\": 1}, {\"lat\": 2, \"lon\": 1}]}",
                                   back.get(), &id, &why));
    EXPECT_NE(why.find("\"name\" is not a text"), std::string::npos) << why;
    // A folder that cannot be made.
    testsupport::TempDir other;
    other.write("blocked", "a file");
    link->SetRouteFolder(other.file("blocked") / "Routes");
    EXPECT_FALSE(link->SynchroniseRouteFolder());
    EXPECT_NE(link->LastError().find("Could not make the DurAvizaro route folder"), std::string::npos);
}

TEST_F(DurAvizaroLink, SwitchingBringsTheRunningPlannerForwardOrStartsItAndWaitsForItsAnswer) {
    struct Case {
        bool present, running, listening, startWorks;
        bool ok;
        const char* error;
    };
    const Case cases[] = {
        {false, false, true, true, false, "DurAvizaro is not present on the system"},
        {true, true, false, true, false, "Failed to bring running DurAvizaro instance to foreground"},
        {true, false, true, false, false, "Failed to start DurAvizaro"},
        {true, true, true, true, true, ""},
        {true, false, true, true, true, ""},
    };
    for (const Case& c : cases) {
        present = c.present;
        running = c.running;
        listening = c.listening;
        startWorks = c.startWorks;
        sent.clear();
        EXPECT_EQ(link->SwitchToDurAvizaro(), c.ok) << c.error;
        EXPECT_EQ(link->LastError(), c.error);
        EXPECT_EQ(link->ReplyCountdown(), c.ok ? KinderManager::kReplySeconds : link->ReplyCountdown());
    }
    // Started: its hello stops the countdown and it is told where the routes are.
    ASSERT_EQ(link->ReplyCountdown(), KinderManager::kReplySeconds);
    EXPECT_TRUE(sent.empty());
    link->SecondTick();
    EXPECT_EQ(link->ReplyCountdown(), KinderManager::kReplySeconds - 1);
    EXPECT_TRUE(Message(R"j({"message":"hello"})j"));
    EXPECT_EQ(link->ReplyCountdown(), -1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("\"activate\""), std::string::npos);
    EXPECT_NE(sent[0].find((dir.path() / "Routes").string()), std::string::npos);
    // No answer: at the countdown's end the mariner is told, once.
    running = true;
    ASSERT_TRUE(link->SwitchToDurAvizaro());
    for (int s = 0; s < KinderManager::kReplySeconds + 5; ++s) link->SecondTick();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "DurAvizaro did not answer within 20 seconds");
    EXPECT_EQ(link->ReplyCountdown(), -1);
}

TEST_F(DurAvizaroLink, ChangedRoutesAreStoredAndTheirLabelsHandedOn) {
    ASSERT_TRUE(link->SynchroniseRouteFolder());
    // The planner moved route 12 and made a new one.
    auto moved = Route("Harbour", 58.95, 3);
    std::ofstream(File("12.json")) << RouteFileText(*moved, 12);
    std::ofstream(File("New route.json")) << RouteFileText(*Route("Outer", 58.7), 0);
    ASSERT_TRUE(Message(
        R"j({"message":"routesChanged","routes":["12.json","New route.json"],"primary":"New route.json","secondary":"Harbour (12)"})j"));
    ASSERT_EQ(library.routes.size(), 3u);
    EXPECT_EQ(library.routes[12]->count, 3) << "replaced in place";
    EXPECT_EQ(library.routes[12]->wp[0].lat, deg2nrm(58.95));
    ASSERT_TRUE(library.routes.count(100));
    EXPECT_STREQ(library.routes[100]->name, "Outer");
    // The new route's file now names its number: the next change replaces it.
    int32_t id = 0;
    auto back = std::make_unique<shell::R_typ>();
    ASSERT_TRUE(ReadRouteFileText(testsupport::TempDir::read(File("New route.json")), back.get(), &id, nullptr));
    EXPECT_EQ(id, 100);
    EXPECT_EQ(applied.calls, 1);
    EXPECT_EQ(applied.primary, "Outer (100)");
    EXPECT_EQ(applied.secondary, "Harbour (12)");
    EXPECT_EQ(applied.before.lat, 0) << "a new route has no start before";
    EXPECT_EQ(applied.after.lat, deg2nrm(58.7));
    ASSERT_FALSE(sent.empty());
    EXPECT_NE(sent.back().find("\"routesImported\""), std::string::npos);
    EXPECT_NE(sent.back().find("Outer (100)"), std::string::npos);
    EXPECT_TRUE(reports.empty());

    // Route 12 as primary: where it started before and after its change.
    auto again = Route("Harbour", 58.99, 2);
    std::ofstream(File("12.json")) << RouteFileText(*again, 12);
    ASSERT_TRUE(Message(R"j({"message":"routesChanged","routes":["12.json"],"primary":"Harbour (12)"})j"));
    EXPECT_EQ(applied.before.lat, deg2nrm(58.95));
    EXPECT_EQ(applied.after.lat, deg2nrm(58.99));
    EXPECT_EQ(applied.secondary, "");
}

TEST_F(DurAvizaroLink, BadMessagesAndRouteFilesAreRefusedWithTheReasonAndNothingIsLost) {
    ASSERT_TRUE(link->SynchroniseRouteFolder());
    const std::string before = testsupport::TempDir::read(File("12.json"));
    // Messages: from elsewhere (silently counted), of another kind, damaged.
    EXPECT_FALSE(Message(R"j({"message":"hello"})j", KinderManager::kCopyDataTag, "/tmp/other.sock"));
    EXPECT_FALSE(Message(R"j({"message":"hello"})j", KinderManager::kCopyDataTag, kPlanner, kUser + 1));
    EXPECT_TRUE(reports.empty()) << "strangers are not answered";
    struct Bad {
        std::string text;
        uint32_t tag;
        const char* reason;
    };
    const Bad bad[] = {
        {R"j({"message":"hello"})j", 7, "it is not a DurAvizaro message"},
        {R"j({"message":"routesCh)j", KinderManager::kCopyDataTag, "not JSON"},
        {R"j([1,2])j", KinderManager::kCopyDataTag, "not a JSON object"},
        {R"j({"message":"format disk"})j", KinderManager::kCopyDataTag, "unknown message"},
        {R"j({"message":"routesChanged","routes":["../../etc/passwd.json"]})j", KinderManager::kCopyDataTag,
         "not a route file of the route folder"},
        {R"j({"message":"routesChanged","routes":"12.json"})j", KinderManager::kCopyDataTag, "\"routes\" is not a list"},
        {std::string(KinderManager::kMessageMaxBytes + 1, ' '), KinderManager::kCopyDataTag, "too large"},
    };
    for (const Bad& b : bad) {
        reports.clear();
        EXPECT_FALSE(Message(b.text, b.tag)) << b.reason;
        ASSERT_EQ(reports.size(), 1u) << b.reason;
        EXPECT_EQ(reports[0].rfind("A message from DurAvizaro could not be read: ", 0), 0u) << reports[0];
        EXPECT_NE(reports[0].find(b.reason), std::string::npos) << reports[0];
    }
    EXPECT_EQ(link->Refused(), 2 + static_cast<int>(std::size(bad)));
    EXPECT_EQ(applied.calls, 0);

    // Route files: missing, damaged, out of range, a link out of the folder,
    // refused by the store; a good one beside them still comes in.
    std::ofstream(File("broken.json")) << R"j({"id": 12, "waypoints": [{"lat": 58.9, "lon": 1)j";
    std::ofstream(File("far.json")) << R"j({"id": 12, "waypoints": [{"lat": 95, "lon": 1}, {"lat": 1, "lon": 1}]})j";
    std::ofstream(File("one.json")) << R"j({"waypoints": [{"lat": 5, "lon": 1}]})j";
    std::ofstream(File("nan.json")) << R"j({"waypoints": [{"lat": 5, "lon": "x"}, {"lat": 1, "lon": 1}]})j";
    fs::create_symlink(File("12.json"), File("link.json"));
    std::ofstream(File("good.json")) << RouteFileText(*Route("Good", 57.0), 0);
    reports.clear();
    ASSERT_TRUE(Message(
        R"j({"message":"routesChanged","routes":["gone.json","broken.json","far.json","one.json","nan.json","link.json","good.json"],"primary":"broken.json"})j"));
    ASSERT_EQ(link->LastRefused().size(), 6u);
    const char* reasons[] = {"no such route file", "not JSON", "\"lat\"", "list of 2 to 500", "no \"lat\" and \"lon\"",
                             "no such route file"};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NE(link->LastRefused()[i].reason.find(reasons[i]), std::string::npos) << link->LastRefused()[i].reason;
    EXPECT_EQ(reports.size(), 7u) << "and the routes in use stay";
    ASSERT_EQ(link->LastImported().size(), 1u);
    EXPECT_EQ(link->LastImported()[0].label, "Good (100)");
    EXPECT_EQ(applied.calls, 0) << "the primary's file was refused";
    EXPECT_EQ(library.routes[12]->count, 2) << "route 12 untouched";
    EXPECT_EQ(testsupport::TempDir::read(File("12.json")), before);
    // The store refusing: the route stays as it was and the reason is told.
    library.refuseStore = true;
    std::ofstream(File("12.json")) << RouteFileText(*Route("Harbour", 50.0), 12);
    ASSERT_TRUE(Message(R"j({"message":"routesChanged","routes":["12.json"]})j"));
    ASSERT_EQ(link->LastRefused().size(), 1u);
    EXPECT_EQ(link->LastRefused()[0].reason, "the store refused it");
    EXPECT_EQ(library.routes[12]->wp[0].lat, deg2nrm(58.9));
    EXPECT_NE(sent.back().find("the store refused it"), std::string::npos) << "the planner is told too";
}

}  // namespace
}  // namespace routeplanning
