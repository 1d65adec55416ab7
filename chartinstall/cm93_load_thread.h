#pragma once

// Installs a kernel (CM93) database from a medium, or updates the installed
// one to a newer edition, in the background: an optional copy of the
// medium, the signature check (asking whether to go on when it cannot be
// made), then the install or update through the set-up manager, each step
// reported on the processing page and in the day's import log.

#include <string>

#include "chartinstall/loader_job.h"

namespace chartinstall {

class SetupManager;

class CM93LoadThread : public LoaderJob {
public:
    enum Mode { kInstall = 0, kUpdate = 1 };
    CM93LoadThread(LoaderServices services, SetupManager* setup, std::string logPath, std::string copyPath, Mode mode);
    ~CM93LoadThread() override;

    // The result of the last step (signature check, install or update).
    int Result() const { return result_; }

protected:
    void Execute() override;

private:
    void Run();
    void AddMessage(const std::string& text, bool keep);
    void WriteLog(const std::string& text, bool stamp);
    void Report(const std::string& text);
    void Note(const std::string& text);
    bool CopyCharts(const std::string& source, const std::string& copyFolder);
    void Begin(const std::string& title);

    SetupManager* setup_;
    std::string logPath_;
    std::string copyPath_;
    Mode mode_;
    int result_ = -1;
};

}  // namespace chartinstall
