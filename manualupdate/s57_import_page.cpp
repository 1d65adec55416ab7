#include "manualupdate/s57_import_page.h"

#include <cctype>

namespace manualupdate {

std::string NewS57DatabaseName(const std::string& typed) {
    std::string name = typed;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ' && c != '-' && c != '_') c = ' ';
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    name = name.substr(first, name.find_last_not_of(' ') - first + 1);
    return "(S57 " + name + ")";
}

void S57ImportPage::Open(const std::string& database) {
    folder_.clear();
    catalogueFolder_.clear();
    database_ = database;
    lines_.clear();
}

void S57ImportPage::ChooseFolder(const std::string& folder) {
    folder_ = folder;
    catalogueFolder_.clear();
    if (folder.empty() || !hooks_.findCatalog) return;
    std::string found = folder.back() == '/' ? folder : folder + "/";
    if (hooks_.findCatalog(&found)) catalogueFolder_ = found;
}

bool S57ImportPage::NewDatabase(const std::string& typed) {
    const std::string name = NewS57DatabaseName(typed);
    if (name.empty()) return false;
    database_ = name;
    return true;
}

bool S57ImportPage::Start(std::string* why) {
    if (!StartEnabled() || !hooks_.startImport) return false;
    lines_.clear();
    if (!hooks_.startImport(catalogueFolder_, database_, errorReport_, why)) return false;
    running_ = true;
    return true;
}

}  // namespace manualupdate
