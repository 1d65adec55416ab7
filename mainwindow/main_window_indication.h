#pragma once

// The alarm indication's outputs on the main window: the alert box with its
// colour pairs, the counters and the alert button, by control name. What
// reaches the ports and the other windows goes through the hooks the
// program sets.

#include <functional>

#include "mainwindow/window_colours.h"
#include "shell/cycles/alarm_indication.h"

class QWidget;

namespace mainwindow {

class Controls;

class MainWindowIndication : public cycles::IndicationOutputs {
public:
    MainWindowIndication(QWidget& window, Controls& controls) : window_(window), controls_(controls) {}

    // The colour scheme the pairs are taken from; repaints the box.
    void SetScheme(int scheme);
    const WindowColours& Colours() const { return colours_; }

    std::function<void(bool)> alarmContact;
    std::function<void(bool)> dtr;
    std::function<bool()> alertListVisible;
    std::function<void()> hideAlertList;
    std::function<void()> fillAlertList;
    std::function<bool()> allDangers;
    std::function<void(bool)> setAllDangers;
    std::function<void()> requestDisplaySettings;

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
