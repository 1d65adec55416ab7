#pragma once

// What the user-object windows ask of the program beyond the store: file
// dialogs and redraws. The defaults use the standard dialogs; tests give
// their own answers.

#include <QString>

#include <functional>

namespace userobjects::ui {

struct FileChoice {
    QString path;         // empty: cancelled
    int filterIndex = 1;  // 1-based
};

struct WindowHost {
    // A save dialog: caption, folder, filters ("A (*.a)|*.a|B (*.b)|*.b"),
    // the filter index and the name offered.
    std::function<FileChoice(const QString& caption, const QString& folder, const QString& filters, int filterIndex,
                             const QString& name)>
        saveFile;
    std::function<FileChoice(const QString& caption, const QString& folder, const QString& filters)> openFile;
    // The chart is drawn again (now, or after seconds).
    std::function<void(int seconds)> redraw;
    // The program folder.
    QString programFolder;
};

// The standard dialogs for the host's empty entries.
void FillDefaultDialogs(WindowHost* host);

}  // namespace userobjects::ui
