#pragma once

// The mouse-button hint panel over the chart: what the centre and the
// right button do while a chart tool waits for clicks ("Left:", "Center:",
// "Right:"), in the info (tool-tip) colours of the scheme. The main window makes the one panel
// (pnBrgHint); the tools that use it set its texts and show it while the
// help hints are on.

#include <QFrame>

class QLabel;

namespace mainwindow {

class MouseHintPanel : public QFrame {
    Q_OBJECT  // found by type among the main window's children

public:
    explicit MouseHintPanel(QWidget* parent = nullptr);

    void SetTexts(const QString& centre, const QString& right, const QString& left = QString());
    QString CentreText() const;
    QString RightText() const;

private:
    QLabel* left_ = nullptr;
    QLabel* centre_ = nullptr;
    QLabel* right_ = nullptr;
};

}  // namespace mainwindow
