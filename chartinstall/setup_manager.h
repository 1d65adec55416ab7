#pragma once

// The CM93 set-up manager: the installed kernel databases, the examination
// of a source folder against them, and the signature check, install,
// update and removal through the CD-administration object, whose progress
// goes to the chart loader's progress record.
//
// One instance, made by the chart loader at start-up. It is used by one job
// at a time (the loader's page, the CM93 loading thread, the update
// monitor), but every entry point takes the manager's own lock, so a
// window reading its status never meets a half-written examination.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "chartinstall/kernel_media.h"
#include "chartinstall/progress_data.h"

namespace chartinstall {

struct TSetupDatabase {
    std::string name;
    int32_t edition = 0;
    bool current = false;
};

class SetupManager {
public:
    // Without an object an examination finds nothing and the operations
    // return 1.
    explicit SetupManager(std::unique_ptr<ICDAdmin> admin);
    ~SetupManager();

    // Connects the progress events of the object to `progress`.
    void AdviseEvents(S63_ProgressData* progress);
    void RefreshDatabases();

    void SetSourcePath(const std::string& folder);  // a trailing separator is added
    std::string SourcePath() const;
    // -1 nothing on the source, 1 not installed, 2 this edition installed,
    // 3 newer than the installed one, 4 older.
    int ExamineSource();
    // The source path becomes `folder` and it is examined; when it holds no
    // database, its first five sub-folders in name order are tried in turn.
    // Links and anything outside the folder are never examined.
    int ExamineSourceFolder(const std::string& folder);
    int CheckSignature();  // 0, 1, 3, 7, 9 or 10
    int Install();         // 0 to 7
    int Update();          // 0 to 7
    int Uninstall();       // 0, 1, 4, 6 or 7

    int Status() const;
    std::string FoundName() const;
    int32_t FoundEdition() const;
    int MatchIndex() const;
    std::vector<TSetupDatabase> Databases() const;
    // The folder of the installed database the source matches; empty when none.
    std::string MatchFolder() const;
    void SetOperationText(const std::string& text);
    std::string OperationText() const;

    // A progress event: equal value within the same second is dropped.
    void OnProgress(int32_t value, int secondOfMinute);

    // The text the installer reports for a result code.
    static const char* ResultText(int code);

private:
    void RefreshLocked();
    void Reset();
    int MapInstall(HRESULT hr);

    mutable std::recursive_mutex lock_;
    std::unique_ptr<ICDAdmin> admin_;
    S63_ProgressData* progress_ = nullptr;
    std::string sourcePath_;
    std::string foundName_;
    int32_t foundEdition_ = 0;
    bool found_ = false;
    int status_ = 0;
    int matchIndex_ = -1;
    std::vector<TSetupDatabase> databases_;
    std::string operationText_;
    int32_t lastValue_ = -1;
    int lastSecond_ = -1;
};

}  // namespace chartinstall
