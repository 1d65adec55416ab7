// RTZManager: loading and saving RTZ files, and the temporary folder that
// packages pass through.

#include <cctype>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <system_error>

#include "platform/win/file_replace.h"
#include "platform/win/program_folder.h"
#include "platform/win/text_fold.h"
#include "rtz/rtz_manager.h"
#include "rtz/rtz_text.h"
#include "rtz/rtz_tidy.h"
#include "shell/text/text_file.h"

namespace fs = std::filesystem;

namespace rtz {

namespace {

// Larger files are no route: refused before they are read into memory.
constexpr uintmax_t kMaxFileBytes = 64u << 20;

std::string Folder(const fs::path& p) { return p.string() + "/"; }

// A parse error on one line: the excerpt may carry line breaks.
std::string OneLineError(const xmlbind::xmlBContext& context) {
    std::string reason = context.ErrorMessage();
    ReplaceAll(reason, "\r\n", "");
    ReplaceAll(reason, "\n", "");
    ReplaceAll(reason, "\r", "");
    return reason;
}

// Empty when the file text reads as a document and ends with it, else why
// not: markup Tidy rebuilt can leave part of the document behind its end.
std::string ReadBackError(const std::string& fileText) {
    xmlbind::xmlBStringContext context;
    if (!context.AppendText(DocumentTextFromFile(fileText).c_str())) return "Out of memory";
    std::unique_ptr<RTZ::route> root(RTZ::RTZAcceptor.AcceptRoot_route(&context));
    if (!root) return OneLineError(context);
    for (int at = context.GetPos(), c; (c = context.CharAt(at)) != 0; ++at)
        if (!std::isspace(c)) return "Text after the end of the route";
    return {};
}

// Raw extension content that is not well-formed markup is left out of a
// save: Tidy would rebuild it into markup that swallows the end tags around
// it, and the file would not read back or, read, not save again. The route
// itself is kept whole.
void LeaveOutBrokenExtensions(RTZ::route& doc) {
    const auto check = [](RTZ::ExtensionsType* e) {
        if (e && e->content && !IsWellFormedMarkup(e->content)) e->SetContent(nullptr);
    };
    check(doc.extensions);
    if (doc.routeInfo) check(doc.routeInfo->extensions);
    if (RTZ::WaypointsType* w = doc.waypoints) {
        check(w->extensions);
        if (w->defaultWaypoint) check(w->defaultWaypoint->extensions);
        for (int i = 0; i < w->GetWaypointCount(); ++i)
            if (RTZ::WaypointType* p = w->GetWaypoint(i)) check(p->extensions);
    }
    if (RTZ::SchedulesType* s = doc.schedules) {
        check(s->extensions);
        for (int i = 0; i < s->GetScheduleCount(); ++i) {
            RTZ::ScheduleType* schedule = s->GetSchedule(i);
            if (!schedule) continue;
            check(schedule->extensions);
            if (RTZ::ManualType* m = schedule->manual) {
                check(m->extensions);
                for (int j = 0; j < m->GetScheduleElementCount(); ++j)
                    if (RTZ::ScheduleElementType* e = m->GetScheduleElement(j)) check(e->extensions);
            }
            if (RTZ::CalculatedType* c = schedule->calculated) {
                check(c->extensions);
                for (int j = 0; j < c->GetScheduleElementCount(); ++j)
                    if (RTZ::ScheduleElementType* e = c->GetScheduleElement(j)) check(e->extensions);
            }
        }
    }
}

bool IsPackageName(const std::string& name) { return win::FoldCase(fs::path(name).extension().string()) == ".RTZP"; }

std::string Substitute(std::string format, const std::string& a, const std::string& b = {}) {
    const size_t first = format.find("%s");
    if (first != std::string::npos) {
        format.replace(first, 2, a);
        const size_t second = format.find("%s", first + a.size());
        if (second != std::string::npos) format.replace(second, 2, b);
    }
    return format;
}

}  // namespace

RTZManager::RTZManager(fs::path programFolder) {
    if (programFolder.empty()) programFolder = win::ProgramFolder();
    dataFolder_ = programFolder / "Data";
    tempFolder_ = dataFolder_ / "RTZTemp";
}

RTZManager::~RTZManager() {
    FreeRTZ();
    LastError.clear();
}

void RTZManager::FreeRTZ(DocumentSlot slot) {
    RTZ::route*& target = Target(slot);
    delete target;
    target = nullptr;
}

bool WriteTextFile(const fs::path& file, std::string_view text) { return win::ReplaceFileContents(file, text); }

bool RTZManager::CleanTempDir(const std::string& folder) {
    LastError.clear();
    try {
        std::error_code ec;
        const fs::path dir(folder);
        if (fs::is_directory(fs::symlink_status(dir, ec))) {
            for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
                const fs::file_status st = entry.symlink_status(ec);
                // A read-only entry is made writable first, as its folder
                // must be emptied whatever it holds.
                if ((st.permissions() & fs::perms::owner_write) == fs::perms::none && !fs::is_symlink(st))
                    fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ec);
                if (fs::is_directory(st)) {
                    if (!CleanTempDir(entry.path().string() + "/")) break;
                } else if (!fs::remove(entry.path(), ec) || ec) {
                    LastError =
                        Substitute("RTZManager::CleanTempDir: Failed to delete file '%s'", entry.path().string());
                    break;
                }
            }
            if (ec && LastError.empty())
                LastError = Substitute("RTZManager::CleanTempDir: Failed to delete directory '%s'", folder);
        }
        if (!LastError.empty()) return false;
        if (fs::exists(fs::symlink_status(dir, ec)) && (!fs::remove(dir, ec) || ec)) {
            LastError = Substitute("RTZManager::CleanTempDir: Failed to delete directory '%s'", folder);
            return false;
        }
        return true;
    } catch (const std::exception&) {
        LastError = "RTZManager::CleanTempDir: Exception occurred";
        return false;
    }
}

// Data folder present, temporary folder emptied and present again.
bool RTZManager::PrepareTempFolder(std::string& error, const char* operation, const char* preparing) {
    std::error_code ec;
    const std::string op = operation;
    if (!fs::is_directory(dataFolder_, ec) && !fs::create_directory(dataFolder_, ec)) {
        error = Substitute(op + ": Failed to create directory '%s'", Folder(dataFolder_));
        return false;
    }
    if (fs::exists(fs::symlink_status(tempFolder_, ec)) && !CleanTempDir(Folder(tempFolder_))) {
        error = op + preparing + LastError;
        return false;
    }
    if (!fs::is_directory(tempFolder_, ec) && !fs::create_directory(tempFolder_, ec)) {
        error = Substitute(op + ": Failed to create directory '%s'", Folder(tempFolder_));
        return false;
    }
    return true;
}

bool RTZManager::LoadRTZ(const std::string& fileName, DocumentSlot slot) {
    FreeRTZ(slot);
    RTZ::route*& target = Target(slot);
    try {
        std::string path = fileName;
        bool package = false;
        if (IsPackageName(fileName)) {
            path = UnzipRTZP(fileName);
            if (path.empty()) {
                LastError =
                    Substitute("RTZManager::LoadRTZ: Error unzipping file '%s', Reason: %s", fileName, LastError);
                return false;
            }
            package = true;
        }
        std::error_code ec;
        const uintmax_t size = fs::file_size(path, ec);
        std::string text;
        if (ec || size > kMaxFileBytes || !shell::text::ReadTextFileAnyEncoding(path, text)) {
            LastError = Substitute("RTZManager::LoadRTZ: Error while loading file '%s'", path);
            return false;
        }
        text = DocumentTextFromFile(std::move(text));
        xmlbind::xmlBStringContext context;
        if (!context.AppendText(text.c_str())) {
            LastError = Substitute("RTZManager::LoadRTZ: Error while loading file '%s'", path);
            return false;
        }
        text.clear();
        RTZ::route* root = RTZ::RTZAcceptor.AcceptRoot_route(&context);
        if (!root) {
            LastError = Substitute("RTZManager::LoadRTZ: XML parser failed to accept rtz file '%s', Reason: %s", path,
                                   OneLineError(context));
            return false;
        }
        target = root;
        const bool valid = ValidateRTZ(slot);
        if (valid && package && fs::exists(tempFolder_, ec) && !CleanTempDir(Folder(tempFolder_)))
            LastError = "RTZManager::LoadRTZ: Error clearing temp dir, Reason: " + LastError;
        return valid;
    } catch (const std::exception&) {
        LastError = "RTZManager::LoadRTZ: Exception occurred";
        return false;
    }
}

bool RTZManager::SaveRTZ(const std::string& fileName, DocumentSlot slot) {
    RTZ::route* doc = Document(slot);
    if (!doc) {
        LastError = "RTZManager::SaveRTZ: No RTZ data loaded";
        return false;
    }
    try {
        const bool package = IsPackageName(fileName);
        std::string target = fileName;
        if (package) {
            std::string error;
            if (!PrepareTempFolder(error, "RTZManager::SaveRTZ", ": Error preparing temp dir, Reason: ")) {
                LastError = error;
                return false;
            }
            target = (tempFolder_ / "route.rtz").string();
        }
        doc->SetProlog(xmlbind::xmlBStrDup("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        doc->SetXmlnsXsi(xmlbind::xmlBStrDup("http://www.w3.org/2001/XMLSchema-instance"));
        doc->SetXmlnsXsd(xmlbind::xmlBStrDup("http://www.w3.org/2001/XMLSchema"));
        doc->SetXmlns(xmlbind::xmlBStrDup("http://www.cirm.org/RTZ/1/0"));
        LeaveOutBrokenExtensions(*doc);
        xmlbind::xmlBStringBuffer printed;
        doc->Print(&printed, nullptr, nullptr, 0);

        TidyOutcome tidy = TidyRtzText(
            MarkValueWhitespace(FileTextFromDocument(std::string_view(printed.c_str(), printed.Length()))));
        printed.Free();
        if (!tidy.ok) {
            LastError = tidy.error;
            return false;
        }
        if (tidy.saveResult > 0 && !WriteTextFile(fileName + ".diag", "\nDiagnostics:\n\n" + tidy.diagnostics)) {
            LastError = "RTZManager::SaveRTZ: Failed to create StringList";
            return false;
        }
        std::string text = ValueWhitespaceAsReferences(tidy.output);
        RemoveForbiddenControls(text);
        // Empty elements of these names end as self-closing tags.
        ReplaceAll(text, "></routeInfo>", " />");
        ReplaceAll(text, "></sheduleElement>", " />");
        ReplaceAll(text, "></calculated>", " />");
        ReplaceAll(text, "></schedules>", " />");
        // Tidy rebuilds markup it finds broken (raw extension content may
        // be) into a shape that need not read back: such a file is not written.
        if (const std::string why = ReadBackError(text); !why.empty()) {
            LastError = "RTZManager::SaveRTZ: The tidied document does not read back, Reason: " + why;
            return false;
        }
        if (!WriteTextFile(target, text)) {
            LastError = Substitute("RTZManager::SaveRTZ: Failed to save filename '%s'", target);
            return false;
        }
        if (!package) return true;
        if (!ZipRTZP(fileName, target)) {
            LastError = Substitute("RTZManager::SaveRTZ: Failed to zip filename '%s', Reason: %s", target, LastError);
            return false;
        }
        std::error_code ec;
        if (fs::exists(tempFolder_, ec) && !CleanTempDir(Folder(tempFolder_)))
            LastError = "RTZManager::SaveRTZ: Temp dir not cleared, Reason: " + LastError;
        return true;
    } catch (const std::exception& e) {
        LastError = Substitute("RTZManager::SaveRTZ: exception occurred (%s)", e.what());
        return false;
    }
}

}  // namespace rtz
