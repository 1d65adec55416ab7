#pragma once

// "Replace ?": asks whether a stored object may be replaced by an imported
// one with the same key. Made once and kept; its answer stays until the
// next question.

#include <QDialog>

#include "mainwindow/language/copy_confirm.h"
#include "userobjects/object_copy.h"

class QLabel;
class QPushButton;

namespace language {

class CopyConfirmDialog : public QDialog {
public:
    explicit CopyConfirmDialog(QWidget* parent = nullptr);

    // Fills the dialog from the stored and the imported record and clears the answer.
    void Prepare(const userobjects::ObjectRecord& stored, const userobjects::ObjectRecord& incoming);
    ReplaceResult result() const { return result_; }

    // The import's question, asked modally; a box closed without an answer
    // replaces the stored object.
    userobjects::CopyAnswer Ask(const userobjects::ObjectRecord& stored, const userobjects::ObjectRecord& incoming);

private:
    void Answer(ReplaceResult result);

    QLabel* text_ = nullptr;
    QLabel* dated_ = nullptr;
    QLabel* older_ = nullptr;
    ReplaceResult result_ = ReplaceResult::kNone;
};

}  // namespace language
