#include "chartinstall/setup_manager.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "chartinstall/installer_edges.h"

namespace chartinstall {

using chartkernel::E_INVALIDARG;
using chartkernel::S_FALSE;
using chartkernel::S_OK;

SetupManager::SetupManager(std::unique_ptr<ICDAdmin> admin) : admin_(std::move(admin)) { RefreshDatabases(); }

SetupManager::~SetupManager() {
    if (admin_) admin_->onProgress = nullptr;
}

void SetupManager::AdviseEvents(S63_ProgressData* progress) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    progress_ = progress;
    if (!admin_ || admin_->onProgress) return;
    admin_->onProgress = [this](int32_t value) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        OnProgress(value, static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(now).count() % 60));
    };
}

void SetupManager::RefreshDatabases() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    RefreshLocked();
}

void SetupManager::RefreshLocked() {
    if (!admin_) return;
    databases_.clear();
    int32_t count = 0;
    if (admin_->GetCount(&count) < 0) return;
    int32_t current = -1;
    if (admin_->GetCurrent(&current) < 0) current = -1;
    TSetupDatabase entry;
    for (int32_t i = 0; i < count; ++i) {
        std::string name;
        int32_t edition = 0;
        if (admin_->GetName(i, &name) >= 0) entry.name = name;
        if (admin_->GetEdition(i, &edition) >= 0) entry.edition = edition;
        entry.current = i == current;
        databases_.push_back(entry);
    }
}

void SetupManager::SetSourcePath(const std::string& folder) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    sourcePath_ = folder;
    if (sourcePath_.empty() || sourcePath_.back() != '/') sourcePath_ += '/';
}

std::string SetupManager::SourcePath() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return sourcePath_;
}

void SetupManager::Reset() {
    status_ = -1;
    found_ = false;
    matchIndex_ = -1;
    foundName_.clear();
    foundEdition_ = 0;
}

int SetupManager::ExamineSource() {
    std::string name;
    int32_t edition = 0, other = 0;
    const bool examined = admin_ && admin_->Examine(SourcePath(), &name, &edition, &other) >= 0 && !name.empty();
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (!examined) {
        Reset();
        return status_;
    }
    foundName_ = name;
    foundEdition_ = edition;
    found_ = true;
    status_ = 1;
    matchIndex_ = -1;
    for (size_t i = 0; i < databases_.size(); ++i) {
        if (databases_[i].name != name) continue;
        status_ = databases_[i].edition == edition ? 2 : databases_[i].edition > edition ? 4 : 3;
        matchIndex_ = static_cast<int>(i);
        break;
    }
    return status_;
}

int SetupManager::ExamineSourceFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    SetSourcePath(folder);
    if (ExamineSource() != -1) return Status();
    // A medium often holds its database one level down.
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->is_directory(kind) && !it->is_symlink(kind)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    if (names.size() > 5) names.resize(5);
    for (const std::string& name : names) {
        SetSourcePath((fs::path(folder) / name).string());
        if (ExamineSource() != -1) break;
    }
    return Status();
}

int SetupManager::CheckSignature() {
    if (!admin_) return 1;
    return AtInstallerEdge("signature check", 1, [&] {
        int32_t valid = 0;
        const HRESULT hr = admin_->CheckSignature(SourcePath(), &valid);
        if (hr == S_OK) return valid ? 0 : 9;
        if (hr == S_FALSE) return 10;
        switch (static_cast<uint32_t>(hr)) {
            case 0xE0000005u: return 3;
            case 0xE0000008u: return 7;
            case static_cast<uint32_t>(E_INVALIDARG): return 3;
            default: return 9;
        }
    });
}

int SetupManager::MapInstall(HRESULT hr) {
    if (hr == S_OK) {
        RefreshLocked();
        return 0;
    }
    switch (static_cast<uint32_t>(hr)) {
        case 0xE0000001u: return 3;
        case 0xE0000002u: return 4;
        case 0xE0000003u: return 5;
        case 0xE0000006u: return 6;
        case 0xE0000008u: return 7;
        case 0xE0000009u: return 2;
        default: return 1;
    }
}

// The long kernel operations run without the lock, so the window can read
// the status meanwhile; one job at a time drives them.
int SetupManager::Install() {
    if (!admin_) return 1;
    const bool wasEmpty = Databases().empty();
    std::string copied;
    HRESULT hr = admin_->Copy(SourcePath(), 0, &copied);
    if (hr >= 0 && wasEmpty) hr = admin_->SetCurrent(0);
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return MapInstall(hr);
}

int SetupManager::Update() {
    if (MatchIndex() < 0 || static_cast<size_t>(MatchIndex()) >= Databases().size() || !admin_) return 1;
    std::string copied;
    HRESULT hr = admin_->Copy(SourcePath(), 0, &copied);
    if (hr >= 0) hr = admin_->Update(copied, 0);
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return MapInstall(hr);
}

int SetupManager::Uninstall() {
    int match = -1;
    {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        if (!admin_ || matchIndex_ < 0 || static_cast<size_t>(matchIndex_) >= databases_.size()) return 1;
        match = matchIndex_;
    }
    const HRESULT hr = admin_->Remove(match);
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (hr == S_OK) {
        RefreshLocked();
        return 0;
    }
    switch (static_cast<uint32_t>(hr)) {
        case 0xE0000002u: return 4;
        case 0xE0000006u: return 6;
        case 0xE0000008u: return 7;
        default: return 1;
    }
}

int SetupManager::Status() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return status_;
}

std::string SetupManager::FoundName() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return foundName_;
}

int32_t SetupManager::FoundEdition() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return foundEdition_;
}

int SetupManager::MatchIndex() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return matchIndex_;
}

std::vector<TSetupDatabase> SetupManager::Databases() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return databases_;
}

std::string SetupManager::MatchFolder() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    std::string folder;
    if (admin_ && matchIndex_ >= 0 && admin_->GetFolder(matchIndex_, &folder) < 0) folder.clear();
    return folder;
}

void SetupManager::SetOperationText(const std::string& text) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    operationText_ = text;
}

std::string SetupManager::OperationText() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return operationText_;
}

void SetupManager::OnProgress(int32_t value, int secondOfMinute) {
    S63_ProgressData* progress = nullptr;
    std::string text;
    {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        if (value == lastValue_ && secondOfMinute == lastSecond_) return;
        lastValue_ = value;
        lastSecond_ = secondOfMinute;
        progress = progress_;
        text = operationText_;
    }
    if (progress) progress->SetProgress(value, 100, text, "Jeppesen database");
}

const char* SetupManager::ResultText(int code) {
    switch (code) {
        case 0: return "Success";
        case 2: return "Not enough free disk space";
        case 3: return "Invalid directory name (path error)";
        case 4: return "Error in the registry information of the chart database";
        case 5: return "Chart database file on the medium missing or corrupted";
        case 6: return "File system error";
        case 7: return "Unknown Windows error";
        case 9: return "Signature check failed; the database cannot be loaded";
        case 10: return "Signature check cannot be performed";
        default: return "Unknown error";
    }
}

}  // namespace chartinstall
