#include "manualupdate/kernel_updates.h"

#include <filesystem>

#include "manualupdate/containers/text.h"
#include "platform/chartkernel/s57_cell_reader.h"

namespace manualupdate {

using namespace chartkernel;

namespace {
// Where update orders go when the registry names no address.
constexpr const char* kDefaultOrderAddress = "updates@chart-service.invalid";
}  // namespace

std::string KernelUpdatesCaption(const std::string& email) {
    return containers::FormatText("Z-Ivi CM93/3 update (send email update orders to %s)",
                                  email.empty() ? kDefaultOrderAddress : email.c_str());
}

KernelUpdateResult ApplyCellUpdates(IGeoDatabase* database, const std::string& baseCellPath,
                                    const KernelUpdateEvents& events) {
    KernelUpdateResult r;
    std::error_code ec;
    if (!database) {
        r.message = "No chart database is chosen.";
        return r;
    }
    if (!std::filesystem::is_regular_file(baseCellPath, ec)) {
        r.message = "There is no base cell " + baseCellPath + ".";
        return r;
    }
    ComPtr<IGeoDatabaseImport> import;
    if (FAILED(QueryAs(database, &import)) || !import) {
        r.message = "The chart database takes no updates.";
        return r;
    }
    const std::string cell = std::filesystem::path(baseCellPath).stem().string();
    const auto report = [&](int32_t state, const std::string& message) {
        return events.progress ? events.progress(state, message, cell) : 0;
    };
    // The updates are read first: one the cell does not take is put to the
    // mariner before anything changes in the database.
    report(kUpdatesReading, "Reading the updates of " + cell);
    CellData read;
    UpdateOutcome outcome;
    std::string error;
    if (FAILED(ReadS57Cell(baseCellPath, &read, &error, &outcome))) {
        r.message = "The cell could not be read: " + error;
        return r;
    }
    if (!outcome.refusedFile.empty()) {
        const std::string question = containers::FormatText(
            "%s cannot be applied: %s. Continue with the cell at its %d update(s) before it?",
            std::filesystem::path(outcome.refusedFile).filename().string().c_str(), outcome.why.c_str(),
            outcome.applied);
        const int32_t answer = report(kUpdatesQuestion, question);
        if (answer == 1) {
            r.message = "The cell was skipped; the database is unchanged.";
            return r;
        }
        if (answer != 0) {
            r.message = "The updates were stopped; the database is unchanged.";
            return r;
        }
    }
    // The cell as read is what goes in: read again, it would cost as much once more.
    const std::vector<CellUpdate> updates = read.updates;
    GUID id;
    HRESULT hr = import->ImportReadCell(baseCellPath, std::move(read), outcome, &id);
    import->GetImportLog(&r.log);
    if (FAILED(hr)) {
        r.message = "The cell could not be updated: " + database->LastError();
        return r;
    }
    r.applied = true;
    r.complete = hr == S_OK;
    for (const CellUpdate& update : updates) {
        if (!update.changes) continue;
        const CellData& changes = *update.changes;
        for (size_t i = 0; i < changes.features.size(); ++i) {
            const bool deleted = i < changes.updateFlags.size() && (changes.updateFlags[i] & kObjectDeleted);
            if (!deleted)
                r.changed.push_back({GuidToString(changes.features[i].guid), changes.features[i].acronym, update.number});
        }
    }
    r.message = r.complete ? "The cell was updated." : "The cell was updated in part: " + database->LastError();
    report(kUpdatesDone, r.message);
    if (events.notify) {
        events.notify(0, "");
        events.notify(1, r.complete ? std::string() : database->LastError());
    }
    return r;
}

}  // namespace manualupdate
