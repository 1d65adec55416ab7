#pragma once

// The alarm indication's outputs on the main window: the alert box with its
// colour pairs, the counters and the alert button, by control name. What
// reaches the ports and the other windows goes through the hooks the
// program sets.

#include <functional>

#include "mainwindow/window_colours.h"
#include "shell/cycles/alarm_indication.h"
#include "shell/common/hook_slots.h"

class QWidget;

namespace mainwindow {

class Controls;

class MainWindowIndication : public cycles::IndicationOutputs, public shell::HookOwner {
public:
    MainWindowIndication(QWidget& window, Controls& controls) : window_(window), controls_(controls) {}

    // The colour scheme the pairs are taken from; repaints the box.
    void SetScheme(int scheme);
    const WindowColours& Colours() const { return colours_; }

    PELVO_HOOK_SLOT(alarmContact, void(bool));
    PELVO_HOOK_SLOT(dtr, void(bool));
    PELVO_HOOK_SLOT(alertListVisible, bool());
    PELVO_HOOK_SLOT(hideAlertList, void());
    PELVO_HOOK_SLOT(fillAlertList, void());
    PELVO_HOOK_SLOT(allDangers, bool());
    PELVO_HOOK_SLOT(setAllDangers, void(bool));
    PELVO_HOOK_SLOT(requestDisplaySettings, void());

    void SetNotice(const std::string& text, int32_t fontSize) override;
    void SetNoticeColours(cycles::NoticeColours colours) override;
    void SetCounts(int32_t alarms, int32_t warnings, int32_t cautions) override;
    void SetAlarmContact(bool on) override {
        if (alarmContact) alarmContact(on);
    }
    void PulseDtr(bool on) override {
        if (dtr) dtr(on);
    }
    bool AlertListVisible() const override { return alertListVisible && alertListVisible(); }
    void HideAlertList() override {
        if (hideAlertList) hideAlertList();
    }
    void FillAlertList() override {
        if (fillAlertList) fillAlertList();
    }
    void SetAlertListBlink(int) override {}
    void ShowMainPanel() override;
    void PostPictureInPictureAlarm(bool) override {}
    void SetPublicationsAllowed(bool) override {}
    bool AllDangers() const override { return allDangers && allDangers(); }
    void SetAllDangers(bool on) override {
        if (setAllDangers) setAllDangers(on);
    }
    void RequestDisplaySettings() override {
        if (requestDisplaySettings) requestDisplaySettings();
    }
    void SetHarbourPanelColours() override {}

private:
    void Paint();

    QWidget& window_;
    Controls& controls_;
    WindowColours colours_ = MakeWindowColours(0);
    cycles::NoticeColours current_ = cycles::NoticeColours::System;
};

}  // namespace mainwindow
