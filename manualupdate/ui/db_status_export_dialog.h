#pragma once

// The chart database status export's wait dialog ("Kestra": "Export of
// Database Status in Progress", "Please Wait..."). StartExport runs the
// export on its worker thread (DBexportThread) while the dialog shows; a
// second request while it shows is refused. A failed export is told with
// its result code, "Database Status Export failed! (HR=0x80004005)". The
// dialog stands at the lower left corner of the window it belongs to.

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>

#include "manualupdate/db_export_thread.h"

namespace manualupdate::ui {

class DbStatusExportDialog : public QDialog {
public:
    // The export: its result code (negative: failed).
    using Job = DBexportThread::Job;

    explicit DbStatusExportDialog(QWidget* parent = nullptr);
    ~DbStatusExportDialog() override;

    // False (and nothing started) while an export runs.
    bool StartExport(Job job);
    bool Running() const { return isVisible(); }
    // Waits for a running export's thread and takes its result (tests).
    void WaitExported();
    // Asks a running export to stop and waits for it (the program's end);
    // nothing is told of it.
    void StopExport();

    // "Database Status Export failed! (HR=0x%x)"
    static std::string FailureText(int32_t result);
    // Exports that ended in an exception (told as a failure with E_FAIL).
    uint64_t Exceptions() const { return thread_.Exceptions(); }
    // A failure to tell; empty: a message box.
    // Test seam: the program leaves it empty.
    std::function<void(const std::string& text)> failed;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override {}  // only the export's end closes it

private:
    void Finished(int32_t result);

    DBexportThread thread_;
    bool stopping_ = false;
    uint64_t runs_ = 0;  // the end of an earlier export leaves a newer one's dialog alone
};

}  // namespace manualupdate::ui
