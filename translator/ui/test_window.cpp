#include "translator/ui/test_window.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QVBoxLayout>

#include "translator/ui/main_window.h"

namespace translator::ui {

TTestWin::TTestWin(TMainWin& main) : main_(main), tests_(main.Engine().manager) {
    setWindowTitle("OrdanTranslator Self Tests");
    resize(900, 600);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("(Tag block required. Use checksum *hh to calculate checksum)"));
    auto* buttons = new QHBoxLayout;
    auto* parse = new QPushButton("&Process manual input");
    auto* clear = new QPushButton("C&lear");
    auto* script = new QPushButton("&Run test script...");
    auto* save = new QPushButton("&Save output...");
    auto* close = new QPushButton("&Close");
    for (QPushButton* b : {parse, clear, script, save, close}) buttons->addWidget(b);
    layout->addLayout(buttons);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    memoInput_ = new QPlainTextEdit;
    memoInput_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoInput_->setFont(fixed);
    memoInput_->setMaximumHeight(120);
    layout->addWidget(memoInput_);
    memoOutput_ = new QPlainTextEdit;
    memoOutput_->setReadOnly(true);
    memoOutput_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoOutput_->setFont(fixed);
    layout->addWidget(memoOutput_, 1);

    connect(parse, &QPushButton::clicked, this, &TTestWin::ProcessManualInput);
    connect(clear, &QPushButton::clicked, this, [this] {
        memoInput_->clear();
        memoOutput_->clear();
    });
    connect(script, &QPushButton::clicked, this, [this] {
        const QString path =
            QFileDialog::getOpenFileName(this, "Select test script to run", QString(), "JSON file (*.json)");
        if (!path.isEmpty()) RunScript(path);
    });
    connect(save, &QPushButton::clicked, this, [this] {
        if (memoOutput_->toPlainText().isEmpty()) return;
        const QString path =
            QFileDialog::getSaveFileName(this, "Save test output to file", QString(), "Text file (*.txt)");
        if (path.isEmpty()) return;
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(memoOutput_->toPlainText().replace('\n', "\r\n").toLatin1());
            file.commit();
        }
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

void TTestWin::Add(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) memoOutput_->appendPlainText(QString::fromLatin1(l.c_str()));
    memoOutput_->verticalScrollBar()->setValue(memoOutput_->verticalScrollBar()->maximum());
}

void TTestWin::ProcessManualInput() {
    std::vector<std::string> out;
    const QString text = memoInput_->toPlainText();
    if (text.trimmed().isEmpty())
        tests_.ShowResults(out);
    else
        tests_.RunManualInput(text.toLatin1().toStdString(), out);
    Add(out);
}

void TTestWin::RunScript(const QString& path) {
    memoOutput_->clear();
    std::vector<std::string> out;
    tests_.RunScript(path.toStdString(), out);
    Add(out);
}

void TTestWin::showEvent(QShowEvent* event) {
    tests_.Manager().StartRejectCapture();
    QWidget::showEvent(event);
}

void TTestWin::hideEvent(QHideEvent* event) {
    tests_.Manager().StopRejectCapture();
    QWidget::hideEvent(event);
}

}  // namespace translator::ui
