#include "manualupdate/kernel_updates.h"

#include <filesystem>

#include "manualupdate/containers/text.h"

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

KernelUpdateResult ApplyCellUpdates(IGeoDatabase* database, const std::string& baseCellPath) {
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
    GUID id;
    HRESULT hr = import->ImportCell(baseCellPath, &id);
    import->GetImportLog(&r.log);
    if (FAILED(hr)) {
        r.message = "The cell could not be updated: " + database->LastError();
        return r;
    }
    r.applied = true;
    r.complete = hr == S_OK;
    r.message = r.complete ? "The cell was updated." : "The cell was updated in part: " + database->LastError();
    return r;
}

}  // namespace manualupdate
