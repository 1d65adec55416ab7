#pragma once

// The catalogue manager that imports exchange sets into a named chart
// database, with its events, the agency-name lookup and their class ids.
//
// An import runs on the caller's thread; its events are raised on that
// thread inside the call, one file after the other: a log event of kind 1
// when a file begins, phase events, a log event of kind 2 (errors) or 8
// (warnings) whose answer (0 continue, 1 skip the file, 2 stop) the sink
// writes back, then the file's result event. The producer faults the base
// cell's checks find are warnings raised before the cell is stored, so that
// an answer that skips the file keeps it out. Abort may be called from any
// thread; the running import stops before its next step and answers
// 0x800704C7 (cancelled).

#include <cstdint>
#include <string>

#include "platform/chartkernel/kernel_object.h"
#include "platform/chartkernel/variant.h"

namespace chartkernel {

constexpr GUID CLSID_CatalogManager{0x0A1F74F0, 0x24C4, 0x11D3, {0x91, 0x01, 0x00, 0x10, 0x5A, 0x1F, 0xEC, 0x4B}};
constexpr GUID CLSID_AgencyNames{0x765154F6, 0x3E5E, 0x45A7, {0x98, 0x8D, 0x8A, 0xA8, 0x84, 0xBD, 0x4E, 0xE7}};
// The list of producing agencies for IAgencyNames::GetValueText.
constexpr GUID kAgencyList{0x00000000, 0x0000, 0x0000, {0x48, 0x4F, 0x53, 0x4F, 0x55, 0x52, 0x43, 0x45}};

constexpr HRESULT kImportCancelled = static_cast<HRESULT>(0x800704C7);
// An answer of 2 (stop) ended the import after the file it was given for.
constexpr HRESULT kImportStopped = static_cast<HRESULT>(0x800703E3);

// Result flags of a file: bit 31 errors, 30 warnings, 28 not loaded.
namespace importflag {
constexpr int32_t kErrors = static_cast<int32_t>(0x80000000u);
constexpr int32_t kWarnings = 0x40000000;
constexpr int32_t kNotLoaded = 0x10000000;
// With kNotLoaded: the database could not store the cell (its disk refused
// a write: full or failing); the cell itself may be sound.
constexpr int32_t kNotStored = 0x08000000;
}  // namespace importflag

// Log event kinds.
namespace importlog {
constexpr int32_t kFileStart = 1;
constexpr int32_t kErrors = 2;
constexpr int32_t kWarnings = 8;
constexpr int32_t kFinalizeProgress = 32;
}  // namespace importlog

// Receives the events of an import (stands in for the connection point).
class ICatalogManagerEvents {
public:
    virtual void OnImportPhase(const std::string& phase) = 0;
    virtual void OnImportLog(int32_t kind, const std::string& file, const std::string& text, int32_t* answer) = 0;
    virtual void OnImportResult(const std::string& text, const std::string& file, int32_t number, int32_t flags) = 0;

protected:
    ~ICatalogManagerEvents() = default;
};

class ICatalogManager : public IUnknown {
public:
    static constexpr GUID kIID{0x0A1F74EF, 0x24C4, 0x11D3, {0x91, 0x01, 0x00, 0x10, 0x5A, 0x1F, 0xEC, 0x4B}};
    // 8: the database the next import goes into (created when missing).
    virtual HRESULT SetDatabase(const std::string& name) = 0;
    virtual HRESULT SetImportDate(double oleDate) = 0;           // 10
    virtual HRESULT SetIdentifier(const std::string& text) = 0;  // 12
    // 25: imports the exchange set of a folder (its CATALOG.031 or CATALOG.030,
    // else the cell files in it), raising the events; E_INVALIDARG when a
    // file was not loaded, kImportStopped when an answer stopped it,
    // kImportCancelled after Abort.
    virtual HRESULT ImportFolder(const std::string& folder) = 0;
    virtual HRESULT Abort() = 0;                                          // 26
    virtual HRESULT FinalizeDatabase(const std::string& name) = 0;        // 28
    virtual HRESULT SetOption(int32_t option, const Variant& value) = 0;  // 29
    // The event connection: one sink per cookie.
    virtual HRESULT Advise(ICatalogManagerEvents* sink, uint32_t* cookie) = 0;
    virtual HRESULT Unadvise(uint32_t cookie) = 0;

protected:
    ~ICatalogManager() = default;
};

// The loading interface of the same object.
class ICatalogManager2 : public IUnknown {
public:
    static constexpr GUID kIID{0xF071B8EB, 0xFCDA, 0x4ECE, {0x87, 0xC1, 0xC1, 0x60, 0x59, 0x7C, 0x3F, 0xAD}};
    virtual HRESULT PrepareForLoading() = 0;                      // 3
    virtual HRESULT ImportFolder(const std::string& folder) = 0;  // 4
    // 5: finalizes the database set last; progress as log events of kind 32.
    virtual HRESULT Finalize(int32_t reserved, int32_t full) = 0;

protected:
    ~ICatalogManager2() = default;
};

// Names of producing agencies (GDAL's s57agencies.csv).
class IAgencyNames : public IUnknown {
public:
    static constexpr GUID kIID{0xB9BE21A3, 0xC0A9, 0x497A, {0x9E, 0xFB, 0xB6, 0x0D, 0xE6, 0x4E, 0x88, 0x28}};
    // 13: the text of a value of a list; KERNEL_E_NOTFOUND for an unknown code.
    virtual HRESULT GetValueText(const GUID* list, int32_t kind, uint32_t code, int32_t reserved1, int32_t reserved2,
                                 std::string* text) = 0;

protected:
    ~IAgencyNames() = default;
};

// The factories of the two classes (the kernel's class table).
HRESULT CreateCatalogManager(IUnknown** out);
// The cell files (eight characters, a dot, three digits) the exchange-set
// catalogue in `folder` (CATALOG.031, else CATALOG.030) lists, as listed
// relative to the folder with '/' for '\\', bases before their updates;
// empty without a catalogue.
std::vector<std::string> ListedCellFiles(const std::string& folder);
HRESULT CreateAgencyNames(IUnknown** out);

}  // namespace chartkernel
