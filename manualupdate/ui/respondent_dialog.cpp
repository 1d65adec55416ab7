#include "manualupdate/ui/respondent_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "manualupdate/containers/text.h"
#include "manualupdate/ui/qt_text.h"

namespace manualupdate::ui {

RespondentDialog::RespondentDialog(RespondentList* list, QWidget* parent) : QDialog(parent), list_(list) {
    setObjectName("TFormMUModifiedBy");
    setWindowTitle("Modified By");
    auto* form = new QFormLayout;
    information_ = new QLineEdit;
    information_->setObjectName("EditInfo");
    information_->setMaxLength(250);
    names_ = new QComboBox;
    names_->setObjectName("m_list");
    names_->setEditable(true);
    names_->lineEdit()->setMaxLength(60);
    form->addRow("Update information", information_);
    form->addRow("Modified By", names_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("m_ok");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("m_cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Confirm()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(550, 209);
    LoadRespondents();
}

void RespondentDialog::LoadRespondents() {
    respondent_.clear();
    updateInfo_.clear();
    information_->clear();
    names_->clear();
    if (!list_) return;
    std::string last = list_->Last();
    for (const std::string& n : list_->Names()) {
        names_->addItem(FromCp(n));
        if (n == last) names_->setCurrentIndex(names_->count() - 1);
    }
}

bool RespondentDialog::Confirm() {
    std::string name = ToCp(names_->currentText());
    std::string why;
    if (!list_ || !list_->Confirm(name, &why)) {
        lastMessage_ = why.empty() ? "Name is Mandatory Attribute" : why;
        if (isVisible()) QMessageBox::information(this, "Modified By", FromCp(lastMessage_));
        return false;
    }
    respondent_ = name;
    updateInfo_ = ToCp(information_->text());
    return true;
}

bool RespondentDialog::Ask(std::string* respondent, std::string* information) {
    LoadRespondents();
    if (exec() != QDialog::Accepted) return false;
    *respondent = respondent_;
    *information = updateInfo_;
    return true;
}

}  // namespace manualupdate::ui
