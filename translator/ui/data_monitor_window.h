#pragma once

// The data monitor: raw input, output blocks or rejected input, shown live;
// the display can be saved and raw input recorded to a capture file.

#include <QWidget>
#include <deque>
#include <string>

#include "translator/translator_engine.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace translator::ui {

class TMainWin;

class TDataMonitorWin : public QWidget, public monitor_sink {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 2048;
    // Entries waiting between two flushes; a flood beyond this is dropped
    // rather than held without end.
    static constexpr size_t kMaxPending = 4096;

    explicit TDataMonitorWin(TMainWin& main);

    void AddRawData(const char* data, size_t length) override;
    void AddText(const std::string& text) override;
    void AddLine(const std::string& text) override;
    void FlushPending() override;
    void ApplyViewMode();
    void SetBottomStatus(const QString& text);
    void ReleaseFileLog();
    bool Paused() const { return paused_; }
    QPlainTextEdit* Memo() { return memo_; }
    QRadioButton* InputView() { return rbInput_; }
    QRadioButton* OutputView() { return rbOutput_; }
    QRadioButton* RejectedView() { return rbRejected_; }
    QPushButton* PauseButton() { return sbPause_; }

    // Bytes below 32 (but CR and LF) and from 128 up shown as '.'; one
    // trailing CR LF removed.
    static std::string Printable(const std::string& entry);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Queue(std::string entry);
    void ReopenInputIfLogging();
    void FileLogClick();
    void ChooseView();

    TMainWin& main_;
    QRadioButton* rbOutput_;
    QComboBox* cbOutputPort_;
    QRadioButton* rbInput_;
    QComboBox* cbInputPort_;
    QRadioButton* rbRejected_;
    QPushButton* sbFileLog_;
    QPushButton* sbPause_;
    QPlainTextEdit* memo_;
    QLabel* panelBottom_;
    std::deque<std::string> pending_;
    bool paused_ = true;
};

}  // namespace translator::ui
