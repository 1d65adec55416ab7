#pragma once

// The self-test window: manual input lines through a manager of its own with
// the live settings, and JSON test scripts.

#include <QWidget>

#include "translator/self_test.h"

class QPlainTextEdit;

namespace translator::ui {

class TMainWin;

class TTestWin : public QWidget {
    Q_OBJECT
public:
    explicit TTestWin(TMainWin& main);

    void ProcessManualInput();
    void RunScript(const QString& path);
    QPlainTextEdit* Input() { return memoInput_; }
    QPlainTextEdit* Output() { return memoOutput_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Add(const std::vector<std::string>& lines);

    TMainWin& main_;
    self_test tests_;
    QPlainTextEdit* memoInput_;
    QPlainTextEdit* memoOutput_;
};

}  // namespace translator::ui
