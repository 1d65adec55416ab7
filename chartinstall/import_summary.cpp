#include "chartinstall/import_summary.h"

#include <cctype>
#include <cstdio>

#include "platform/win/ole_date.h"

namespace chartinstall {

namespace {

using FileMap = std::map<std::string, std::vector<std::string>>;

const char* const kDashes = "-------------------------------------------------------------------------";

// Cell name -> extension texts ("001"), in list order.
FileMap MapFiles(const std::vector<std::string>* names) {
    FileMap map;
    if (!names) return map;
    for (const std::string& name : *names) {
        const size_t dot = name.rfind('.');
        const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
        std::string cell = name;
        if (!ext.empty())
            for (size_t at = cell.find(ext); at != std::string::npos; at = cell.find(ext, at)) cell.erase(at, ext.size());
        std::string text;
        for (char c : ext)
            if (c != '.') text += c;
        map[cell].push_back(text);
    }
    return map;
}

std::string FileList(const std::vector<std::string>& extensions) {
    std::string files;
    for (const std::string& e : extensions) {
        if (e.empty()) continue;
        if (!files.empty()) files += ",";
        files += e;
    }
    return files;
}

template <typename... Args>
std::string Format(const char* format, Args... args) {
    char text[2048];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

}  // namespace

std::string ImportErrorReportText(const std::string& kernelText, const std::string& displayName,
                                  const std::string& cellFile) {
    static const char* const kInsignificant[] = {
        "error: [lg0101]  meaningless value of 'watlev' in <underwater/awash rock>",
        "error: [lg0063] (t1553) value of 'scamin' is above compilation scale (object is invisible)",
    };
    const bool norwegian = displayName.compare(0, 2, "NO") == 0;
    std::string report = "Chart: " + (cellFile.empty() ? displayName : cellFile) + "\n";
    int suppressed = 0;
    size_t start = 0;
    while (start < kernelText.size()) {
        size_t end = kernelText.find('\n', start);
        if (end == std::string::npos) end = kernelText.size();
        std::string line = kernelText.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find("Chart:") != std::string::npos || line.find("Loading chart") != std::string::npos) continue;
        if (norwegian) {
            std::string lower = line;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            bool skip = false;
            for (const char* warning : kInsignificant) skip = skip || lower.find(warning) != std::string::npos;
            if (skip) {
                ++suppressed;
                continue;
            }
        }
        report += line + "\n";
    }
    if (suppressed > 0) report += Format("(%d insignificant warnings were supressed)\n", suppressed);
    return report;
}

std::string SummaryDateText(double date) {
    win::SystemTime t;
    if (!win::DecodeDateTime(date, &t)) return "00.00.0000";
    return Format("%02d.%02d.%04d", t.day, t.month, t.year);
}

std::vector<std::string> BuildImportSummary(const SummaryInput& input) {
    static const CellStateMap kNone;
    const CellStateMap& cells = input.cells ? *input.cells : kNone;
    FileMap loaded = MapFiles(input.loaded);
    const FileMap notLoaded = MapFiles(input.notLoaded);
    const FileMap warned = MapFiles(input.warned);
    const auto agency = [&](uint32_t code) { return input.agencyName ? input.agencyName(code) : std::string(); };

    std::map<uint32_t, std::vector<std::string>> groups;
    int count = 0;
    if (!cells.empty() && !loaded.empty()) {
        for (const auto& [name, entry] : cells) {
            const auto it = loaded.find(name);
            if (it == loaded.end()) continue;
            const std::string files = FileList(it->second);
            if (files.empty()) continue;
            const double date = entry.update > 0 ? entry.updateDate : entry.issueDate;
            groups[static_cast<uint32_t>(entry.agencyCode)].push_back(
                Format("Cell: %s  (Edition %d, Update %d, Issue date %s) Cells files loaded: %s", name.c_str(),
                       entry.edition, entry.update, SummaryDateText(date).c_str(), files.c_str()));
            ++count;
            loaded.erase(it);
        }
    }

    std::vector<std::string> lines{kDashes, "SUMMARY", ""};
    if (count == 0 && loaded.empty() && notLoaded.empty()) {
        lines.push_back("No changes to SENC.");
        lines.push_back("");
        return lines;
    }
    for (const auto& [code, group] : groups) {
        lines.push_back("Issuing authority: " + agency(code));
        lines.insert(lines.end(), group.begin(), group.end());
        lines.push_back("");
    }
    if (!loaded.empty() && input.stateRead) {
        lines.push_back("The following cells have been withdrawn and are no longer available for display:");
        std::string line;
        int onLine = 0;
        for (const auto& [name, files] : loaded) {
            line += name + ", ";
            if (++onLine == 8) {
                lines.push_back(line.substr(0, line.size() - 2));
                line.clear();
                onLine = 0;
            }
        }
        if (!line.empty()) lines.push_back(line.substr(0, line.size() - 2));
        lines.push_back("");
    } else if (!loaded.empty()) {
        // Without the database's state nothing is known of these cells but
        // that the kernel took their files.
        lines.push_back("The chart database state could not be read; cell files loaded:");
        for (const auto& [name, files] : loaded)
            lines.push_back(Format("Cell: %s Cell files loaded: %s", name.c_str(), FileList(files).c_str()));
        lines.push_back("");
    }
    if (!warned.empty()) {
        lines.push_back("WARNING! The cell files listed below were loaded with warnings. Review logs for details.");
        for (const auto& [name, extensions] : warned)
            lines.push_back(Format("Cell: %s Cell files loaded with warnings: %s", name.c_str(),
                                   FileList(extensions).c_str()));
        lines.push_back("");
    }
    if (!notLoaded.empty()) {
        lines.push_back("WARNING! The cell files listed below were NOT LOADED. Review logs for details.");
        lines.push_back(kDashes);
        for (const auto& [name, extensions] : notLoaded) {
            const std::string files = FileList(extensions);
            if (files.empty()) continue;
            const auto it = cells.find(name);
            if (it == cells.end()) {
                lines.push_back(
                    Format("Cell: %s (Not present in SENC) Cell files NOT LOADED: %s", name.c_str(), files.c_str()));
            } else {
                const s63loader::S57_VerifyData& e = it->second;
                const double date = e.update > 0 ? e.updateDate : e.issueDate;
                lines.push_back(Format("Cell: %s  (Edition %d, Update %d, Issue date %s) Cells files NOT LOADED: %s",
                                       name.c_str(), e.edition, e.update, SummaryDateText(date).c_str(),
                                       files.c_str()));
            }
        }
        lines.push_back(kDashes);
        lines.push_back("WARNING! The cell files listed above were NOT LOADED. Review logs for details.");
        lines.push_back("");
    }
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

}  // namespace chartinstall
