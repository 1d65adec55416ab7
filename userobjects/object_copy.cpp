#include "userobjects/object_copy.h"

#include <cstdio>
#include <system_error>

#include "platform/win/file_replace.h"
#include "platform/zip/zip_archive.h"
#include "userobjects/copy_internal.h"
#include "userobjects/object_store.h"
#include "userobjects/text_forms.h"

namespace userobjects {

namespace fs = std::filesystem;

namespace copy {

void CountObject(CopyResult& result, int type) {
    switch (type) {
        case kTrack: ++result.tracks; break;
        case kRoute: ++result.routes; break;
        case kSymbol: ++result.symbols; break;
        default: ++result.lines; break;
    }
}

bool StoreImportedObject(Run& run, ObjectRecord* rec, int pool, bool besideMode) {
    TDbObj& store = run.store;
    ObjectRecord stored;
    const ObjectRecord* replaced = nullptr;
    if (store.engine().Equal(kObjectTypePositionIndex, TypePositionKey(rec->type, rec->lat1, rec->lon1), &stored,
                             sizeof stored) == isam::kOk) {
        if (stored.time == rec->time || besideMode) return false;
        if (rec->time < stored.time) {
            if (run.lastAnswer != CopyAnswer::kYesToAll && run.lastAnswer != CopyAnswer::kNoToAll)
                run.lastAnswer = run.context.askCopy ? run.context.askCopy(stored, *rec) : CopyAnswer::kNo;
            if (run.lastAnswer == CopyAnswer::kNo || run.lastAnswer == CopyAnswer::kNoToAll) return false;
        }
        replaced = &stored;
    }
    if (pool > 0) rec->id = store.NewObjectId(pool);
    if (run.save) run.save->emplace(store, std::vector<int32_t>{rec->id, replaced ? replaced->id : 0});
    if (replaced) store.DeleteObject(replaced->type, replaced->id);
    run.result.currentObjectId = rec->id;
    if (rec->type == kRoute && (pool == 0 || pool == kRoute) && run.context.routeSync) {
        rec->style = 27;
        if (run.context.armSyncCountdown) run.context.armSyncCountdown(30);
    }
    const bool added = store.AddObjectOnce(*rec) == isam::kOk;
    // Not stored: the replaced object comes back.
    if (!added && run.save && *run.save) (*run.save)->Undo();
    return added;
}

bool ReplaceRouteById(Run& run, ObjectRecord* rec) {
    TDbObj& store = run.store;
    if (run.save) run.save->emplace(store, rec->id);
    store.DeleteObject(kRoute, rec->id);
    if (run.context.fromOtherStation || run.context.unit3) {
        rec->style = 27;  // to be passed on to the peer
        if (run.context.armSyncCountdown) run.context.armSyncCountdown(6);
    } else {
        rec->style = 28;  // synchronised; not sent back
    }
    run.result.currentObjectId = rec->id;
    if (store.AddObject(rec) != isam::kOk) {
        if (run.save && *run.save) (*run.save)->Undo();
        return false;
    }
    const int32_t id = rec->id;
    isam::Batch batch(store.engine(), kObjectFile);
    store.ForEachObject(kRouteLinked, [&](const ObjectRecord& linked) {
        ObjectRecord r;
        if (linked.time == id && store.ReadObject(kRouteLinked, linked.id, &r) == isam::kOk)
            store.DeleteCurrentObject();
        return true;
    });
    return true;
}

void AppendInfoLine(TDbObj& store, int32_t id, int sequence, const std::string& line) {
    const std::size_t comma = line.find(',');
    std::string text = comma == std::string::npos ? std::string() : line.substr(comma + 1);
    for (std::size_t at = text.find("{}"); at != std::string::npos; at = text.find("{}", at + 2))
        text.replace(at, 2, "\r\n");
    bool found = false;
    const std::string old = store.ReadInfo(id, sequence, &found);
    store.WriteInfo(id, sequence, found ? old + "\r\n" + text : text);
}

}  // namespace copy

namespace {

void RemoveQuietly(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
}

bool EndsWithNoCase(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(s[s.size() - tail.size() + i])) !=
            std::toupper(static_cast<unsigned char>(tail[i])))
            return false;
    return true;
}

std::string ShortDate(int64_t t) {
    int y = 0, m = 0, d = 0;
    LocalParts(t, &y, &m, &d, nullptr, nullptr);
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d-%d", d, m, y);
    return text;
}

// The selection summary of the summary file: the date window and the colours.
std::string SelectionSummary(const CopyOptions& o, const CopyContext& c, int64_t from, int64_t to, int64_t since,
                             uint32_t colours) {
    std::string out;
    if (o.bySelection) {
        out += ShortDate(from) + "->" + ShortDate(to);
        if (since != INT64_MAX) out += "+" + ShortDate(since);
        static const char* kNames[] = {",red", ",blue", ",green", ",yellow", ",violet", ",black"};
        for (int i = 0; i < 6; ++i)
            if (colours & (1u << i)) out += kNames[i];
    }
    (void)c;
    return out + "\n";
}

void WriteSummary(TDbObj& store, const CopyOptions& o, const CopyContext& c, const fs::path& destination,
                  const CopyResult& r) {
    std::string name = destination.string();
    if (name.size() < 3) return;
    name.replace(name.size() - 3, 3, "txt");
    std::string text = "Kestra backup " + LongDateText(store.Now()) + ": \n--> " + destination.string() + "\n";
    if (o.areaOnly) {
        text += CompactLatLon(c.south, false) + " - " + CompactLatLon(c.north, false) + "\n";
        text += CompactLatLon(c.west, true) + " - " + CompactLatLon(c.east, true) + "\n";
    }
    if (!o.bySelection) text += "\nAll after " + LongDateText(c.copyFrom) + "\n\n";
    if (o.routes) {
        if (o.bySelection && r.routes == 1 && c.activeRoute) {
            text += "1 route " + std::string(c.activeRoute->name, strnlen(c.activeRoute->name, 40)) + "\n";
        } else {
            text += std::to_string(r.routes) + " routes\n";
        }
    }
    if (o.tracks)
        text +=
            std::to_string(r.tracks) + " tracks, " + SelectionSummary(o, c, c.trackFrom, c.trackTo, c.trackSince, 0x3F);
    if (o.symbols)
        text += std::to_string(r.symbols) + " symbols, " +
                SelectionSummary(o, c, c.symbolFrom, c.symbolTo, c.symbolSince, c.colourMask);
    if (o.lines)
        text += std::to_string(r.lines) + " lines, " +
                SelectionSummary(o, c, c.symbolFrom, c.symbolTo, c.symbolSince, c.colourMask);
    text.push_back('\0');
    win::ReplaceFileContents(name, text);
}

void Export(copy::Run& run) {
    TDbObj& store = run.store;
    const CopyOptions& o = run.options;
    CopyContext& c = run.context;
    const fs::path destination = o.archive ? store.settings().programFolder / "data" / "deleted.zip" : c.file;
    const std::string dest = destination.string();
    if (dest.find(".zip") == std::string::npos && dest.find(".ZIP") == std::string::npos) return;
    if (o.askOverwrite && fs::exists(destination) && !store.AskYesNo(dest, store.LanguageText("AuxText", "3", "!")))
        return;
    const fs::path temp = store.settings().programFolder / "Temp";
    std::error_code ec;
    fs::create_directories(temp, ec);
    fs::create_directories(destination.parent_path(), ec);
    const fs::path data = temp / "rorivi.dat", zip = temp / "rorivi.zip";
    RemoveQuietly(data);
    RemoveQuietly(zip);
    run.result.flag = 1;
    std::vector<int32_t> written;
    if (!copy::ExportBackup(run, data, &written)) return;
    // The objects leave the store only once their archive is safely written.
    if (platform::zip::WriteZip(zip, {{"rorivi.dat", "", data}}) != platform::zip::ZipError::kNone) {
        run.result.pendingError = 1;
        return;
    }
    // The destination is replaced only by a whole archive that has reached
    // the disk: an older backup of that name survives a failed or killed
    // export, and archived objects leave the store only after that.
    std::string archive;
    if (!win::ReadFileBytes(zip, &archive) || !win::ReplaceFileContents(destination, archive)) return;
    run.result.written = true;
    if (o.archive) {
        for (int32_t id : written) {
            ObjectRecord r;
            if (store.ReadObjectById(id, &r) == isam::kOk) store.DeleteObject(r.type, id);
        }
    }
    WriteSummary(store, o, c, destination, run.result);
}

void ImportZip(copy::Run& run) {
    TDbObj& store = run.store;
    const fs::path temp = store.settings().programFolder / "Temp";
    std::error_code ec;
    fs::create_directories(temp, ec);
    const fs::path zip = temp / "rorivi.zip", data = temp / "rorivi.dat";
    RemoveQuietly(data);
    fs::copy_file(run.context.file, zip, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        run.result.noData = true;
        return;
    }
    fs::permissions(zip, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    std::string bytes;
    const auto e = platform::zip::ReadZipMember(zip, "rorivi.dat", &bytes, uint64_t{1} << 31);
    if (e == platform::zip::ZipError::kMemberMissing || e == platform::zip::ZipError::kOpenFailed) {
        run.result.noData = true;
        return;
    }
    if (e != platform::zip::ZipError::kNone) {
        run.result.pendingError = 1;  // a damaged archive, a CRC mismatch among them
        return;
    }
    if (std::FILE* out = std::fopen(data.c_str(), "wb")) {
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        if (std::fclose(out) != 0 || !ok) {
            run.result.pendingError = 1;
            return;
        }
    }
    copy::ImportBackup(run, data);
}

void Messages(copy::Run& run) {
    TDbObj& store = run.store;
    const CopyOptions& o = run.options;
    const CopyContext& c = run.context;
    const CopyResult& r = run.result;
    if (!c.showMessages) return;
    if (r.noData) {
        store.Message(BoxKind::kError, "DIDidazo backup", "No data available !");
        return;
    }
    if (o.archive || o.markedRoutes || c.peerTransferReceiving) return;
    if (!o.singleRoute) {
        char text[160];
        std::snprintf(text, sizeof text, "routes:%d tracks:%d symbols:%d lines:%d error:%d", r.routes, r.tracks,
                      r.symbols, r.lines, r.errors);
        store.Message(BoxKind::kInformation, "Transferred", text);
        return;
    }
    if (c.weatherRoutingImporting) return;
    if (r.routes + r.tracks == 0) {
        store.Message(BoxKind::kInformation, "Import",
                      store.LanguageText("AuxText", "42", "No valid routes were found to import in ") + " '" +
                          c.file.string() + "'");
    } else if (c.file.filename().string().find("RouteSnapshot") == std::string::npos) {
        store.Message(
            BoxKind::kInformation, "Import",
            store.LanguageText("AuxText", "41", "The route has been imported as") + " '" + r.importedRouteName + "'");
    }
}

}  // namespace

CopyResult CopyUserObjects(TDbObj& store, const CopyOptions& options, CopyContext& context) {
    copy::Run run{store, options, context, {}};
    if (!options.tracks && !options.routes && !options.symbols && !options.lines) return run.result;
    const std::string name = context.file.string();
    if (options.archive || options.exportMode) {
        Export(run);
        if (run.result.flag == 0) {
            context.oldFormat = false;
            return run.result;
        }
    } else if (name.find(".lst") != std::string::npos || name.find(".LST") != std::string::npos ||
               EndsWithNoCase(name, ".lst")) {
        copy::ImportLst(run);
    } else {
        ImportZip(run);
    }
    Messages(run);
    context.oldFormat = false;
    run.result.flag = context.weatherRoutingImporting ? (run.result.routes > 0 ? 1 : 0) : 1;
    return run.result;
}

PendingErrorText PendingErrorMessage(TDbObj& store, int code) {
    switch (code) {
        case 1: return {"rorivi.dat", "Error un-zip !"};
        case 2: return {"rorivi.dat", store.LanguageText("AuxText", "5", "!")};
        case 3:
        case 5: return {"rorivi.dat", "Error info-len !"};
        case 4: return {"rorivi.dat Indexlines", store.LanguageText("AuxText", "5", "!")};
        case 6: return {"rorivi.dat", "CRC checksum error !"};
        case 7: return {"Warning Primary Route!", store.LanguageText("AuxText", "29", "!"), true};
        case 8: return {"Warning Secondary Route!", store.LanguageText("AuxText", "29", "!"), true};
        default: return {};
    }
}

fs::path SendTransferData(TDbObj& store, CopyContext& context, const std::string& peerAddress, bool activeOnly) {
    if (peerAddress.size() < 10) return {};
    context.file = store.settings().programFolder / "Temp" / "TransferData.zip";
    CopyOptions o;
    o.exportMode = true;
    o.routes = true;
    o.markedRoutes = true;
    o.bySelection = activeOnly;
    const CopyResult r = CopyUserObjects(store, o, context);
    return r.written ? context.file : fs::path();
}

}  // namespace userobjects
