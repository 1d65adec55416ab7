#include "manualupdate/ui/db_status_export_dialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QVBoxLayout>

#include <cstdio>

namespace manualupdate::ui {

namespace {
constexpr int32_t kFailed = static_cast<int32_t>(0x80004005u);  // E_FAIL
}  // namespace

DbStatusExportDialog::DbStatusExportDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    setObjectName("dlgDBexport");
    setWindowTitle("Kestra");
    auto* column = new QVBoxLayout(this);
    auto* first = new QLabel("Export of Database Status in Progress", this);
    first->setObjectName("Label1");
    auto* second = new QLabel("Please Wait...", this);
    second->setObjectName("Label2");
    column->addWidget(first);
    column->addWidget(second);
}

DbStatusExportDialog::~DbStatusExportDialog() {
    if (thread_.joinable()) thread_.join();
}

std::string DbStatusExportDialog::FailureText(int32_t result) {
    char text[64];
    std::snprintf(text, sizeof text, "Database Status Export failed! (HR=0x%x)", static_cast<uint32_t>(result));
    return text;
}

bool DbStatusExportDialog::StartExport(Job job) {
    if (isVisible() || !job) return false;
    if (thread_.joinable()) thread_.join();
    show();
    QPointer<DbStatusExportDialog> self(this);
    thread_ = std::thread([this, self, job = std::move(job)] {
        int32_t result = kFailed;
        // The edge of the export thread: nothing thrown may end the program.
        win::AtEdge(failures_, "export", [&] { result = job(); });
        // The dialog and the box belong to the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, result] {
                if (self) self->Finished(result);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void DbStatusExportDialog::Finished(int32_t result) {
    hide();
    if (result >= 0) return;
    const std::string text = FailureText(result);
    if (failed)
        failed(text);
    else
        QMessageBox::critical(parentWidget(), "Kestra", QString::fromStdString(text));
}

void DbStatusExportDialog::WaitExported() {
    if (thread_.joinable()) thread_.join();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void DbStatusExportDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // At the lower left corner of its window.
    if (QWidget* owner = parentWidget()) {
        const QPoint corner = owner->mapToGlobal(QPoint(0, owner->height()));
        move(corner.x(), corner.y() - frameGeometry().height());
    }
}

}  // namespace manualupdate::ui
