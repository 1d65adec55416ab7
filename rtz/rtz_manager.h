#pragma once

// The one object through which the program reads, checks, converts and
// writes RTZ route files: plain ".rtz" XML and ".rtzp" packages (a zip with
// one ".rtz" member). Every operation answers with a boolean (or an empty
// text) and leaves the reason of a failure in LastError, whose messages
// begin with the operation's name ("RTZManager::LoadRTZ: ..."); a failure
// caused by an inner operation appends its text after ", Reason: ".
//
// Documents: the manager holds one in RTZData. Every document operation also
// takes a DocumentSlot, the address of a document pointer its caller owns
// (the route transfer window keeps its own); null means RTZData.
//
// Text: documents in memory hold the program's 8-bit code page. Files are
// written as UTF-8, as they declare; files read are converted back when they
// are UTF-8, while older files with raw 8-bit bytes read as they stand.
//
// Main thread only: LastError, RTZData and the one temporary folder
// ("Data/RTZTemp" in the program folder) assume one operation at a time.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "rtz/rtz_xml.h"

namespace shell {
struct R_typ;
}  // namespace shell

namespace rtz {

using DocumentSlot = RTZ::route**;

// The settings' standard leg values, the last fall-back of a route's
// defaults when a document names none.
struct RouteStandards {
    int16_t speed = 0;       // wp_spd_std, 0.1 kn
    int16_t xtd = 0;         // wp_index_std, 0.01 NM
    int16_t turnRadius = 0;  // wp_turn_std, 0.01 NM
};

class RTZManager {
public:
    // Most routes the program's route record takes from a document.
    static constexpr int kMaxRouteWaypoints = 500;

    // programFolder holds "Data" and the temporary folder; empty means the
    // program folder of the process.
    explicit RTZManager(std::filesystem::path programFolder = {});
    ~RTZManager();
    RTZManager(const RTZManager&) = delete;
    RTZManager& operator=(const RTZManager&) = delete;

    // ---- files (loading, saving, packages) ----
    void FreeRTZ(DocumentSlot slot = nullptr);
    // Replaces the slot's document by the one read from the file; true when
    // it was read, parsed and passed ValidateRTZ. A document that fails the
    // validation stays in the slot.
    bool LoadRTZ(const std::string& fileName, DocumentSlot slot = nullptr);
    // Writes the slot's document, as a package when the name ends in ".rtzp"
    // (any case). Sets the document's declaration and namespaces.
    bool SaveRTZ(const std::string& fileName, DocumentSlot slot = nullptr);
    bool CleanTempDir(const std::string& folder);
    // The full path of the ".rtz" file extracted from the package into the
    // temporary folder, or "" on failure.
    std::string UnzipRTZP(const std::string& package);
    bool ZipRTZP(const std::string& package, const std::string& source);

    // ---- validation ----
    bool ValidateRTZ(DocumentSlot slot = nullptr);

    // ---- conversions ----
    // Validates the slot's document and fills the route record from it.
    bool RTZtoRTYP(shell::R_typ* route, DocumentSlot slot = nullptr);
    // Replaces the slot's document by one built from the route record.
    bool RTYPtoRTZ(const shell::R_typ* route, DocumentSlot slot = nullptr);
    // The routeName as stored (not decoded); "" when there is none.
    std::string GetRouteName(DocumentSlot slot = nullptr) const;
    // 1-based position of the first waypoint whose id is exactly the text;
    // -1 (with LastError) when none has it.
    int GetWaypointIdIdx(const std::string& id, DocumentSlot slot = nullptr);

    // Escaping of texts in RTZ attribute values, and back.
    static std::string EncodeText(std::string_view text);
    static std::string DecodeText(std::string_view text);

    // Where the settings' standards come from: asked at every conversion, so
    // a change in the settings reaches the next document. None: all 0.
    void SetRouteStandards(std::function<RouteStandards()> source) { standards_ = std::move(source); }
    const std::filesystem::path& DataFolder() const { return dataFolder_; }
    const std::filesystem::path& TempFolder() const { return tempFolder_; }

    RTZ::route* RTZData = nullptr;
    std::string LastError;

private:
    RTZ::route*& Target(DocumentSlot slot) { return slot ? *slot : RTZData; }
    RTZ::route* Document(DocumentSlot slot) const { return slot ? *slot : RTZData; }
    bool PrepareTempFolder(std::string& error, const char* operation, const char* preparing);
    bool SaveText(const std::string& fileName, const std::string& target, RTZ::route* document);

    std::filesystem::path dataFolder_;
    std::filesystem::path tempFolder_;
    std::function<RouteStandards()> standards_;
};

// Creates or replaces the file with the bytes of the text; a failed write
// leaves the old file as it was.
bool WriteTextFile(const std::filesystem::path& file, std::string_view text);

}  // namespace rtz
