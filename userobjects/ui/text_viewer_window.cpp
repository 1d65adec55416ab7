#include "userobjects/ui/text_viewer_window.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <fstream>

#include "userobjects/object_store.h"

namespace userobjects::ui {

namespace {

const char* kRouteFilters =
    "Ordan LST file (*.lst)|*.lst|Excel CSV file (*.csv)|*.csv|Text file (*.txt)|*.txt|PDF file (*.pdf)|*.pdf|"
    "RTZ file (*.rtz)|*.rtz|RTZP file (*.rtzp)|*.rtzp";

}  // namespace

TextViewerWindow::TextViewerWindow(TDbObj& store, RouteExporter& exporter, WindowHost& host, QWidget* parent)
    : QWidget(parent, Qt::Tool), store_(store), exporter_(exporter), host_(host) {
    setObjectName("DlgFileEdit");
    FillDefaultDialogs(&host_);
    memo_ = new QPlainTextEdit(this);
    QFont mono("Courier New", 10);
    mono.setStyleHint(QFont::Monospace);
    memo_->setFont(mono);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    save_ = new QPushButton("Save", this);
    print_ = new QPushButton("Print", this);
    cancel_ = new QPushButton("Cancel", this);
    auto* box = new QVBoxLayout(this);
    box->addWidget(memo_);
    box->addSpacing(cancel_->sizeHint().height() + 4);
    connect(save_, &QPushButton::clicked, this, [this] { SaveClicked(); });
    connect(print_, &QPushButton::clicked, this, [this] { Print(); });
    connect(cancel_, &QPushButton::clicked, this, &QWidget::hide);
    resize(600, 420);
}

void TextViewerWindow::ShowFile(const QString& path, int headingLines, bool routeFlag, bool encLog) {
    path_ = path;
    headingLines_ = headingLines;
    routeFlag_ = routeFlag;
    encLog_ = encLog;
    setWindowTitle(path);
    memo_->clear();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) memo_->setPlainText(QString::fromLatin1(file.readAll()));
    show();
    raise();
}

std::vector<std::string> TextViewerWindow::Lines() const {
    std::vector<std::string> lines;
    for (const QString& line : memo_->toPlainText().split('\n')) lines.push_back(line.toLatin1().toStdString());
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

bool TextViewerWindow::SaveClicked() {
    const std::vector<std::string> lines = Lines();
    shell::R_typ* route = routeFlag_ && editedRoute ? editedRoute() : nullptr;
    if (route) {
        const QString folder = QFileInfo(path_).absolutePath();
        FileChoice choice = host_.saveFile("Save", folder, kRouteFilters, static_cast<int>(exporter_.rememberedType),
                                           QString::fromLatin1(exporter_.DefaultFileName(*route, true).c_str()));
        if (choice.path.isEmpty()) return false;
        std::string path = choice.path.toStdString();
        std::string proposed;
        const std::string question =
            exporter_.ExtensionQuestion(path, static_cast<RouteFileKind>(choice.filterIndex), &proposed);
        if (!question.empty() && store_.AskYesNo("Change route filename?", question)) path = proposed;
        const SaveOutcome outcome = exporter_.Save(*route, path, &lines);
        if (outcome.shown)
            store_.Message(outcome.ok ? BoxKind::kInformation : BoxKind::kError, outcome.caption, outcome.text);
        if (outcome.ok) hide();
        return outcome.ok;
    }
    // The lines go to the file the mariner chose (the viewer's own file by default).
    FileChoice choice = host_.saveFile("Save", QFileInfo(path_).absolutePath(), "Text file (*.txt)|*.txt", 1,
                                       QFileInfo(path_).fileName());
    if (choice.path.isEmpty()) return false;
    if (!SaveTextLines(choice.path.toStdString(), lines)) {
        store_.Message(BoxKind::kError, "Save failed", "The file cannot be written: " + choice.path.toStdString());
        return false;
    }
    if (encLog_ && archiveEncUsageLog) archiveEncUsageLog();
    return true;
}

bool TextViewerWindow::Print(QPrinter* printer) {
    QPrinter fallback(QPrinter::HighResolution);
    QPrinter* target = printer ? printer : &fallback;
    QPainter p;
    if (!p.begin(target)) return false;
    QFont font("Courier New", 10, QFont::Bold);
    font.setStyleHint(QFont::Monospace);
    p.setFont(font);
    p.setPen(Qt::black);
    const std::vector<std::string> lines = Lines();
    const int height = p.fontMetrics().height();
    const int heading = std::min<int>(headingLines_, static_cast<int>(lines.size()));
    constexpr int kRowsPerPage = 67;
    int row = 0;
    auto headings = [&] {
        for (int h = 0; h < heading; ++h)
            p.drawText(200, 200 + (row++) * height, QString::fromLatin1(lines[h].c_str()));
    };
    headings();
    for (std::size_t i = static_cast<std::size_t>(heading); i < lines.size(); ++i) {
        if (row >= kRowsPerPage) {
            target->newPage();
            row = 0;
            headings();
        }
        p.drawText(200, 200 + (row++) * height, QString::fromLatin1(lines[i].c_str()));
    }
    // The print job ends whatever happened while drawing.
    const bool ok = p.end();
    if (encLog_ && archiveEncUsageLog) archiveEncUsageLog();
    return ok;
}

void TextViewerWindow::hideEvent(QHideEvent* event) {
    routeFlag_ = false;
    encLog_ = false;
    QWidget::hideEvent(event);
}

void TextViewerWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = std::max(60, memo_->width() / 3);
    const int y = height() - cancel_->sizeHint().height() - 6;
    const int x = memo_->x();
    cancel_->setGeometry(x, y, w, cancel_->sizeHint().height());
    save_->setGeometry(x + w, y, w, cancel_->sizeHint().height());
    print_->setGeometry(x + 2 * w, y, w, cancel_->sizeHint().height());
}

}  // namespace userobjects::ui
