#pragma once

// The import error report window: the errors of one chart file and the
// mariner's answer, Continue (1), Skip (2, the default and Escape) or
// Stop (3). One instance lives from start-up; the S-57 importer asks
// through it when no loading thread does.

#include <QDialog>

#include "S63Loader/s57_importer.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace manualupdate {

class TFormCCErrorReport final : public QDialog, public s63loader::ImportErrorReport {
    Q_OBJECT
public:
    explicit TFormCCErrorReport(QWidget* parent = nullptr);

    void SetMessage(const QString& text);
    void EnableButtons(bool continueEnabled, bool skipEnabled) override;
    // Shows the message modally; the button chosen (1, 2, 3).
    // Once "Ignore S-57 Errors / Warnings" is ticked the errors are no
    // longer shown: the file is continued (Stop when that is all the kernel
    // leaves).
    int Ask(const std::string& message) override;

    QCheckBox* CheckBoxIgnoreErrors = nullptr;
    QPlainTextEdit* MemoCCError = nullptr;
    QPushButton* BtnCCErrorContinue = nullptr;
    QPushButton* BtnCCErrorSkip = nullptr;
    QPushButton* BtnCCErrorStop = nullptr;
};

}  // namespace manualupdate
