#pragma once

// The mariner's objects in and out of the store: zip backups of raw store
// records ("rorivi.dat" in a zip, with a CRC per route), archive-and-delete,
// LST object files, the export of marked routes to the peer station, and the
// objects received line by line on a serial input.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "shell/route_types.h"
#include "userobjects/records.h"

namespace userobjects {

class TDbObj;

enum class CopyAnswer { kYes, kYesToAll, kNo, kNoToAll };

struct CopyOptions {
    bool archive = false;       // export the selection into "\data\deleted.zip" and delete it from the store
    bool exportMode = false;    // export (else import)
    bool bySelection = false;   // the chart's user-object selection instead of the copy date
    bool markedRoutes = false;  // routes marked 27 (or the active route, marked then)
    bool askOverwrite = false;
    bool areaOnly = false;
    bool tracks = false, routes = false, symbols = false, lines = false;
    bool singleRoute = false;  // import one route or track from an LST file
};

// The program-wide state a copy reads and writes. Times are seconds since
// 1970; positions store units.
struct CopyContext {
    std::filesystem::path file;  // the object file (zip or LST)
    int64_t copyFrom = 0;        // local start of the copy date
    // The chart's selection.
    int64_t trackFrom = 0, trackTo = 0, trackSince = INT64_MAX;
    int64_t symbolFrom = 0, symbolTo = 0, symbolSince = INT64_MAX;
    uint32_t colourMask = 0x3F;
    bool objSelFixed = true;  // off: every symbol and line is selected
    int32_t south = 0, north = 0, west = 0, east = 0;
    shell::R_typ* activeRoute = nullptr;
    int32_t primaryRouteId = 0, secondaryRouteId = 0;
    bool oldFormat = false;              // the hidden "Old format" box; cleared after every copy
    bool peerTransferReceiving = false;  // a peer station's upload is being taken in
    bool fromOtherStation = false;       // the archive did not come from the configured peer
    bool unit3 = false;
    bool routeSync = false;  // routes are synchronised with a peer station
    std::function<void(int seconds)> armSyncCountdown;
    // Sends a text on the peer socket; false or empty when not connected.
    std::function<bool(const std::string&)> sendToPeer;
    bool weatherRoutingImporting = false;
    std::function<void(int32_t id, const std::string& name)> setImportedRoute;
    // The replace question of an older object; no hook answers No.
    std::function<CopyAnswer(const ObjectRecord& stored, const ObjectRecord& incoming)> askCopy;
    // Show the summary and import messages (off for the program's own calls).
    bool showMessages = true;
};

struct CopyResult {
    int routes = 0, tracks = 0, symbols = 0, lines = 0, errors = 0;
    // 1 un-zip, 2 bad record, 3 and 5 text too long, 4 bad linked record,
    // 6 CRC, 7 and 8 the primary or secondary route was replaced.
    int pendingError = 0;
    bool noData = false;          // the zip gave no readable data file
    bool written = false;         // an export reached its destination
    int32_t currentObjectId = 0;  // the object stored last
    int32_t importedRouteId = 0;  // the first route stored
    std::string importedRouteName;
    int flag = 0;  // the call's answer
};

// The backup, archive, LST import and peer export. Early refusals answer
// flag 0.
CopyResult CopyUserObjects(TDbObj& store, const CopyOptions& options, CopyContext& context);

// The text a pending error code shows, with its caption; empty for 0.
struct PendingErrorText {
    std::string caption, text;
    bool warning = false;
};
PendingErrorText PendingErrorMessage(TDbObj& store, int code);

// Exports the routes marked 27 (or, with activeOnly, the active route) to
// "\Temp\TransferData.zip" for the peer station. Nothing when the peer
// address is shorter than 10 characters. The written file, empty when none.
std::filesystem::path SendTransferData(TDbObj& store, CopyContext& context, const std::string& peerAddress,
                                       bool activeOnly);

// One received "$PODNS" / "$PODNP" sentence (commas or blanks between
// fields). Deletions (kind 100) act only when fromObjectInput: the sentence
// came from the input the settings name for the object transfer.
class SerialObjectReceiver {
public:
    explicit SerialObjectReceiver(TDbObj& store) : store_(store) {}
    void ParseReceivedObjectSentence(const std::string& sentence, bool fromObjectInput);
    int32_t openLineId() const { return lineId_; }

private:
    TDbObj& store_;
    int32_t lineId_ = 0;
    int lineKind_ = 0;
    int linePoint_ = 0;
};

}  // namespace userobjects
