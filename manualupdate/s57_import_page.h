#pragma once

// The S-57 import page of the chart catalogue: the folder chosen in its
// folder tree, the database the import goes into (the one chosen in the
// catalogue, or a new one named in the new-database dialog), "Start"
// allowed once the folder holds an exchange set's catalogue, and the
// progress lines of the run. The import itself is the program's: the page
// hands it the folder, the database and whether errors are asked about.

#include <string>
#include <vector>

#include "shell/common/hook_slots.h"

namespace manualupdate {

// What the page needs of the program.
#define PELVO_S57_IMPORT_PAGE_HOOKS(HOOK)                                     \
    /* The importer's search for "CATALOG.030"/"CATALOG.031" in the folder */ \
    /* or its ENC_ROOT; the folder becomes the one holding it. */             \
    HOOK(findCatalog, bool(std::string * folder))                             \
    /* Starts the import of the folder into the database (a new name makes */ \
    /* the database); `errorReport` false takes the kernel's proposals. */    \
    /* False with the reason when it cannot start. */                         \
    HOOK(startImport, bool(const std::string& folder, const std::string& database, bool errorReport, std::string* why))

struct S57ImportPageHooks {
    PELVO_HOOK_MEMBERS(PELVO_S57_IMPORT_PAGE_HOOKS)
};

// The database an import into a new database named `typed` goes into:
// "(S57 name)", every character but letters, digits, blanks, '-' and '_'
// made a blank and the name trimmed; empty when nothing is left.
std::string NewS57DatabaseName(const std::string& typed);

class S57ImportPage {
public:
    explicit S57ImportPage(S57ImportPageHooks hooks) : hooks_(std::move(hooks)) {}

    // The page is shown: no folder chosen, the catalogue's database as the
    // target, no progress lines.
    void Open(const std::string& database);
    // The folder chosen in the tree; "Start" follows whether it holds a catalogue.
    void ChooseFolder(const std::string& folder);
    // A name typed in the new-database dialog; false (target unchanged) when
    // it leaves no name.
    bool NewDatabase(const std::string& typed);
    void SetErrorReport(bool on) { errorReport_ = on; }
    // Hands the import to the program; its lines come with AddLine and its
    // end with Finished.
    bool Start(std::string* why);
    void AddLine(const std::string& line) { lines_.push_back(line); }
    void Finished() { running_ = false; }

    const std::string& Folder() const { return folder_; }
    const std::string& Database() const { return database_; }
    bool StartEnabled() const { return !running_ && !catalogueFolder_.empty() && !database_.empty(); }
    bool Running() const { return running_; }
    bool ErrorReport() const { return errorReport_; }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    S57ImportPageHooks hooks_;
    std::string folder_;
    std::string catalogueFolder_;  // where the catalogue was found; empty: none
    std::string database_;
    bool errorReport_ = true;
    bool running_ = false;
    std::vector<std::string> lines_;
};

}  // namespace manualupdate
