#include "userobjects/route_export.h"

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/win/file_replace.h"
#include "userobjects/object_store.h"
#include "userobjects/route_files.h"
#include "userobjects/rtz_hand_off.h"

namespace userobjects {

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const char* Extension(RouteFileKind kind) {
    switch (kind) {
        case RouteFileKind::kLst: return ".lst";
        case RouteFileKind::kCsv: return ".csv";
        case RouteFileKind::kTxt: return ".txt";
        case RouteFileKind::kPdf: return ".pdf";
        case RouteFileKind::kRtz: return ".rtz";
        case RouteFileKind::kRtzp: return ".rtzp";
        default: return "";
    }
}

const char* FilterText(RouteFileKind kind) {
    switch (kind) {
        case RouteFileKind::kLst: return "Ordan LST file (*.lst)";
        case RouteFileKind::kCsv: return "Excel CSV file (*.csv)";
        case RouteFileKind::kTxt: return "Text file (*.txt)";
        case RouteFileKind::kPdf: return "PDF file (*.pdf)";
        case RouteFileKind::kRtz: return "RTZ file (*.rtz)";
        case RouteFileKind::kRtzp: return "RTZP file (*.rtzp)";
        default: return "???";
    }
}

SaveOutcome Failed(const std::string& text) { return SaveOutcome{false, true, "Save failed", text}; }

void FillDefaults(shell::R_typ& route) {
    if (route.defaultSpeed == 0) route.defaultSpeed = 80;
    if (route.defaultLane == 0) route.defaultLane = 10;
    if (route.defaultTurnRadius == 0) route.defaultTurnRadius = 10;
}

// The route report drawn into a PDF file.
bool DrawRoutePdf(const shell::R_typ& route, const std::string& table, const std::filesystem::path& file) {
    QPdfWriter pdf(QString::fromStdString(file.string()));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(150);
    pdf.setTitle(QString::fromLatin1(route.name, static_cast<int>(strnlen(route.name, sizeof route.name))));
    QPainter p;
    if (!p.begin(&pdf)) return false;
    QFont title("Sans", 14, QFont::Bold);
    QFont body("Courier New", 7);
    p.setFont(title);
    const int lineHeight = 22;
    int y = 40;
    p.drawText(40, y, QString("Route: ") + QString::fromLatin1(route.name, static_cast<int>(strnlen(route.name, 40))));
    y += 2 * lineHeight;
    p.setFont(body);
    std::size_t start = 0;
    const int bottom = pdf.height() - 40;
    while (start < table.size()) {
        std::size_t end = table.find('\n', start);
        if (end == std::string::npos) end = table.size();
        std::string line = table.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (y > bottom) {
            pdf.newPage();
            y = 40;
        }
        p.drawText(40, y, QString::fromLatin1(line.c_str()));
        y += lineHeight;
        start = end + 1;
    }
    return p.end() && std::filesystem::exists(file);
}

}  // namespace

RouteFileKind KindOfPath(const std::filesystem::path& path) {
    const std::string ext = Lower(path.extension().string());
    if (ext == ".lst") return RouteFileKind::kLst;
    if (ext == ".csv") return RouteFileKind::kCsv;
    if (ext == ".txt") return RouteFileKind::kTxt;
    if (ext == ".pdf") return RouteFileKind::kPdf;
    if (ext == ".rtz") return RouteFileKind::kRtz;
    if (ext == ".rtzp") return RouteFileKind::kRtzp;
    return RouteFileKind::kNone;
}

std::string SafeFileName(std::string text) {
    for (char& c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|' ||
            u < 32)
            c = '_';
    }
    // No name of dots alone, no leading dot: the file stays a plain file of its folder.
    while (!text.empty() && (text.front() == '.' || text.front() == ' ')) text.erase(0, 1);
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
    return text;
}

std::string RouteExporter::DefaultFileName(const shell::R_typ& route, bool viewer) const {
    std::string name(route.name, strnlen(route.name, sizeof route.name));
    if (name.empty()) return {};
    if (viewer) {
        if (name.find(':') != std::string::npos) return std::string("*") + Extension(rememberedType);
    } else if (name.size() >= 3 && name[2] == ':') {
        name[2] = '#';
    }
    name = SafeFileName(name);
    if (name.empty()) return {};
    RouteFileKind kind = rememberedType;
    if (!viewer && kind == RouteFileKind::kTxt) kind = RouteFileKind::kCsv;
    return name + Extension(kind);
}

std::string RouteExporter::ExtensionQuestion(const std::string& typed, RouteFileKind filter,
                                             std::string* proposed) const {
    const RouteFileKind kind = KindOfPath(typed);
    std::filesystem::path p(typed);
    p.replace_extension(Extension(filter));
    *proposed = p.string();
    if (kind == filter) return {};
    return "You have specified filename '" + typed + "', but have selected the filetype '" + FilterText(filter) +
           "'.\n\nDo you want the filename changed to '" + *proposed + " instead?";
}

SaveOutcome RouteExporter::Save(shell::R_typ& route, const std::filesystem::path& path,
                                const std::vector<std::string>* viewerLines) {
    const std::string saved = savedText + " " + path.string();
    switch (KindOfPath(path)) {
        case RouteFileKind::kLst:
            if (!WriteRouteLst(store_, route, path))
                return Failed("File save failed\nReason:cannot write " + path.string());
            rememberedType = RouteFileKind::kLst;
            return {true, true, "Saved", saved};
        case RouteFileKind::kCsv:
            if (!WriteRouteCsv(store_, route, path))
                return Failed("File save failed\nReason:cannot write " + path.string());
            rememberedType = RouteFileKind::kCsv;
            return {true, true, "Saved", saved};
        case RouteFileKind::kPdf: {
            std::string error;
            if (reportPdf) {
                if (!reportPdf(path, &error)) return Failed(error);
                rememberedType = RouteFileKind::kPdf;
                return {true, false, {}, {}};
            }
            if (!WriteRoutePdf(store_, route, path, &error)) return Failed(error);
            rememberedType = RouteFileKind::kPdf;
            return {true, true, "Saved", saved};
        }
        case RouteFileKind::kRtz:
        case RouteFileKind::kRtzp: {
            const bool package = KindOfPath(path) == RouteFileKind::kRtzp;
            if (route.count < 2) return {false, false, {}, {}};
            FillDefaults(route);
            RtzHandOff* rtz = store_.rtz;
            if (!rtz) return Failed("File preparation failed\nReason:RTZ route files are not available");
            std::string reason;
            rtz->Free();
            SaveOutcome out;
            if (!rtz->FromRoute(route, &reason)) {
                out = Failed("File preparation failed\nReason:" + reason);
            } else if (!rtz->Save(path.string(), &reason)) {
                out = Failed("File save failed\nReason:" + reason);
            } else {
                rememberedType = package ? RouteFileKind::kRtzp : RouteFileKind::kRtz;
                out = {true, true, "Saved", saved};
            }
            rtz->Free();
            return out;
        }
        default: {
            if (!viewerLines) return Failed("File save failed\nReason:unknown file type " + path.string());
            if (!SaveTextLines(path, *viewerLines))
                return Failed("File save failed\nReason:cannot write " + path.string());
            rememberedType = RouteFileKind::kTxt;
            return {true, true, "Saved", saved};
        }
    }
}

bool SaveTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return win::ReplaceFileContents(path, text);
}

bool WriteRoutePdf(TDbObj& store, shell::R_typ& route, const std::filesystem::path& path, std::string* error) {
    // The waypoint table of the CSV export, laid out as a page report.
    const std::string table = RouteCsvText(store, route);
    // Drawn into a file beside the chosen one, which it replaces only when whole.
    std::filesystem::path part = path;
    part += ".part";
    const bool drawn = DrawRoutePdf(route, table, part);
    std::error_code ec;
    if (drawn) std::filesystem::rename(part, path, ec);
    if (!drawn || ec) {
        std::filesystem::remove(part, ec);
        *error = "The PDF file cannot be written: " + path.string();
        return false;
    }
    return true;
}

}  // namespace userobjects
