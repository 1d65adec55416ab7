#pragma once

// The text viewer: shows a text file (a route listing, a line's position
// list, a log report), prints it and saves it. With the route flag it saves
// the edited route in the route formats instead of its lines.

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "shell/route_types.h"
#include "userobjects/route_export.h"
#include "userobjects/ui/window_host.h"
#include "shell/common/hook_slots.h"

class QPlainTextEdit;
class QPushButton;
class QPrinter;

namespace userobjects::ui {

class TextViewerWindow : public QWidget, public shell::HookOwner {
    Q_OBJECT
public:
    TextViewerWindow(TDbObj& store, RouteExporter& exporter, WindowHost& host, QWidget* parent = nullptr);

    // Shows the file. routeFlag: the text is the listing of the edited route.
    void ShowFile(const QString& path, int headingLines, bool routeFlag = false, bool encLog = false);
    PELVO_HOOK_SLOT(editedRoute, shell::R_typ*());
    // The ENC usage log is archived after it was printed or saved.
    PELVO_HOOK_SLOT(archiveEncUsageLog, void());

    // Save: the route formats with the route flag, else the lines as text
    // to the chosen file. False when nothing was written.
    bool SaveClicked();
    // Prints the lines (heading lines on every page); null printer: the
    // default printer.
    bool Print(QPrinter* printer = nullptr);
    std::vector<std::string> Lines() const;
    QPlainTextEdit* memo() const { return memo_; }

protected:
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TDbObj& store_;
    RouteExporter& exporter_;
    WindowHost& host_;
    QString path_;
    int headingLines_ = 3;
    bool routeFlag_ = false, encLog_ = false;
    QPlainTextEdit* memo_;
    QPushButton *save_, *print_, *cancel_;
};

}  // namespace userobjects::ui
