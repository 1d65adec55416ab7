#include "manualupdate/import_error_report.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace manualupdate {

TFormCCErrorReport::TFormCCErrorReport(QWidget* parent) : QDialog(parent) {
    setObjectName("FormCCErrorReport");
    setWindowTitle("Error Report");
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel("S63/S57 Import Errors Report", this);
    caption->setObjectName("LblCCErrorCaption");
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption);
    CheckBoxIgnoreErrors = new QCheckBox("Ignore S-57 Errors / Warnings", this);
    CheckBoxIgnoreErrors->setObjectName("CheckBoxIgnoreErrors");
    MemoCCError = new QPlainTextEdit(this);
    MemoCCError->setObjectName("MemoCCError");
    MemoCCError->setReadOnly(true);
    MemoCCError->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* buttons = new QHBoxLayout;
    BtnCCErrorContinue = new QPushButton("Continue", this);
    BtnCCErrorContinue->setObjectName("BtnCCErrorContinue");
    BtnCCErrorSkip = new QPushButton("Skip", this);
    BtnCCErrorSkip->setObjectName("BtnCCErrorSkip");
    BtnCCErrorStop = new QPushButton("Stop", this);
    BtnCCErrorStop->setObjectName("BtnCCErrorStop");
    buttons->addWidget(CheckBoxIgnoreErrors);
    buttons->addStretch();
    for (QPushButton* button : {BtnCCErrorContinue, BtnCCErrorSkip, BtnCCErrorStop}) buttons->addWidget(button);
    layout->addLayout(buttons);
    layout->addWidget(MemoCCError);
    BtnCCErrorSkip->setDefault(true);
    connect(BtnCCErrorContinue, &QPushButton::clicked, this, [this] { done(1); });
    connect(BtnCCErrorSkip, &QPushButton::clicked, this, [this] { done(2); });
    connect(BtnCCErrorStop, &QPushButton::clicked, this, [this] { done(3); });
    resize(560, 320);
}

void TFormCCErrorReport::SetMessage(const QString& text) {
    MemoCCError->setUpdatesEnabled(false);
    MemoCCError->setPlainText(text);
    MemoCCError->setUpdatesEnabled(true);
}

void TFormCCErrorReport::EnableButtons(bool continueEnabled, bool skipEnabled) {
    BtnCCErrorContinue->setEnabled(continueEnabled);
    BtnCCErrorSkip->setEnabled(skipEnabled);
}

int TFormCCErrorReport::Ask(const std::string& message) {
    if (CheckBoxIgnoreErrors->isChecked()) return BtnCCErrorContinue->isEnabled() ? 1 : 3;
    SetMessage(QString::fromLatin1(message.c_str()));
    const int result = exec();
    // Escape and closing the window answer Skip, the cancel button's.
    return result >= 1 && result <= 3 ? result : 2;
}

}  // namespace manualupdate
