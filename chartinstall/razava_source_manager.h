#pragma once

// The chart loader's questions to the chart SDK about a source folder: a
// NavStick medium (a SENC database under INFO/SENC or ENC cells under
// ENC_ROOT), a SENC database folder or an ENC source, their names, README,
// operating-area picture and compile dates beside those of the installed
// database of the same name; the product a source yields; and removal of an
// installed SENC database. Main thread; every question goes to the SDK
// afresh.

#include <memory>
#include <string>

#include "chartinstall/senc_builder_manager.h"

namespace chartinstall {

// Dates: days since 30 December 1899 with the time as the fraction, 0 none.
struct NavStickInfo {
    std::string name, sourceFolder, opAreaPicture, readme;
    bool isSenc = false, installed = false;
    double sourceDate = 0, installedDate = 0;
};

struct SencDatabaseInfo {
    std::string name, readme;
    bool installed = false;
    double date = 0, installedDate = 0;
};

class RazavaS63Manager {
public:
    // Creates the program's SENC builder manager with the S-63 certificate folder.
    explicit RazavaS63Manager(const std::string& certificateFolder = {});

    bool Available() const { return builder_->IsAvailable(); }
    // The one builder manager, shared with the SENC worker.
    std::shared_ptr<const SENCBuilderManager> Builder() const { return builder_; }
    // True for a NavStick with a SENC database or with ENC charts. The
    // installed flag and both dates are cleared first; the picture path is
    // given whenever the medium is identified.
    bool GetNavStickInfo(const std::string& folder, NavStickInfo* out) const;
    // True when the folder is a SENC database with a name.
    bool GetSencDatabaseInfo(const std::string& folder, SencDatabaseInfo* out) const;
    // True with the product name when the SDK names one for the folder;
    // the output is left as it was otherwise.
    bool GetSourceProduct(const std::string& folder, std::string* product) const;
    bool IsInstalled(const std::string& name) const;
    // Deletes the installed database of that name (below the geodatabase
    // root only), then the SDK lets go of the sources it kept for it; true
    // when both succeeded.
    bool RemoveInstalled(const std::string& name) const;
    bool RemoveInstalledByFolder(const std::string& folder) const;

private:
    std::shared_ptr<const SENCBuilderManager> builder_;
};

}  // namespace chartinstall
