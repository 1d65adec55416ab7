// The alarm indication states from alert snapshots: the alert box's colours
// and state, the alarm contact with its re-close after a new alarm, the DTR
// pulse on acknowledgement, harbour mode, the blink of the box and the lamp,
// and the automatic danger display.
#include <gtest/gtest.h>

#include <vector>

#include "shell/cycles/alarm_indication.h"

namespace {

using cycles::AlarmIndication;
using cycles::AlertSnapshot;
using cycles::IndicationSettings;
using cycles::NoticeColours;

struct FakeOutputs : cycles::IndicationOutputs {
    std::string text;
    std::vector<NoticeColours> colours;
    std::vector<bool> contact;
    std::vector<bool> dtr;
    bool listVisible = false;
    bool allDangers = false;
    int displayRequests = 0;
    int counts[3] = {};

    void SetNotice(const std::string& t, int32_t) override { text = t; }
    void SetNoticeColours(NoticeColours c) override { colours.push_back(c); }
    void SetCounts(int32_t a, int32_t w, int32_t c) override {
        counts[0] = a;
        counts[1] = w;
        counts[2] = c;
    }
    void SetAlarmContact(bool on) override { contact.push_back(on); }
    void PulseDtr(bool on) override { dtr.push_back(on); }
    bool AlertListVisible() const override { return listVisible; }
    void HideAlertList() override { listVisible = false; }
    void FillAlertList() override {}
    void SetAlertListBlink(int) override {}
    void ShowMainPanel() override {}
    void PostPictureInPictureAlarm(bool) override {}
    void SetPublicationsAllowed(bool) override {}
    bool AllDangers() const override { return allDangers; }
    void SetAllDangers(bool on) override { allDangers = on; }
    void RequestDisplaySettings() override { ++displayRequests; }
    void SetHarbourPanelColours() override {}
};

struct Lamp {
    bool on = false;
    std::vector<bool> seen;
    cycles::LedPort Port() {
        return {[this] { return on; },
                [this] {
                    on = !on;
                    return true;
                }};
    }
};

AlertSnapshot Alarm(int alarms, bool unacknowledged) {
    AlertSnapshot s;
    s.managerPresent = true;
    s.toShow = true;
    s.alarmShown = true;
    s.unacknowledged = unacknowledged;
    s.settled = !unacknowledged;
    s.text = "Anchor watch";
    s.alarms = alarms;
    s.unacknowledgedCount = unacknowledged ? alarms : 0;
    return s;
}

struct IndicationFixture {
    FakeOutputs out;
    Lamp lamp;
    cycles::ScrollBlinker blinker{lamp.Port()};
    AlarmIndication indication{out, blinker};
    IndicationSettings settings;
    IndicationFixture() { settings.keypad = true; }
};

TEST(AlarmIndication, NewUnacknowledgedAlarmClosesTheContactAndBlinks) {
    IndicationFixture f;
    f.indication.Cycle(Alarm(1, true), f.settings);
    EXPECT_EQ(f.indication.NoticeState(), 3);
    EXPECT_EQ(f.out.colours.back(), NoticeColours::AlarmA);
    EXPECT_EQ(f.out.contact, (std::vector<bool>{true}));
    EXPECT_EQ(f.out.text, "Anchor watch");
    EXPECT_EQ(f.blinker.Mode(), cycles::ScrollBlinker::kBlinking);

    // Bright for 5 ticks, dim for 7: a period of 12.
    std::vector<NoticeColours> phases;
    for (int tick = 0; tick < 24; ++tick) {
        f.indication.BlinkStep(f.settings);
        phases.push_back(f.indication.Colours());
    }
    EXPECT_EQ(phases[0], NoticeColours::AlarmA);
    EXPECT_EQ(phases[4], NoticeColours::AlarmA);
    EXPECT_EQ(phases[5], NoticeColours::AlarmB);
    EXPECT_EQ(phases[11], NoticeColours::AlarmB);
    EXPECT_EQ(phases[12], NoticeColours::AlarmA);
    EXPECT_EQ(phases[17], NoticeColours::AlarmB);
}

TEST(AlarmIndication, SecondAlarmReopensTheContactForTwoAndAHalfSeconds) {
    IndicationFixture f;
    f.indication.Cycle(Alarm(1, true), f.settings);
    f.indication.Cycle(Alarm(2, true), f.settings);
    EXPECT_EQ(f.out.contact, (std::vector<bool>{true, false}));
    for (int tick = 0; tick < 24; ++tick) f.indication.MainCycleTick();
    EXPECT_EQ(f.out.contact.size(), 2u);
    f.indication.MainCycleTick();
    EXPECT_EQ(f.out.contact, (std::vector<bool>{true, false, true}));
}

TEST(AlarmIndication, AcknowledgementPulsesDtrUnlessSilencedRemotely) {
    for (const bool remoteSilence : {false, true}) {
        IndicationFixture f;
        f.settings.remoteSilence = remoteSilence;
        f.indication.Cycle(Alarm(1, true), f.settings);
        f.indication.Cycle(Alarm(1, false), f.settings);
        EXPECT_EQ(f.indication.NoticeState(), 2);
        EXPECT_EQ(f.out.colours.back(), NoticeColours::Ui2);
        EXPECT_EQ(f.out.dtr.size(), remoteSilence ? 0u : 1u) << remoteSilence;
        EXPECT_EQ(f.blinker.Mode(), cycles::ScrollBlinker::kSteady);
    }
}

TEST(AlarmIndication, HarbourModeKeepsTheContactOpen) {
    IndicationFixture f;
    f.settings.harbourMode = true;
    f.indication.Cycle(Alarm(3, true), f.settings);
    EXPECT_TRUE(f.out.contact.empty());
    EXPECT_FALSE(f.indication.AlarmSounding());
    EXPECT_EQ(f.indication.NoticeState(), 3);  // the box still shows
}

TEST(AlarmIndication, WarningsAndCautionsByTheirPairs) {
    struct Case {
        const char* what;
        bool settled, caution;
        const char* text;
        NoticeColours colours;
        int state;
    } cases[] = {
        {"unacknowledged warning", false, false, "Off track", NoticeColours::Ui0, 1},
        {"acknowledged caution", true, true, "Depth", NoticeColours::Ui4, 1},
        {"acknowledged warning", true, false, "Off track", NoticeColours::Ui3, 1},
        {"nothing", true, false, "", NoticeColours::System, 0},
    };
    for (const Case& c : cases) {
        IndicationFixture f;
        f.indication.Cycle(Alarm(1, true), f.settings);  // a known start
        AlertSnapshot s;
        s.managerPresent = true;
        s.toShow = c.text[0] != 0;
        s.settled = c.settled;
        s.cautionShown = c.caution;
        s.text = c.text;
        s.warnings = 1;
        f.indication.Cycle(s, f.settings);
        EXPECT_EQ(f.indication.Colours(), c.colours) << c.what;
        EXPECT_EQ(f.indication.NoticeState(), c.state) << c.what;
        EXPECT_EQ(f.out.contact.back(), false) << c.what;  // no alarm counted
    }
}

TEST(AlarmIndication, AutomaticDangerDisplay) {
    for (const int mode : {1, 2}) {
        IndicationFixture f;
        f.settings.autoSafeHaz = mode;
        AlertSnapshot danger = Alarm(1, false);
        danger.chartDanger = true;
        f.indication.Cycle(danger, f.settings);
        EXPECT_TRUE(f.out.allDangers) << mode;
        f.indication.Cycle(Alarm(0, false), f.settings);
        EXPECT_EQ(f.out.allDangers, mode == 1) << mode;
        EXPECT_EQ(f.out.displayRequests, 2) << mode;
    }
}

TEST(ScrollBlinker, BlinksFromItsStepAndGoesOutAtTheEnd) {
    Lamp lamp;
    {
        cycles::ScrollBlinker blinker(lamp.Port());
        blinker.SetMode(cycles::ScrollBlinker::kBlinking);
        std::vector<bool> seen;
        for (int i = 0; i < 3; ++i) {
            blinker.Tick();
            seen.push_back(lamp.on);
        }
        EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
        EXPECT_EQ(blinker.Step(), 1);
        blinker.SetMode(cycles::ScrollBlinker::kSteady);
        lamp.on = false;  // the mariner pressed Scroll Lock
        blinker.Tick();
        EXPECT_TRUE(lamp.on);
        blinker.SetMode(cycles::ScrollBlinker::kBlinking);
        blinker.Tick();  // goes on at step 1: off
        EXPECT_FALSE(lamp.on);
        blinker.Tick();
    }
    EXPECT_FALSE(lamp.on);
}

}  // namespace
