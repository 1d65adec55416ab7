#include "reports/ui/report_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <cmath>

#include "platform/win/code_page.h"

namespace reports::ui {

namespace {

QString Q(const std::string& cp1252) { return QString::fromStdString(win::Cp1252ToUtf8(cp1252)); }

QColor FromColour(uint32_t value) {
    if (value & 0x80000000u) return Qt::white;
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

}  // namespace

ReportWindow::ReportWindow(ReportWindowLinks links, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), links_(std::move(links)) {
    ReportHooks("ReportWindowLinks", links_);
    setObjectName("TFormReport");
    setWindowTitle("Report");
    route_ = std::make_unique<ReportManager>(links_.route);
    charts_ = std::make_unique<ReportManager>(links_.charts);

    ReportViewerHost host;
    host.visible = [this] { return isVisible(); };
    host.viewChanged = [this] { Sync(); };
    host.showPage = [this](const std::filesystem::path& file) {
        if (!file.empty()) LoadPage(file);
        Sync();
    };
    host.askYesNo = [this](const std::string& title, const std::string& text) {
        if (links_.askYesNo) return links_.askYesNo(title, text);
        return QMessageBox::question(this, Q(title), Q(text)) == QMessageBox::Yes;
    };
    host.message = [this](const std::string& title, const std::string& text) {
        if (links_.message) return links_.message(title, text);
        QMessageBox::information(nullptr, Q(title), Q(text));
    };
    host.printerAvailable = links_.printerAvailable;
    host.chartInstallerVisible = links_.chartInstallerVisible;
    host.databases = links_.databases;
    host.routeReportClosed = links_.routeReportClosed;
    viewer_ = std::make_unique<ReportViewer>(*route_, *charts_, std::move(host));

    scrollBoxPage_ = new QScrollArea;
    scrollBoxPage_->setObjectName("ScrollBoxPage");
    scrollBoxPage_->setFrameShape(QFrame::NoFrame);
    scrollBoxPage_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    paintBoxPage_ = new QLabel;
    paintBoxPage_->setObjectName("PaintBoxPage");
    scrollBoxPage_->setWidget(paintBoxPage_);
    waitLabel_ = new QLabel("Loading, please wait...");
    waitLabel_->setObjectName("LabelWait");
    waitLabel_->setAlignment(Qt::AlignCenter);
    waitLabel_->setWordWrap(true);
    views_ = new QStackedWidget;
    views_->addWidget(scrollBoxPage_);
    views_->addWidget(waitLabel_);
    bars_ = new QStackedWidget;
    bars_->addWidget(MakeRouteBar());
    bars_->addWidget(MakeChartsBar());
    bars_->addWidget(MakeWaitBar());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(views_, 1);
    layout->addWidget(bars_);
    resize(755, 400);
    Sync();
}

ReportWindow::~ReportWindow() {
    viewer_.reset();
    charts_.reset();
    route_.reset();
}

QWidget* ReportWindow::MakeRouteBar() {
    auto* bar = new QWidget;
    bar->setObjectName("PanelBottomRoute");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    auto* close = new QPushButton("Close");
    close->setObjectName("ButtonCloseRoute");
    auto* save = new QPushButton("Save");
    save->setObjectName("ButtonSaveRoute");
    buttonPrintRoute_ = new QPushButton("Print");
    buttonPrintRoute_->setObjectName("ButtonPrintRoute");
    buttonChartReport_ = new QPushButton("ENC Update Status");
    buttonChartReport_->setObjectName("ButtonChartReport");
    buttonPrevRoute_ = new QPushButton(QString::fromUtf8("\u25C0"));
    buttonPrevRoute_->setObjectName("ButtonPrevRoute");
    labelPageRoute_ = new QLabel("Page 1 of 1");
    labelPageRoute_->setObjectName("LabelPageRoute");
    buttonNextRoute_ = new QPushButton(QString::fromUtf8("\u25B6"));
    buttonNextRoute_->setObjectName("ButtonNextRoute");
    for (QWidget* w : {static_cast<QWidget*>(close), static_cast<QWidget*>(save),
                       static_cast<QWidget*>(buttonPrintRoute_), static_cast<QWidget*>(buttonChartReport_)})
        row->addWidget(w);
    row->addStretch(1);
    row->addWidget(buttonPrevRoute_);
    row->addWidget(labelPageRoute_);
    row->addWidget(buttonNextRoute_);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    connect(save, &QPushButton::clicked, this, [this] { SaveClicked(); });
    connect(buttonPrintRoute_, &QPushButton::clicked, this, [this] { viewer_->Print(); });
    connect(buttonChartReport_, &QPushButton::clicked, this, [this] {
        viewer_->SetChartsAlongRoute(true);
        viewer_->SetReportKind(kChartsReport);
        Sync();
    });
    connect(buttonPrevRoute_, &QPushButton::clicked, this, [this] { viewer_->PreviousPage(); });
    connect(buttonNextRoute_, &QPushButton::clicked, this, [this] { viewer_->NextPage(); });
    return bar;
}

QWidget* ReportWindow::MakeChartsBar() {
    auto* bar = new QWidget;
    bar->setObjectName("PanelBottomCharts");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    auto* close = new QPushButton("Close");
    close->setObjectName("ButtonCloseCharts");
    auto* save = new QPushButton("Save");
    save->setObjectName("ButtonSaveCharts");
    buttonPrintCharts_ = new QPushButton("Print");
    buttonPrintCharts_->setObjectName("ButtonPrintCharts");
    cmbChartsDB_ = new QComboBox;
    cmbChartsDB_->setObjectName("cmbChartsDB");
    cbChartsAllScales_ = new QCheckBox("All scales");
    cbChartsAllScales_->setObjectName("cbChartsAllScales");
    cbChartsNonOfficial_ = new QCheckBox("Non-official cells");
    cbChartsNonOfficial_->setObjectName("cbChartsNonOfficial");
    buttonPrevCharts_ = new QPushButton(QString::fromUtf8("\u25C0"));
    buttonPrevCharts_->setObjectName("ButtonPrevCharts");
    labelPageCharts_ = new QLabel("Page 1 of 1");
    labelPageCharts_->setObjectName("LabelPageCharts");
    buttonNextCharts_ = new QPushButton(QString::fromUtf8("\u25B6"));
    buttonNextCharts_->setObjectName("ButtonNextCharts");
    row->addWidget(close);
    row->addWidget(save);
    row->addWidget(buttonPrintCharts_);
    row->addWidget(new QLabel("Database"));
    row->addWidget(cmbChartsDB_);
    row->addWidget(cbChartsAllScales_);
    row->addWidget(cbChartsNonOfficial_);
    row->addStretch(1);
    row->addWidget(buttonPrevCharts_);
    row->addWidget(labelPageCharts_);
    row->addWidget(buttonNextCharts_);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    connect(save, &QPushButton::clicked, this, [this] { SaveClicked(); });
    connect(buttonPrintCharts_, &QPushButton::clicked, this, [this] { viewer_->Print(); });
    connect(buttonPrevCharts_, &QPushButton::clicked, this, [this] { viewer_->PreviousPage(); });
    connect(buttonNextCharts_, &QPushButton::clicked, this, [this] { viewer_->NextPage(); });
    connect(cbChartsAllScales_, &QCheckBox::toggled, this, [this](bool on) {
        if (!syncing_) viewer_->SetAllScales(on);
    });
    connect(cbChartsNonOfficial_, &QCheckBox::toggled, this, [this](bool on) {
        if (!syncing_) viewer_->SetNonOfficial(on);
    });
    connect(cmbChartsDB_, &QComboBox::activated, this, [this](int index) {
        if (syncing_ || index < 0) return;
        viewer_->ChooseDatabase(win::Utf8ToCp1252(cmbChartsDB_->itemText(index).toStdString(), false));
        Sync();
    });
    return bar;
}

QWidget* ReportWindow::MakeWaitBar() {
    auto* bar = new QWidget;
    bar->setObjectName("PanelBottomWait");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    auto* close = new QPushButton("Close");
    close->setObjectName("ButtonCloseWait");
    row->addWidget(close);
    row->addStretch(1);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    return bar;
}

QLabel* ReportWindow::pageLabel() const {
    return viewer_->kind() == kRouteReport ? labelPageRoute_ : labelPageCharts_;
}
QPushButton* ReportWindow::printButton() const {
    return viewer_->kind() == kRouteReport ? buttonPrintRoute_ : buttonPrintCharts_;
}
QPushButton* ReportWindow::nextButton() const {
    return viewer_->kind() == kRouteReport ? buttonNextRoute_ : buttonNextCharts_;
}
QPushButton* ReportWindow::prevButton() const {
    return viewer_->kind() == kRouteReport ? buttonPrevRoute_ : buttonPrevCharts_;
}

void ReportWindow::Sync() {
    syncing_ = true;
    const ReportViewer& v = *viewer_;
    const bool route = v.kind() == kRouteReport;
    views_->setCurrentIndex(v.pageView() ? 0 : 1);
    bars_->setCurrentIndex(!v.pageView() ? 2 : route ? 0 : 1);
    waitLabel_->setText(Q(v.waitText()));
    if (!route && !v.caption().empty()) setWindowTitle(Q(v.caption()));
    else if (route && !v.caption().empty()) setWindowTitle(Q(v.caption()));
    const QString page = Q(v.PageLabel());
    labelPageRoute_->setText(page);
    labelPageCharts_->setText(page);
    for (QPushButton* b : {buttonPrevRoute_, buttonPrevCharts_}) b->setEnabled(v.prevEnabled());
    for (QPushButton* b : {buttonNextRoute_, buttonNextCharts_}) b->setEnabled(v.nextEnabled());
    for (QPushButton* b : {buttonPrintRoute_, buttonPrintCharts_}) b->setEnabled(v.printEnabled());
    buttonChartReport_->setEnabled(v.chartReportEnabled());
    cbChartsAllScales_->setVisible(v.allScalesVisible());
    cbChartsAllScales_->setChecked(v.allScales());
    cbChartsNonOfficial_->setVisible(v.nonOfficialVisible());
    cbChartsNonOfficial_->setChecked(!v.officialOnly());
    cmbChartsDB_->clear();
    for (const std::string& item : v.databaseItems()) cmbChartsDB_->addItem(Q(item));
    cmbChartsDB_->setCurrentIndex(v.selectedDatabase());
    syncing_ = false;
}

void ReportWindow::PollReports() {
    viewer_->PollReports();
    Sync();
}

void ReportWindow::LoadPage(const std::filesystem::path& file) {
    QFile in(QString::fromStdString(file.string()));
    svg_ = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    DrawPage();
}

// The page fills the box's width 9 % enlarged, its outer margin cut off.
void ReportWindow::DrawPage() {
    QSvgRenderer renderer(svg_);
    if (!renderer.isValid()) return;
    const QSizeF size = renderer.defaultSize();
    if (size.isEmpty()) return;
    const double r = size.width() / size.height();
    const int w = std::max(scrollBoxPage_->width(), 50);
    const int margin = (static_cast<int>(std::floor(1.09 * w)) - w) / 2;
    int width = w + 2 * margin;
    if (std::ceil(w / r) > scrollBoxPage_->viewport()->height())
        width -= scrollBoxPage_->verticalScrollBar()->sizeHint().width();
    const int height = static_cast<int>(std::ceil(width / r));
    QPixmap full(width, height);
    full.fill(FromColour(viewer_->background()));
    QPainter painter(&full);
    renderer.render(&painter, QRectF(0, 0, width, height));
    painter.end();
    pixmap_ = full.copy(margin, margin, width - 2 * margin, height - 2 * margin);
    paintBoxPage_->setPixmap(pixmap_);
    paintBoxPage_->resize(pixmap_.size());
}

void ReportWindow::SaveClicked() {
    if (viewer_->kind() == kRouteReport) {
        if (links_.saveRoute) links_.saveRoute();
        Sync();
        return;
    }
    const QString file = QFileDialog::getSaveFileName(this, "Save", Q(viewer_->ChartsPdfName()),
                                                      "PDF file (*.pdf)");
    if (file.isEmpty()) return;
    std::string error;
    viewer_->SaveToPdf(file.toStdString(), error);
    Sync();
}

// A new scheme reaches every window as a new palette: the pages on the
// screen are laid out again in its colours (print and PDF keep paper's).
void ReportWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange || !links_.schemeColours) return;
    const ReportScreenColours scheme = links_.schemeColours();
    uint32_t text = 0, background = 0, face = 0;
    route_->GetScreenParams(text, background, face);
    if (scheme.text != text || scheme.background != background || scheme.face != face)
        viewer_->ColoursChanged(scheme.text, scheme.background, scheme.face);
}

void ReportWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    resize(755, viewer_->kind() == kRouteReport ? 400 : 420);
    // Frame to frame at the main window's bottom right, wherever that stands on the screen.
    if (QWidget* main = parentWidget()) {
        const QRect outer = main->window()->frameGeometry();
        move(outer.right() + 1 - frameGeometry().width(), outer.bottom() + 1 - frameGeometry().height());
    }
    viewer_->Shown();
    scrollBoxPage_->verticalScrollBar()->setValue(0);
    Sync();
}

void ReportWindow::hideEvent(QHideEvent* event) {
    svg_.clear();
    viewer_->Hidden();
    QWidget::hideEvent(event);
}

void ReportWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!svg_.isEmpty()) DrawPage();
}

void ReportWindow::keyReleaseEvent(QKeyEvent* event) {
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return;
    QScrollBar* bar = scrollBoxPage_->verticalScrollBar();
    const int step = scrollBoxPage_->viewport()->height();
    switch (event->key()) {
        case Qt::Key_PageUp:
            if (bar->value() > 0) {
                bar->setValue(bar->value() - step);
            } else if (viewer_->currentPage() > 1) {
                viewer_->PreviousPage();
                bar->setValue(bar->maximum());
            }
            break;
        case Qt::Key_PageDown:
            if (bar->value() < bar->maximum()) {
                bar->setValue(bar->value() + step);
            } else if (viewer_->currentPage() < viewer_->pageCount()) {
                viewer_->NextPage();
                bar->setValue(0);
            }
            break;
        case Qt::Key_Home:
            if (viewer_->currentPage() != 1) viewer_->FirstPage();
            bar->setValue(0);
            break;
        case Qt::Key_End:
            if (viewer_->currentPage() != viewer_->pageCount()) viewer_->LastPage();
            bar->setValue(bar->maximum());
            break;
        default: QWidget::keyReleaseEvent(event); return;
    }
    Sync();
}

}  // namespace reports::ui
