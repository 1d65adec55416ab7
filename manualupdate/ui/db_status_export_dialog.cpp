#include "manualupdate/ui/db_status_export_dialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QVBoxLayout>

#include <cstdio>

namespace manualupdate::ui {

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

DbStatusExportDialog::~DbStatusExportDialog() { StopExport(); }

std::string DbStatusExportDialog::FailureText(int32_t result) {
    char text[64];
    std::snprintf(text, sizeof text, "Database Status Export failed! (HR=0x%x)", static_cast<uint32_t>(result));
    return text;
}

bool DbStatusExportDialog::StartExport(Job job) {
    if (isVisible() || thread_.Running() || !job) return false;
    stopping_ = false;
    const uint64_t run = ++runs_;
    show();
    QPointer<DbStatusExportDialog> self(this);
    const bool started = thread_.Start(std::move(job), [self, run](int32_t result) {
        // The dialog and the box belong to the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, run, result] {
                if (self && run == self->runs_) self->Finished(result);
            },
            Qt::QueuedConnection);
    });
    if (!started) hide();
    return started;
}

void DbStatusExportDialog::Finished(int32_t result) {
    hide();
    if (result >= 0 || stopping_) return;
    const std::string text = FailureText(result);
    if (failed)
        failed(text);
    else
        QMessageBox::critical(parentWidget(), "Kestra", QString::fromStdString(text));
}

void DbStatusExportDialog::WaitExported() {
    thread_.Join();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void DbStatusExportDialog::StopExport() {
    stopping_ = true;
    thread_.Stop();
    hide();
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
