#pragma once

// The dead-reckoning panel beside the own-ship sensor values: shown while
// the own ship is dead-reckoned from a chosen point, with the course and
// speed it runs on ("COG" or "HDT", "SOG" or "STW") and a correction the
// mariner may type to each ("+0.0").

#include <QFrame>

#include <functional>
#include <optional>
#include <string>

#include "shell/common/hook_slots.h"

class QLabel;
class QLineEdit;

namespace bridge::ui {

class DrPanel : public QFrame, public shell::HookOwner {
    Q_OBJECT
public:
    explicit DrPanel(QWidget* parent = nullptr);

    // Labels and the edits' start texts as dead reckoning starts.
    void Start(const std::string& courseLabel, const std::string& speedLabel, const std::string& courseEdit,
               const std::string& speedEdit);
    // The course and speed the ship is reckoned on, once a second.
    void ShowRun(float course, float speed);

    // The corrections changed (degrees, knots).
    PELVO_HOOK_SLOT(correctionsChanged, void(float course, float speed));

    // A typed correction ("+" dropped, either decimal separator): the course
    // in whole degrees rounded, at most 30 either way; the speed in tenths
    // rounded down, at most 10 kn either way. Nothing when it does not read.
    static constexpr double kMaxCourseCorrection = 30, kMaxSpeedCorrection = 10;
    static std::optional<float> CourseCorrection(const QString& text);
    static std::optional<float> SpeedCorrection(const QString& text);

private:
    void Report();
    QLabel *courseLabel_, *speedLabel_, *courseValue_, *speedValue_;
    QLineEdit *courseEdit_, *speedEdit_;
    float course_ = 0, speed_ = 0;
};

}  // namespace bridge::ui
