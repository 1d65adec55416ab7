#include "manualupdate/ui/new_database_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace manualupdate::ui {

TFormCCNewDBName::TFormCCNewDBName(QWidget* parent) : QDialog(parent) {
    setObjectName("FormCCNewDBName");
    setWindowTitle("New Database name");
    setWindowFlag(Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel("Enter a name for the new Database:", this);
    caption->setObjectName("LabelCCNewDBCaption");
    layout->addWidget(caption);
    auto* name = new QHBoxLayout;
    EditNewDBName = new QLineEdit(this);
    EditNewDBName->setObjectName("EditNewDBName");
    name->addWidget(new QLabel("(S57", this));
    name->addWidget(EditNewDBName, 1);
    name->addWidget(new QLabel(")", this));
    layout->addLayout(name);
    auto* buttons = new QHBoxLayout;
    BtnNewDBNameOk = new QPushButton("Ok", this);
    BtnNewDBNameOk->setObjectName("BtnNewDBNameOk");
    BtnNewDBNameOk->setDefault(true);
    BtnNewDBNameOk->setEnabled(false);
    BtnNewDBNameCancel = new QPushButton("Cancel", this);
    BtnNewDBNameCancel->setObjectName("BtnNewDBNameCancel");
    buttons->addStretch(1);
    buttons->addWidget(BtnNewDBNameOk);
    buttons->addWidget(BtnNewDBNameCancel);
    layout->addLayout(buttons);
    connect(EditNewDBName, &QLineEdit::textChanged, this,
            [this](const QString& text) { BtnNewDBNameOk->setEnabled(!text.isEmpty()); });
    connect(BtnNewDBNameOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(BtnNewDBNameCancel, &QPushButton::clicked, this, [this] { done(2); });
}

void TFormCCNewDBName::showEvent(QShowEvent* event) {
    EditNewDBName->clear();
    QDialog::showEvent(event);
}

}  // namespace manualupdate::ui
