#include "S63Loader/media_listing.h"

#include <stdexcept>

#include "S63Loader/line_fields.h"
#include "S63Loader/s63_manager.h"

namespace s63loader {

namespace {

int NumberOr(const std::string& text, int fallback) {
    int32_t value = 0;
    return ParseInt(text, &value) ? value : fallback;
}

// A CCYYMMDD date with the defaults and limits of the listing; false when
// rejected, an exception for a day the calendar does not have.
bool ReadListingDate(const std::string& text, double* date) {
    const int year = NumberOr(text.substr(0, 4), 9999), month = NumberOr(text.substr(4, 2), 13),
              day = NumberOr(text.substr(6, 2), 32);
    if (year == 9999 || month > 12 || day > 31) return false;
    if (!DateFromDay(year, month, day, date)) throw std::invalid_argument("no such day");
    return true;
}

bool IsMediumCode(const std::string& code) {
    return (code.size() == 2 || code.size() == 3) && (code[0] == 'M' || code[0] == 'U');
}

}  // namespace

void S63_MediaListing::Clear() {
    S63Manager* keep = owner;
    *this = S63_MediaListing();
    owner = keep;
}

bool S63_MediaListing::IsBaseMedium() const { return UpperText(mediaType) == "BASE"; }

S63_BaseEntry S63_MediaListing::GetBaseEntry() const {
    S63_BaseEntry entry;
    entry.producer = dataServer;
    entry.issue = mediumId;
    entry.date = issueDate;
    entry.kind = IsBaseMedium() ? "M" : "U";
    entry.number = mediumNumber;
    return entry;
}

int32_t S63_MediaListing::ReadMediaFile(const std::string& path) {
    if (path.empty()) return -2;
    if (!FileExists(path)) return -35;
    try {
        std::vector<std::string> lines;
        if (!ReadLines(path, &lines) || lines.size() < 2) return -35;
        const std::string& header = lines[0];
        if (TrimText(header).size() < 36) return -35;
        dataServer = TrimText(header.substr(0, 2));
        if (dataServer.size() != 2) return -35;
        mediumId = TrimText(header.substr(2, 10));
        for (char& c : mediumId)
            if (c == '_') c = '-';
        if (!ReadListingDate(header.substr(12, 8), &issueDate)) return -35;
        mediaType = TrimText(header.substr(20, 10));
        const std::string upper = UpperText(mediaType);
        if (upper.find("BASE") == std::string::npos && upper.find("UPDATE") == std::string::npos) return -35;
        if (header[30] != 'M' || header[33] != 'X') return -35;
        mediumNumber = NumberOr(header.substr(31, 2), 999);
        mediumCount = NumberOr(header.substr(34, 2), 999);
        if (mediumNumber >= 999 || mediumCount >= 999) return -35;

        LineFields medium(lines[1]);
        std::string field;
        if (!medium.Next(",", &field) || !IsMediumCode(TrimText(field))) return -35;
        mediumCode = TrimText(field);
        if (medium.Next("'", &field)) {
            if (field.empty() || field == ",") medium.Next("'", &field);
            title = field;
            if (medium.Next(",'", &field)) {
                bool got = true;
                if (field.empty() || field == "'") got = medium.Next("'", &field);
                if (got && (field.empty() || field == ",")) got = medium.Next("'", &field);
                if (got) region = field;
            }
        }

        for (size_t i = 2; i < lines.size(); ++i) {
            S63_MediaListingEntry entry;
            entry.exchangeSet.manager = owner;
            LineFields steps(lines[i]);
            std::string date, skip;
            if (!steps.Next(";", &field) || !IsMediumCode(TrimText(field))) continue;
            entry.mediumCode = TrimText(field);
            if (!steps.Next(";,", &field)) continue;
            entry.setCode = TrimText(field);
            if ((entry.setCode.size() != 2 && entry.setCode.size() != 3) ||
                (entry.setCode[0] != 'B' && entry.setCode[0] != 'U'))
                continue;
            entry.location = entry.mediumCode + ";" + entry.setCode;
            if (!steps.Next(",", &date) || TrimText(date).size() < 8 ||
                !ReadListingDate(TrimText(date).substr(0, 8), &entry.issueDate))
                continue;
            if (!steps.Next("'", &field)) continue;
            if ((TrimText(field).empty() || TrimText(field) == ",") && !steps.Next("'", &field)) continue;
            entry.name = TrimText(field);
            if (!steps.Next(",'", &field)) continue;
            if ((TrimText(field).empty() || TrimText(field) == "'") && !steps.Next("'", &field)) continue;
            if ((TrimText(field).empty() || TrimText(field) == ",") && !steps.Next("'", &field)) continue;
            entry.description = TrimText(field);
            if (!steps.Next(",", &skip) || !steps.Next(",", &skip)) continue;
            entry.selected = true;
            if (IsBaseMedium() || entry.setCode == mediumCode) entries.push_back(std::move(entry));
        }
        return entries.empty() ? -35 : 0;
    } catch (const std::exception&) { return -3; }
}

int32_t S63_MediaListing::ReadMedia(const std::string& folder, bool quick, bool keepSelection) {
    if (!owner) return -1;
    if (folder.empty() || !FolderExists(folder)) return -2;
    std::string rememberedCode;
    std::vector<std::string> rememberedNames;
    const bool remember = keepSelection && !entries.empty();
    if (remember) {
        rememberedCode = mediumCode;
        for (const auto& entry : entries)
            if (entry.selected) rememberedNames.push_back(entry.name);
    }
    auto wasChosen = [&](const std::string& name) {
        return std::find(rememberedNames.begin(), rememberedNames.end(), name) != rememberedNames.end();
    };
    Clear();
    rootFolder = WithoutTrailingSlash(folder);
    mediaFilePath = rootFolder + "/MEDIA.TXT";
    if (!FileExists(mediaFilePath)) return -35;
    if (const int32_t r = ReadMediaFile(mediaFilePath); r < 0) return r;
    if (entries.empty()) return -35;

    int32_t last = -35;
    int read = 0;
    for (auto& entry : entries) {
        const bool ours = entry.mediumCode == mediumCode || (!IsBaseMedium() && entry.setCode == mediumCode);
        if (!ours) continue;
        const bool identifyOnly = remember && mediumCode == rememberedCode ? !wasChosen(entry.name) : quick;
        entry.exchangeSet.manager = owner;
        last = entry.exchangeSet.ReadMedium(rootFolder + "/" + entry.setCode, false, false, identifyOnly);
        if (last >= 0 && entry.exchangeSet.serialRead && entry.exchangeSet.accepted) {
            ++read;
            if (!IsBaseMedium()) statusBases.ReadStatusList(rootFolder + "/INFO/STATUS.LST");
        } else {
            entry.exchangeSet.accepted = false;
            entry.selected = false;
        }
    }
    if (read == 0) return last;
    if (remember && mediumCode == rememberedCode)
        for (auto& entry : entries) entry.selected = wasChosen(entry.name);
    isRead = true;
    return 0;
}

}  // namespace s63loader
