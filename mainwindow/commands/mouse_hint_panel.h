#pragma once

// The mouse-button hint panel over the chart: what the centre and the
// right button do while a chart tool waits for clicks ("Left:", "Center:",
// "Right:"), in the tool-tip colours. The tools that use it set the two
// texts and show it while the help hints are on.

#include <QFrame>

class QLabel;

class MouseHintPanel : public QFrame {
public:
    explicit MouseHintPanel(QWidget* parent = nullptr);

    void SetTexts(const QString& centre, const QString& right);
    QString CentreText() const;
    QString RightText() const;

private:
    QLabel* centre_ = nullptr;
    QLabel* right_ = nullptr;
};
