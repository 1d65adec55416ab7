#pragma once

// The start-up splash: a borderless picture that stays on top while the
// program starts, with the version and a progress line that the start-up
// steps write into.

#include <QWidget>

class QLabel;

namespace mainwindow {

class SplashWindow : public QWidget {
public:
    SplashWindow();

    // The progress line; changes nothing visible while the splash is hidden.
    void SetInfoText(const QString& text);
    QString InfoText() const;
    // Hides the splash (the start-up timer's second run).
    void Done() { hide(); }

private:
    QLabel* info_ = nullptr;
};

}  // namespace mainwindow
