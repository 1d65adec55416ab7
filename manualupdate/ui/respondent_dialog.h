#pragma once

// "Modified By": who makes a manual update and a line of update information,
// asked before the update is written. The names of earlier respondents come
// from the respondent list; an empty name is refused and the dialog stays.

#include <QDialog>

#include "manualupdate/respondent_list.h"

class QComboBox;
class QLineEdit;

namespace manualupdate::ui {

class RespondentDialog : public QDialog {
public:
    RespondentDialog(RespondentList* list, QWidget* parent = nullptr);

    // Shows the dialog modally; false when cancelled.
    bool Ask(std::string* respondent, std::string* information);
    // The OK button: false (with the message) for an empty name.
    bool Confirm();

    QComboBox* Names() const { return names_; }
    QLineEdit* Information() const { return information_; }
    const std::string& LastMessage() const { return lastMessage_; }

private:
    void LoadRespondents();

    RespondentList* list_;
    QComboBox* names_;
    QLineEdit* information_;
    std::string respondent_;
    std::string updateInfo_;
    std::string lastMessage_;
};

}  // namespace manualupdate::ui
