#pragma once

// Installs through the SDK's SENC builder for the chart loader (the AIO
// road): the job handed to the SENC worker, then polled every 500 ms from
// the window's timer, its progress and builder messages mirrored on the
// processing page and in the import log, the released database reopened
// and the outcome reported at the end. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chartinstall/senc_jobs.h"
#include "shell/common/hook_slots.h"

namespace chartinstall {

// The processing page as the install manager drives it.
#define PELVO_RAZAVA_PAGE(HOOK)                                                 \
    HOOK(prepare, void()) /* emptied, "ABORT", bar 0 of 100, shown */           \
    HOOK(addLine, void(const std::string&)) /* a line of the processing list */ \
    HOOK(setEta, void(const std::string&))                                      \
    HOOK(setBar, void(int))                                                     \
    HOOK(advanceSpinner, void())                                                \
    HOOK(finished, void()) /* spinner hidden, timer off */                      \
    HOOK(setStopCaption, void(const std::string&))                              \
    HOOK(restoreDatabase, void())                                               \
    HOOK(autoStarted, bool())

struct RazavaPage {
    PELVO_HOOK_MEMBERS(PELVO_RAZAVA_PAGE)
};

class RazavaInstallManager : public shell::HookOwner {
public:
    // The SENC worker runs its jobs through `builder`, the program's one
    // SENC builder manager.
    RazavaInstallManager(RazavaPage page, std::shared_ptr<const SENCBuilderManager> builder);
    ~RazavaInstallManager();

    // Operations 0 and 1 build the sources (1: a NavStick), 4 installs a
    // SENC database folder: 0; 0x80000007 no worker; 0x80000010 another operation.
    int32_t StartImport(int operation, const std::vector<std::string>& sources, const std::string& database,
                        const std::vector<std::string>& openingLines, const std::string& logFile);
    void Step();
    void Abort();
    bool Running() const { return listener_ != nullptr; }

    static const char* ResultText(int32_t code);
    // The overall percentage of a progress report.
    static int OverallPercent(const chartsdk::SencProgress& p);

private:
    void WriteLog(const std::string& text, bool stamped);

    RazavaPage page_;
    std::unique_ptr<TProcessSENCThread> worker_;
    std::shared_ptr<SENCBuilderEventsListener> listener_;
    std::string logFile_;
    int ticks_ = 0;
    bool finished_ = false;
    bool abortRequested_ = false;
    std::vector<std::string> errors_;
};

}  // namespace chartinstall
