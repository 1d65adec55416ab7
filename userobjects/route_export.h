#pragma once

// Saving the edited route in the route file formats: LST, CSV, plain text
// (the viewer's lines), PDF and RTZ/RTZP. The writer is chosen by the
// ending of the path; every failure is reported as one, never as "Saved".

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "shell/route_types.h"

namespace userobjects {

class TDbObj;

enum class RouteFileKind { kNone = 0, kLst = 1, kCsv = 2, kTxt = 3, kPdf = 4, kRtz = 5, kRtzp = 6 };

// The kind of a path by its ending, without regard to case.
RouteFileKind KindOfPath(const std::filesystem::path& path);

// A file name made from stored text (a route name, a routing reference):
// no folder part, no "..", nothing a file system refuses; empty when
// nothing is left.
std::string SafeFileName(std::string text);

// The message box a save ends with.
struct SaveOutcome {
    bool ok = false;
    bool shown = true;  // false: nothing to tell (a one-waypoint RTZ)
    std::string caption, text;
};

class RouteExporter {
public:
    explicit RouteExporter(TDbObj& store) : store_(store) {}

    // 1 LST, 2 CSV, 3 TXT, 4 PDF, 5 RTZ, 6 RTZP; each successful save sets it.
    RouteFileKind rememberedType = RouteFileKind::kLst;
    // The start of the saved-as message (language text "AuxText" 40).
    std::string savedText = "The route has been saved as";
    // A PDF laid out by the route report generator: true when the report
    // was asked for (the report viewer tells when it is written), false
    // with the reason. Without it the route's own PDF table is written.
    std::function<bool(const std::filesystem::path&, std::string* error)> reportPdf;

    // The file name the save dialog offers: the route name ("id: n" for an
    // unnamed route) made safe, with the remembered extension. The route
    // list window replaces a ":" in the third place by "#"; the viewer
    // offers "*" for a name with a ":".
    std::string DefaultFileName(const shell::R_typ& route, bool viewer) const;

    // The question when the typed extension differs from the chosen filter:
    // empty when they agree, else the question text; *proposed gets the
    // typed name with the filter's extension.
    std::string ExtensionQuestion(const std::string& typed, RouteFileKind filter, std::string* proposed) const;

    // Saves the route to exactly the path given. viewerLines, when given,
    // are written for a ".txt" (or any other) path.
    SaveOutcome Save(shell::R_typ& route, const std::filesystem::path& path,
                     const std::vector<std::string>* viewerLines = nullptr);

private:
    TDbObj& store_;
};

// Lines written as a text file with CR LF ends, in place of the file only
// once whole. False when it cannot be written.
bool SaveTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

// The route as a PDF route report. False with the error text.
bool WriteRoutePdf(TDbObj& store, shell::R_typ& route, const std::filesystem::path& path, std::string* error);

}  // namespace userobjects
