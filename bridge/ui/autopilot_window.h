#pragma once

// The autopilot panel: a frameless face from the skin pack with heading,
// set course and set rate-of-turn digits, the course knob, two arrow lamps
// and the rate-of-turn slider, wired to AutopilotPanel. Its 100 ms and
// 400 ms timers run the panel's countdown and the lamps' repeat.

#include <QTimer>
#include <QWidget>

#include <filesystem>

#include "bridge/autopilot_panel.h"

namespace instruments {
class DigitalDisplay;
class Knob;
class LedArrow;
class Slider;
}  // namespace instruments

namespace bridge::ui {

class AutopilotWindow : public QWidget {
    Q_OBJECT
public:
    AutopilotWindow(AutopilotPanel& panel, std::filesystem::path pack, QWidget* parent = nullptr);

    void ApplyLook(int scheme);
    void SetHeading(double heading);
    void Refresh();  // digits and colours from the panel
    instruments::Knob* KnobWidget() const { return knob_; }
    instruments::Slider* SliderWidget() const { return slider_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    AutopilotPanel& panel_;
    std::filesystem::path pack_;
    QImage face_;
    int scheme_ = 0;
    QColor value_, indicator_, alert_;
    instruments::DigitalDisplay *heading_, *setCourse_, *setRot_;
    instruments::Knob* knob_;
    instruments::LedArrow *port_, *stbd_;
    instruments::Slider* slider_;
    QTimer tick_, repeatStbd_, repeatPort_;
};

}  // namespace bridge::ui
