#include "userobjects/ui/window_host.h"

#include <QFileDialog>
#include <QStringList>

namespace userobjects::ui {

namespace {

// "A (*.a)|*.a|B (*.b)|*.b" to the dialog's ";;" list of descriptions.
QStringList Filters(const QString& filters) {
    const QStringList parts = filters.split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) out << parts[i];
    return out;
}

}  // namespace

void FillDefaultDialogs(WindowHost* host) {
    if (!host->saveFile) {
        host->saveFile = [](const QString& caption, const QString& folder, const QString& filters, int index,
                            const QString& name) {
            const QStringList list = Filters(filters);
            QString selected = index >= 1 && index <= list.size() ? list[index - 1] : QString();
            const QString path =
                QFileDialog::getSaveFileName(nullptr, caption, folder + "/" + name, list.join(";;"), &selected);
            return FileChoice{path, static_cast<int>(list.indexOf(selected)) + 1};
        };
    }
    if (!host->openFile) {
        host->openFile = [](const QString& caption, const QString& folder, const QString& filters) {
            const QStringList list = Filters(filters);
            const QString path = QFileDialog::getOpenFileName(nullptr, caption, folder, list.join(";;"));
            return FileChoice{path, 1};
        };
    }
}

}  // namespace userobjects::ui
