// Keys, wheel and the function keyboard.

#include <gtest/gtest.h>

#include "interaction/function_keys.h"
#include "interaction/key_handler.h"
#include "interaction_fixture.h"

namespace interaction::test {
namespace {

class KeyHost : public FakeHost {
public:
    std::string Focused() const override { return focused; }
    bool DroppedDown(std::string_view c) const override { return dropped == c; }
    int Value(std::string_view c) const override {
        auto it = values.find(std::string(c));
        return it == values.end() ? 0 : it->second;
    }
    void SetValue(std::string_view c, int v) override { values[std::string(c)] = v; }
    bool Setting(std::string_view n) const override { return settings.count(std::string(n)) > 0; }
    void SendKey(int key, bool up) override {
        if (!up) sent.push_back(key);
    }
    int64_t Now() const override { return clock; }
    double ZoomStepScale(int) const override { return 50000; }
    bool AddChartBase(std::string_view name) override { return bases.insert(std::string(name)), true; }
    bool RemoveChartBase(std::string_view name) override { return bases.erase(std::string(name)) > 0; }
    void ShowScreenTestPatch(int p) override { patch = p; }

    std::string focused, dropped;
    std::map<std::string, int> values;
    std::set<std::string> settings;
    std::vector<int> sent;
    int64_t clock = 1000;
    std::set<std::string> bases{"World"};
    int patch = -1;
};

class KeysTest : public userobjects::test::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        clicks = std::make_unique<ChartClickHandler>(s, *store, chart, host);
        keys = std::make_unique<KeyHandler>(s, chart, host, *clicks);
    }
    bool Key(int k, vk::Shift shift = {}) { return keys->KeyDown(true, k, shift); }

    FakeChart chart;
    KeyHost host;
    InteractionState s;
    std::unique_ptr<ChartClickHandler> clicks;
    std::unique_ptr<KeyHandler> keys;
};

TEST_F(KeysTest, KeyTableRunsTheButtonsCommands) {
    struct Case {
        int key;
        const char* command;
        const char* button;
    };
    const Case cases[] = {{'0', "AisExecute", "AisBtn"},
                          {'8', "BearingExecute", "BearingBtn"},
                          {vk::kF2, "QueryExecute", "QueryBtn"},
                          {vk::kF6, "RouteExecute", "RouteBtn"},
                          {'A', "WorldExecute", nullptr},
                          {'W', "GlobalExecute", nullptr},
                          {vk::kPrior, "ZoomOutBtnMouseDown", nullptr}};
    for (const Case& c : cases) {
        host.commands.clear();
        EXPECT_TRUE(Key(c.key));
        EXPECT_EQ(host.commands, std::vector<std::string>{c.command}) << c.key;
        if (c.button) { EXPECT_TRUE(host.IsDown(c.button)) << c.key; }
    }
    // With the route toolbar open, F6 finishes the route instead.
    host.commands.clear();
    host.SetShown("RouteBar", true);
    Key(vk::kF6);
    EXPECT_EQ(host.commands, std::vector<std::string>{"RtOkExecute"});
}

TEST_F(KeysTest, EditBoxesAndOpenListsKeepTheirKeys) {
    host.focused = "edCross";
    EXPECT_FALSE(Key(vk::kLeft));
    EXPECT_FALSE(Key('5'));
    EXPECT_EQ(chart.centred, 0);
    host.focused.clear();
    host.dropped = "dtLogDate";
    EXPECT_FALSE(Key(vk::kPrior));
    EXPECT_TRUE(host.commands.empty());
    host.dropped.clear();
    EXPECT_TRUE(Key(vk::kLeft));
    EXPECT_EQ(chart.centred, 1);
}

TEST_F(KeysTest, TheVideoPictureTakesTheFirstKeyExceptThreeDeleteAndHome) {
    host.SetShown("VideoInput", true);
    Key('6');
    EXPECT_EQ(host.commands, std::vector<std::string>{"HideVideoInput"});
    host.commands.clear();
    Key('3');
    EXPECT_EQ(host.commands, (std::vector<std::string>{"HideVideoInput", "StdExecute"}));
}

TEST_F(KeysTest, TheHeartbeatChordActsOnlyInServiceMode) {
    vk::Shift chord{true, true, true};
    Key('Q', chord);
    EXPECT_FALSE(keys->heartbeatStopped);
    EXPECT_TRUE(host.messages.empty());
    keys->serviceMode = true;
    Key('Q', chord);
    EXPECT_TRUE(keys->heartbeatStopped);
    EXPECT_EQ(host.messages, std::vector<std::string>{"Heartbeat: STOPPED !"});
    Key('Q');
    EXPECT_FALSE(keys->heartbeatStopped);
}

TEST_F(KeysTest, TheScreenTestRunsFromTheChordToEscape) {
    Key('T');  // without the chord: nothing
    EXPECT_FALSE(keys->screenTestMode);
    const vk::Shift chord{true, true, true};
    Key('T', chord);
    ASSERT_TRUE(keys->screenTestMode);
    EXPECT_EQ(host.bases, (std::set<std::string>{"ChartletsBase"}));
    EXPECT_EQ(chart.scale, 9000);
    EXPECT_NEAR(chart.Centre().lon, -60248650, 2);
    EXPECT_NEAR(chart.Centre().lat, 179440151, 2);
    EXPECT_TRUE(host.IsDown("rbFull1"));

    Key('B');
    EXPECT_EQ(host.patch, 1);  // the white square
    EXPECT_TRUE(host.commands.empty() || host.commands.back() != "OverviewExecute");
    Key('5');  // hides the patch and centres on a test position
    EXPECT_EQ(host.patch, -1);
    EXPECT_NEAR(chart.Centre().lon, -60265000, 2);
    EXPECT_NEAR(chart.Centre().lat, 180044000, 2);
    EXPECT_FALSE(host.IsDown("AisBtn"));

    Key(vk::kEscape);
    EXPECT_FALSE(keys->screenTestMode);
    EXPECT_EQ(host.bases, (std::set<std::string>{"World"}));
    EXPECT_TRUE(host.IsDown("AutoBtn"));
    Key('B');  // the scale key again
    EXPECT_EQ(host.commands.back(), "OverviewExecute");
}

TEST_F(KeysTest, TimeMarksAreAMinuteApart) {
    Key(vk::kF9);
    EXPECT_TRUE(keys->timeMarkRequested);
    keys->timeMarkRequested = false;
    host.clock += 59;
    Key(vk::kF9);
    EXPECT_FALSE(keys->timeMarkRequested);
    host.clock += 1;
    Key(vk::kF9);
    EXPECT_TRUE(keys->timeMarkRequested);
}

TEST_F(KeysTest, RapidRepeatedKeysAreSafe) {
    for (int i = 0; i < 2000; ++i) Key(i % 2 ? vk::kReturn : vk::kSubtract);
    for (int i = 0; i < 100; ++i) keys->Wheel(i % 3 ? 120 : -120, {});
    EXPECT_GE(s.zoomLevel, 0);
    EXPECT_LE(s.zoomLevel, 20);
}

TEST_F(KeysTest, WheelZoomsOnlyWhenTheSettingIsOn) {
    s.zoomLevel = 18;
    keys->Wheel(-120, {});
    EXPECT_EQ(s.zoomLevel, 18);
    host.settings.insert("ckScrollWheel");
    keys->Wheel(-120, {});
    EXPECT_EQ(s.zoomLevel, 19);  // the view is at the table's scale
    keys->Wheel(-120, {});
    EXPECT_EQ(s.zoomLevel, 19);
    EXPECT_TRUE(keys->centrePointerRequested);
    host.focused = "edSafetyDepth";
    keys->Wheel(120, {});
    EXPECT_EQ(host.Value("udSafetyDepth"), 1);
}

class FunctionKeysTest : public ::testing::Test {
protected:
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) fk.Tick();
    }
    std::string Typed() const {
        std::string text;
        for (int k : host.sent) {
            if (k == vk::kBack) {
                if (!text.empty()) text.pop_back();
            } else {
                text += static_cast<char>(k);
            }
        }
        return text;
    }
    InteractionState s;
    KeyHost host;
    FunctionKeyboard fk{s, host};
};

TEST_F(FunctionKeysTest, MultiTapCyclesThroughTheKeysLetters) {
    fk.keypadTextMode = 2;
    std::vector<std::string> shown;
    for (int i = 0; i < 5; ++i) {
        fk.HandleFunctionKey(19);
        shown.push_back(Typed());
        Ticks(20);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"2", "A", "B", "C", "2"}));
    Ticks(30);  // the tap window ends: a new character
    fk.HandleFunctionKey(19);
    EXPECT_EQ(Typed(), "22");
}

TEST_F(FunctionKeysTest, ARepeatWithinThreeHundredMillisecondsIsIgnored) {
    fk.keypadTextMode = 1;
    fk.HandleFunctionKey(20);
    Ticks(14);
    fk.HandleFunctionKey(20);
    EXPECT_EQ(Typed(), "3");
    Ticks(1);
    fk.HandleFunctionKey(20);
    EXPECT_EQ(Typed(), "33");
}

TEST_F(FunctionKeysTest, WaypointTableModeAddsLettersWithoutDeleting) {
    fk.keypadTextMode = 3;
    fk.HandleFunctionKey(23);
    Ticks(16);
    fk.HandleFunctionKey(23);
    EXPECT_EQ(Typed(), "6N");
}

// The middle key of the block opens the scroll panel and closes it again;
// the others scroll while it shows.
TEST_F(FunctionKeysTest, TheMiddleKeyOpensAndClosesTheScrollPanel) {
    fk.HandleFunctionKey(22);
    EXPECT_TRUE(host.IsShown("pnScroll"));
    Ticks(16);
    fk.HandleFunctionKey(18);
    Ticks(16);
    fk.HandleFunctionKey(22);
    EXPECT_EQ(host.commands, (std::vector<std::string>{"btnScrollNWClick", "btnScrollOffClick"}));
}

TEST_F(FunctionKeysTest, KeypadZoomStopsAtTheEnds) {
    constexpr uint32_t kWaiting = 0x200;
    s.zoomLevel = 20;
    fk.HandleKeypadKey(1, kWaiting, 2048);
    EXPECT_EQ(s.zoomLevel, 20);
    s.zoomLevel = 0;
    fk.HandleKeypadKey(1, kWaiting, 512);
    EXPECT_EQ(s.zoomLevel, 0);
    EXPECT_FALSE(fk.HandleKeypadKey(1, 0x400, 512));  // no key waiting
    EXPECT_TRUE(fk.keypadAttention[0]);
    const int activity = host.activity;
    EXPECT_TRUE(fk.HandleKeypadKey(2, kWaiting, 12345));  // unknown: only activity
    EXPECT_EQ(host.activity, activity + 1);
    EXPECT_TRUE(host.commands.empty());
}

// The handler names the keys ask for are the ones the lists name (the main
// window registers each listed name), and no listed name is stale.
class KeyCommandLists : public userobjects::test::StoreTest {};

TEST_F(KeyCommandLists, NameEveryCommandTheKeysAskFor) {
    class AnyStateHost : public KeyHost {
    public:
        double OwnShipSpeed() const override { return 5; }
        bool PositionReceived() const override { return true; }
    };
    std::set<std::string> asked;
    const auto check = [&asked](const std::vector<std::string>& commands) {
        asked.insert(commands.begin(), commands.end());
    };
    // Every state a table looks at: panels and bars shown or not, keys with
    // and without the keypad setting and service mode.
    const std::vector<std::set<std::string>> shownStates = {
        {}, {"RouteBar", "SymbBar", "LineBar", "DbObj", "AutopilotPanel"}, {"pnScroll"}, {"VideoInput"}};
    for (const auto& shown : shownStates)
        for (const bool keypad : {false, true})
            for (const bool service : {false, true})
                for (const bool down : {false, true}) {
                    InteractionState s;
                    FakeChart chart;
                    AnyStateHost host;
                    ChartClickHandler clicks(s, *store, chart, host);
                    KeyHandler keys(s, chart, host, clicks);
                    keys.serviceMode = service;
                    host.shown = shown;
                    if (keypad) host.settings.insert("enable_keypad");
                    if (down) host.down = {"StdBtn", "RouteBtn", "QueryBtn", "Arpa1Btn"};
                    for (int key = 1; key < 256; ++key)
                        for (const vk::Shift shift : {vk::Shift{}, vk::Shift{true, false, false}, vk::Shift{true, true, true},
                                                      vk::Shift{false, true, false}}) {
                            host.shown = shown;
                            keys.KeyDown(true, key, shift);
                        }
                    keys.KeyDown(true, 'T', {true, true, true});  // the screen test on, then off
                    keys.KeyDown(true, vk::kEscape, {});
                    host.down.insert("AutoBtn");
                    keys.Wheel(120, {});
                    check(host.commands);

                    AnyStateHost fkHost;
                    fkHost.shown = shown;
                    if (down) fkHost.down = host.down;
                    InteractionState fs;
                    // A loaded route being worked on: the route key opens its waypoint list.
                    auto loaded = std::make_unique<shell::R_typ>();
                    loaded->mode = kRouteLoaded;
                    if (!shown.empty()) fs.editedRoute = loaded.get();
                    FunctionKeyboard fk(fs, fkHost);
                    for (int mode = 0; mode <= 3; ++mode) {
                        fk.keypadTextMode = mode;
                        for (int code = 0; code < 64; ++code) {
                            fkHost.shown = shown;
                            fk.lastFunctionKey = -1;
                            fk.HandleFunctionKey(code);
                        }
                    }
                    fk.keypadTextMode = 0;
                    for (int bit = 0; bit < 32; ++bit)
                        for (const uint32_t high : {0u, 1u << 29, 1u << 30, 1u << 31}) {
                            fkHost.shown = shown;
                            fk.HandleKeypadKey(1, 0x200, high | (1u << bit));
                        }
                    for (int action = 0; action <= 21; ++action) fk.RunKeyAction(action);
                    check(fkHost.commands);
                }
    std::set<std::string> listed;
    for (std::string_view name : KeyCommandNames()) listed.insert(std::string(name));
    for (std::string_view name : FunctionKeyCommandNames()) listed.insert(std::string(name));
    for (const std::string& name : asked) EXPECT_TRUE(listed.count(name)) << name << " is asked for but not listed";
    for (const std::string& name : listed) EXPECT_TRUE(asked.count(name)) << name << " is listed but never asked for";
}

}  // namespace
}  // namespace interaction::test
