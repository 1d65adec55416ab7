#pragma once

// The user-object store: past tracks, routes, lines and areas, symbols,
// zones, fields, position lines, route-linked records and the static data of
// AIS vessels, in four keyed record files (see store_files.h), with the
// record buffers and the track state that the rest of the program shares.
//
// Main thread only. A buffer's content is valid until the next store call.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <random>
#include <string>
#include <vector>

#include "platform/isam/isam_engine.h"
#include "shell/route_types.h"
#include "userobjects/checked_route.h"
#include "userobjects/records.h"
#include "userobjects/store_files.h"
#include "userobjects/waypoint_standards.h"
#include "shell/common/hook_slots.h"

namespace shell {
struct Arpa_typ;
}  // namespace shell

namespace userobjects {

class RtzHandOff;
class ObjectSave;

enum class BoxKind { kInformation, kWarning, kError, kFatal };
// The flags of a numbered message: error icon (ends the program), warning icon.
inline constexpr int kNumberedError = 16;
inline constexpr int kNumberedWarning = 48;

// What the store asks of the program; every hook may be empty.
#define PELVO_STORE_HOOKS(HOOK)                                                                 \
    /* A message box. A fatal one ends the program after it is closed. */                       \
    HOOK(message, void(BoxKind kind, const std::string& caption, const std::string& text))      \
    /* Message `number` of the language file under `caption` (16 error: the */                  \
    /* program ends; 48 warning); when empty, a box with "Error:" and the number. */            \
    HOOK(numberedMessage, void(const std::string& caption, int number, int flags))              \
    /* A Yes/No question; no hook answers No. */                                                \
    HOOK(askYesNo, bool(const std::string& caption, const std::string& text))                   \
    /* A text of the language file; fallback when missing. */                                   \
    HOOK(languageText, std::string(const char* section, const char* key, const char* fallback)) \
    /* A notice that does not wait for the mariner (a full disk); the */                        \
    /* message box when empty. */                                                               \
    HOOK(notice, void(const std::string& caption, const std::string& text))                     \
    /* The mariner's waypoint standards as they are now, asked at every route */                \
    /* load; when empty (or a standard is 0) the loader's own defaults hold. */                 \
    HOOK(waypointStandards, WaypointStandards())                                                \
    /* The route check in force, asked at every route load; when empty every */                 \
    /* route loads as needing its check. */                                                      \
    HOOK(routeCheckInForce, RouteCheckInForce())

struct StoreHooks {
    PELVO_HOOK_MEMBERS(PELVO_STORE_HOOKS)
    // The current time in seconds since 1970; the clock when empty.
    // Test seam: the program leaves it empty.
    std::function<int64_t()> now;
};

struct StoreSettings {
    std::filesystem::path programFolder;
    // Route ids start at the station base while routes are replicated
    // between stations (unit_3, or SetRtReplicateActive.txt at start).
    bool routeReplication = false;
    int32_t unitNumber = 0;
};

// The own-ship values a track point takes.
struct OwnShipSample {
    shell::ChartPoint position;  // both 0: no position
    float sog = 0, cog = 0, depth = 0, waterTemp = 0, windSpeed = 0, windDir = 0;
    bool pointRequested = false;  // the main window's point request
};

// Engine code with the store's meaning.
constexpr int kDuplicateKey = isam::kDuplicateKey;

class TDbObj : public shell::HookOwner {
public:
    TDbObj(StoreSettings settings, StoreHooks hooks);
    ~TDbObj();
    TDbObj(const TDbObj&) = delete;
    TDbObj& operator=(const TDbObj&) = delete;

    // ---- files ----
    // Opens the four files; a missing one is created, a damaged one kept
    // aside and rebuilt from what can be read (the mariner is told). False
    // after a fatal box.
    bool OpenDatabase();
    // Closes every file (program exit).
    void CloseDatabase();
    // Indexes of the objects, points and info files computed again. False
    // after a fatal box.
    bool RebuildDatabase();
    bool IsOpen() const;
    isam::IsamEngine& engine() { return engine_; }
    const StoreSettings& settings() const { return settings_; }
    StoreHooks& hooks() { return hooks_; }
    int64_t Now() const;
    std::string LanguageText(const char* section, const char* key, const char* fallback) const;
    void Message(BoxKind kind, const std::string& caption, const std::string& text) const;
    bool AskYesNo(const std::string& caption, const std::string& text) const;
    WaypointStandards Standards() const;
    // The route check in force; none while the program gave no way to ask.
    std::optional<RouteCheckInForce> RouteCheck() const;

    // A write refused for want of space: the mariner and the log are told
    // once (until a write succeeds again), where the disk is full; the store
    // stays open and nothing is rebuilt. Any other failure of the writer
    // named in caption is shown and the store rebuilt.
    void WriteFailed(const char* caption, int code);
    bool DiskFullReported() const { return diskFullReported_; }

    // ---- ids ----
    int32_t NewObjectId(int type);
    // The first free critical-point number 501..549 of an object, else -1.
    int NextCriticalPointNumber(int32_t id);

    // ---- object records ----
    // Reads by type and id into the buffer; engine code.
    int ReadObject(int type, int32_t id, ObjectRecord* out);
    int ReadObjectById(int32_t id, ObjectRecord* out);
    // Adds; on a duplicate first position moves it one unit (longitude, or
    // latitude with byLatitude) and tries again, at most maxAttempts times.
    int AddObject(ObjectRecord* rec, bool byLatitude = false, int maxAttempts = 10000);
    // Adds once, no moving.
    int AddObjectOnce(const ObjectRecord& rec);
    // Rewrites or deletes the current object record (the last read or added).
    int RewriteObject(const ObjectRecord& rec);
    int DeleteCurrentObject();
    // Calls f for every object of a type in id order until f answers false.
    // The record handed over is a copy; f may use the store.
    void ForEachObject(int type, const std::function<bool(const ObjectRecord&)>& f);
    // The id record of every object (index 3 order) until f answers false.
    void ForEachObjectAnyType(const std::function<bool(const ObjectRecord&)>& f);

    // Deletes an object with its points, texts and (routes) route-linked
    // records; the track being recorded and recent own-ship tracks stay.
    void DeleteObject(int type, int32_t id);
    // Arms the one-shot "tracks kept" warning of the next delete.
    void ArmTrackDeleteWarning() { trackDeleteWarning_ = true; }
    // Counter that a kept track decrements (the archive-and-delete export).
    int deletionCounter = 0;

    // ---- points ----
    // Writes PointBuffer: 0 when an existing point was rewritten, 1 when one
    // was added or adding failed.
    int SavePoint();
    int SavePoint(const PointRecord& point);
    int ReadPoint(int32_t id, int number, PointRecord* out);
    // Points of an object in point order from number `from` until f answers
    // false.
    void ForEachPoint(int32_t id, const std::function<bool(const PointRecord&)>& f, int from = 0);
    // Reads up to max points from number `from` into out; answers how many.
    int ReadPoints(int32_t id, int from, int max, std::vector<PointRecord>* out);
    int DeletePoint(int32_t id, int number);
    void DeletePoints(int32_t id);
    // Every point of an object in point order, kept until a point of it is
    // written; valid until a point is written or deleted, another object's
    // points are read or the store closes.
    const std::vector<PointRecord>& Points(int32_t id);
    // Counts point writes, so that screen positions kept for drawing know
    // when they are stale.
    uint64_t pointWrites() const { return pointWrites_; }

    // ---- info texts ----
    // The text of (id, sequence); empty and found false when there is none.
    std::string ReadInfo(int32_t id, int sequence, bool* found = nullptr);
    bool HasInfo(int32_t id, int sequence);
    // Adds or rewrites; the text is cut to kInfoTextMax bytes. An empty text
    // deletes the record. Engine code.
    int WriteInfo(int32_t id, int sequence, const std::string& text);
    int DeleteInfo(int32_t id, int sequence);
    // {FR} {SW} {TG} {OW} {TO} of (id, 1); false when there is no such text.
    bool ReadObjectInfo(int32_t id, std::string* from, std::string* weatherRouting, std::string* tag,
                        std::string* owner, std::string* to);

    // ---- the met store ----
    // Records of (key, sequence 0): AIS station reports and text messages.
    std::string ReadMetRecord(int32_t key, bool* found = nullptr);
    int WriteMetRecord(int32_t key, const std::string& bytes);

    // ---- queries ----
    // Does the segment p[2]-p[0] (and with sides p[2]-p[1], p[2]-p[3]) cross
    // a stored line or area that counts as a danger? Chart units.
    bool LegCrossesUserLines(const shell::ChartPoint p[4], bool withSides);
    // "\log\line.txt": the points of the line with that id. False when the
    // file cannot be written or there is no such line.
    bool WriteLinePoints(int32_t lineId);

    // ---- tracks ----
    void StartTrack();
    void FinishTrack();
    bool AddTrackPoint();
    void SaveArpaTrack(shell::Arpa_typ& target);
    void ShowTrack(int32_t id);
    bool IsTrackShown(int32_t id) const;
    void HideAllTracks() { ShownTracks.fill(0); }
    // Where the own-ship values come from.
    PELVO_HOOK_SLOT(ownShip, OwnShipSample());
    // The last point taken, for the overlay painter.
    shell::ChartPoint lastTrackPosition;

    // ---- routes ----
    // Stores the route's waypoints (interpolation points left out) and its
    // tags as route `id`, in place of the stored route `id` when `replace`,
    // in one save: when it fails, what the store held stays whole. 0
    // (isam::kOk) or the engine code that failed; a full disk is told.
    int StoreRoute(const shell::R_typ& route, int32_t id, bool replace);

    // ---- RTZ ----
    // Set by the route exchange; null while RTZ is not available.
    RtzHandOff* rtz = nullptr;
    // Reads the RTZ or RTZP file into the route record and stores it as a
    // new route (or in place of the stored route with its id, when the
    // mariner agrees). True when a route was stored; the route then carries
    // its id and is marked for loading.
    bool ImportRtzFile(const std::string& file, shell::R_typ* route);
    // Route synchronisation with the second station (set by the network side):
    // stored and changed routes are marked to be sent, and the countdown to
    // their sending is armed.
    bool routeSync = false;
    PELVO_HOOK_SLOT(armSyncCountdown, void(int seconds));

    // ---- shared buffers ----
    ObjectRecord ObjectBuffer{};
    ObjectRecord PickBuffer{};
    PointRecord PointBuffer{};

    // ---- track state ----
    int32_t CurrentTrackId = 0;
    int32_t PreviousTrackId = 0;
    uint16_t currentPointCount = 0;
    float currentTrackLength = 0;  // NM
    int64_t trackStartTime = 0;
    std::array<int32_t, 100> ShownTracks{};

private:
    friend class ObjectSave;
    // The journal of an object save (see ObjectSave).
    std::filesystem::path SaveJournalPath() const;
    bool BeginObjectSave(const std::vector<int32_t>& ids);
    int EndObjectSave(bool commit);
    // Puts back the object a journal holds; false when it could not (kept for later).
    bool RestoreSaveJournal();
    void RemoveObjectRecords(int32_t id);
    bool saveOpen_ = false;
    int saveJournalError_ = 0;
    bool diskFullReported_ = false;

    bool OpenOne(const isam::FileDef& def, const char* createCaption, const char* openCaption);
    std::string ReadText(int file, int index, int32_t id, int sequence, bool* found);
    int WriteText(int file, int index, int32_t id, int sequence, const std::string& text);
    void Fatal(const char* caption, int code);
    void NumberedMessage(const char* caption, int number, bool fatal) const;
    bool TrackIsKept(const ObjectRecord& rec);

    StoreSettings settings_;
    StoreHooks hooks_;
    isam::IsamEngine engine_;
    std::mt19937 random_;
    bool open_ = false;
    bool trackDeleteWarning_ = false;
    // Per type, an id below which every id of the pool is taken; forgotten
    // when an object is deleted.
    std::map<int, int64_t> idHints_;
    // The points of objects drawn lately, read again only after a write to
    // them. Every point write goes through this class.
    void ForgetPoints(int32_t id);
    std::unordered_map<int32_t, std::vector<PointRecord>> pointCache_;
    std::size_t cachedPoints_ = 0;
    uint64_t pointWrites_ = 0;
};

// The writes of an object (its record, points, texts and route-linked
// records, e.g. a route saved or imported) land together or not at all:
// until every file has committed, what the store held of the object before
// stays in a journal beside the files, and a store opened after a crash in
// between (or a commit that failed) puts it back. The scope commits when
// it ends. Scopes do not nest: an inner one leaves the work to the outer.
class ObjectSave {
public:
    ObjectSave(TDbObj& store, int32_t id) : ObjectSave(store, std::vector<int32_t>{id}) {}
    // Several objects, e.g. a stored one an import replaces and the import.
    ObjectSave(TDbObj& store, std::vector<int32_t> ids);
    ~ObjectSave();
    ObjectSave(const ObjectSave&) = delete;
    ObjectSave& operator=(const ObjectSave&) = delete;
    // Engine code; on failure the object is as it was before the scope.
    int Commit();
    // Drops the scope's writes: the object is as it was before.
    void Undo();

private:
    TDbObj& store_;
    bool open_ = false;
};

// Keys in record order.
std::string TypeIdKey(int16_t type, int32_t id);
std::string IdKey(int32_t id);
std::string PointKey(int32_t id, int16_t number);
std::string TypePositionKey(int16_t type, int32_t lat, int32_t lon);

}  // namespace userobjects
