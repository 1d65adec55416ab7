#pragma once

// The kernel's service objects around the databases: the installed-database
// enumerator, supplementary products, the manual-update wrapper and its
// companion, the update-list provider, the notify manager with its listener
// interface, and the dataset regions calculator.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/chartkernel/geo_database.h"
#include "platform/chartkernel/manual_updates.h"

namespace chartkernel {

// The chart databases installed in the chart area, by index.
class IInstalledDatabases : public IUnknown {
public:
    static constexpr GUID kIID{0x2FA8291D, 0xBAAB, 0x11D2, {0x8D, 0x67, 0x00, 0x80, 0x48, 0xC2, 0x19, 0xD3}};
    virtual HRESULT Refresh() = 0;                                      // 3: reads the chart area again
    virtual HRESULT GetChartArea(std::string* folder) = 0;              // 4
    virtual HRESULT Find(const std::string& name, int32_t* index) = 0;  // 5
    // 6: creates an empty database folder with its catalogue.
    virtual HRESULT Create(const std::string& name) = 0;
    virtual HRESULT GetCount(int32_t* count) = 0;                     // 7
    virtual HRESULT GetName(int32_t index, std::string* name) = 0;    // 8: -1 the default database
    virtual HRESULT GetPartCount(int32_t index, int32_t* parts) = 0;  // 9: parts (volumes), 1 for a folder
    CHARTKERNEL_RESERVED_SLOT(10)
    virtual HRESULT GetDefaultIndex(int32_t* index) = 0;  // 11: the first by name, -1 when none
    // 12: writes the status of every installed database to the file `path`
    // (format in status_export.h); S_FALSE when a database could not be
    // read, E_ABORT when `stop` (may be null) was set meanwhile.
    virtual HRESULT ExportStatus(const std::u16string& path, const std::atomic<bool>* stop) = 0;
    CHARTKERNEL_RESERVED_SLOT(13)
    CHARTKERNEL_RESERVED_SLOT(14)
    CHARTKERNEL_RESERVED_SLOT(15)
    // 16: removes the database (its folder with everything in it).
    virtual HRESULT Remove(int32_t index) = 0;
    CHARTKERNEL_RESERVED_SLOT(17)
    CHARTKERNEL_RESERVED_SLOT(18)
    CHARTKERNEL_RESERVED_SLOT(19)
    CHARTKERNEL_RESERVED_SLOT(20)
    CHARTKERNEL_RESERVED_SLOT(21)
    CHARTKERNEL_RESERVED_SLOT(22)
    CHARTKERNEL_RESERVED_SLOT(23)
    virtual HRESULT GetFolder(int32_t index, std::string* folder) = 0;  // 24

protected:
    ~IInstalledDatabases() = default;
};

// Supplementary products of a database (extra data switched on and off by code).
class ISupplementaryProducts : public IUnknown {
public:
    static constexpr GUID kIID{0x253F135B, 0x4BA6, 0x11D1, {0xD0, 0xD3, 0xD1, 0xC8, 0x2D, 0xCC, 0xDD, 0xCF}};
    // 3: up to maxCount product codes into codes.
    virtual HRESULT ListCodes(int32_t maxCount, int32_t* codes, int32_t* count) = 0;
    virtual HRESULT GetCount(int32_t* count) = 0;                         // 4
    virtual HRESULT GetTitle(int32_t code, std::string* title) = 0;       // 5
    virtual HRESULT GetDescription(int32_t code, std::string* text) = 0;  // 6
    virtual HRESULT Switch(int32_t code, int32_t on, int32_t flags) = 0;  // 7
    virtual HRESULT GetState(int32_t code, int32_t* stateFlags) = 0;      // 8: bit 0 on

protected:
    ~ISupplementaryProducts() = default;
};

// The manual-update wrapper that stands in front of a database. Asked for
// IGeoDatabase it answers the attached database. It writes the mariner's
// updates of the attached database (manual_updates.h): Update stages one
// operation, AddRelation ties a part's update to its object's, Commit
// writes what is staged in one transaction and makes the cells show it.
// Dataset keys are eight zero bytes followed by the cell name (the first
// eight bytes of the kernel's cell id).
class IManualUpdate : public IUnknown {
public:
    static constexpr GUID kIID{0x1EA02005, 0xE5E0, 0x11D3, {0xB2, 0x5F, 0x00, 0x10, 0x5A, 0x1F, 0xEB, 0xD3}};
    virtual HRESULT GetDatabase(IGeoDatabase** out) = 0;                // 3
    virtual HRESULT Attach(IGeoDatabase* database, int32_t flags) = 0;  // 4
    virtual HRESULT Detach() = 0;                                       // 5
    // 6: stages an operation (ManualUpdateOperation) on the object. Add,
    // modify attributes and modify metrics take the object as it is to be
    // (class, attributes, geometry); delete, hide and show take none. The
    // dataset key names the cell; without one an added object goes to the
    // most detailed cell holding its first point, any other to the cell of
    // its key. updateKey (may be null) receives the update's key; for an
    // add objectKey is ignored and the new object's key is made here.
    virtual HRESULT Update(const GUID* datasetKey, const GUID& objectKey, int32_t operation, const Feature* object,
                           GUID* updateKey) = 0;
    // 7: the staged update of a part belongs to the staged update of its object.
    virtual HRESULT AddRelation(const GUID* datasetKey, const GUID& objectUpdateKey, const GUID& partUpdateKey) = 0;
    // 8: writes the staged updates in one transaction; on failure nothing is
    // written and LastError says why.
    virtual HRESULT Commit(const GUID* datasetKey) = 0;
    // 9: mode 8: the update of that key (with its parts), or every update of
    // the object of that key; mode 0: every update of the dataset.
    virtual HRESULT Reject(int32_t mode, const GUID* datasetKey, const GUID* key) = 0;
    // 10: the staged updates are dropped.
    virtual HRESULT Discard() = 0;
    // 11: the dataset keys of the cells holding updates.
    virtual HRESULT EnumDatasets(std::vector<GUID>* datasetKeys) = 0;
    CHARTKERNEL_RESERVED_SLOT(12)
    // 13: the committed updates of a dataset, oldest first.
    virtual HRESULT EnumUpdates(const GUID& datasetKey, std::vector<ManualUpdateRecord>* updates) = 0;
    // 14: the text of the last failure.
    virtual HRESULT GetLastError(std::string* text) = 0;
    virtual HRESULT GetFlags(int32_t* flags) = 0;  // 15
    virtual HRESULT SetFlags(int32_t flags) = 0;   // 16

protected:
    ~IManualUpdate() = default;
};

// The dataset key of a cell id and back.
GUID DatasetKeyOfCell(const GUID& cellId);
GUID CellOfDatasetKey(const GUID& datasetKey);

// The per-database companion that holds the mariner's manual updates.
class IUpdateCompanion : public IUnknown {
public:
    static constexpr GUID kIID{0xC828876D, 0xC1C2, 0x11D2, {0x8D, 0x7B, 0x00, 0x80, 0x48, 0xC2, 0x19, 0xD3}};
    virtual HRESULT Attach(IGeoDatabase* database) = 0;   // 3
    virtual HRESULT GetDatabase(IGeoDatabase** out) = 0;  // 4

protected:
    ~IUpdateCompanion() = default;
};

// The list of updates applied to a database: 12-byte records, the first 8
// bytes the cell name, then uint16 update number and uint16 edition.
class IUpdateListProvider : public IUnknown {
public:
    static constexpr GUID kIID{0xF038525C, 0x9A64, 0x11D2, {0xBC, 0xC9, 0x00, 0x80, 0x48, 0xC3, 0x6A, 0x02}};
    CHARTKERNEL_RESERVED_SLOT(3)
    CHARTKERNEL_RESERVED_SLOT(4)
    CHARTKERNEL_RESERVED_SLOT(5)
    CHARTKERNEL_RESERVED_SLOT(6)
    CHARTKERNEL_RESERVED_SLOT(7)
    CHARTKERNEL_RESERVED_SLOT(8)
    CHARTKERNEL_RESERVED_SLOT(9)
    CHARTKERNEL_RESERVED_SLOT(10)
    CHARTKERNEL_RESERVED_SLOT(11)
    CHARTKERNEL_RESERVED_SLOT(12)
    CHARTKERNEL_RESERVED_SLOT(13)
    CHARTKERNEL_RESERVED_SLOT(14)
    CHARTKERNEL_RESERVED_SLOT(15)
    CHARTKERNEL_RESERVED_SLOT(16)
    CHARTKERNEL_RESERVED_SLOT(17)
    virtual HRESULT Attach(IGeoDatabase* database) = 0;  // 18
    CHARTKERNEL_RESERVED_SLOT(19)
    virtual HRESULT GetList(Variant* list) = 0;  // 20: VT_ARRAY | VT_UI1

protected:
    ~IUpdateListProvider() = default;
};
constexpr size_t kUpdateListRecordSize = 12;

// A listener of the notify manager.
class INotify : public IUnknown {
public:
    static constexpr GUID kIID{0xB6724E80, 0x98EC, 0x11D2, {0xBD, 0xD3, 0x00, 0x80, 0x48, 0xC4, 0x09, 0x61}};
    virtual HRESULT OnNotify(int32_t code, int32_t argument) = 0;   // 3
    virtual HRESULT OnNotify2(int32_t code, int32_t argument) = 0;  // 4

protected:
    ~INotify() = default;
};

// Notice codes the kernel announces.
constexpr int32_t kNotifyUpdating = 2;  // a database is being changed
constexpr int32_t kNotifyUpdated = 4;   // the change is complete

// Topics: one process-wide table. A database announces
// "CM93V3 UPDATING <name>" before it changes its cells.
// The manager holds a counted reference to every listener until it is
// unsubscribed, so a listener never receives a notice after its release.
class INotifyManager : public IUnknown {
public:
    static constexpr GUID kIID{0x547A9691, 0x9A60, 0x11D2, {0xBD, 0xD5, 0x00, 0x80, 0x48, 0xC4, 0x09, 0x61}};
    virtual HRESULT Subscribe(const Variant& topic, int32_t flags, INotify* listener) = 0;  // 3
    virtual HRESULT Unsubscribe(const Variant& topic, INotify* listener) = 0;               // 4
    // 5: calls every listener of the topic; S_FALSE when none listens.
    virtual HRESULT Announce(const std::string& topic, int32_t code, int32_t argument) = 0;

protected:
    ~INotifyManager() = default;
};
// The process-wide notify manager (the class object hands out the same one).
HRESULT GetNotifyManager(INotifyManager** out);
std::string UpdatingTopic(const std::string& databaseName);

// One dataset's region on the screen: rings in the caller's screen units.
class IDataSetRegion : public IUnknown {
public:
    static constexpr GUID kIID{0xAF0A91E8, 0x2D2C, 0x49AC, {0x96, 0xCE, 0x8A, 0x79, 0x4B, 0x7C, 0xAB, 0x1A}};
    virtual HRESULT GetRings(std::vector<std::vector<PlanePoint>>* rings) = 0;  // 3
    virtual HRESULT GetDataSetId(GUID* id) = 0;                                 // 4

protected:
    ~IDataSetRegion() = default;
};

class IDataSetRegionList : public IUnknown {
public:
    static constexpr GUID kIID{0xFAF1F41E, 0x9E6F, 0x4736, {0x9D, 0xC5, 0xA1, 0x55, 0x49, 0x82, 0x2A, 0x3E}};
    virtual HRESULT Next(IDataSetRegion** out) = 0;  // 3: S_FALSE at the end
    virtual HRESULT GetCount(uint32_t* count) = 0;   // 4

protected:
    ~IDataSetRegionList() = default;
};

// Regions of datasets on the screen: the coverage of each dataset of the
// iterator converted by the converter (a viewport or projection answering
// IGeoPlaneConverter).
class IDataSetRegions : public IUnknown {
public:
    static constexpr GUID kIID{0xF86B87B8, 0x54F3, 0x40E1, {0xAB, 0xF8, 0x49, 0x3F, 0xBA, 0x98, 0x6B, 0x17}};
    virtual HRESULT Calculate(IGeoDataSetIterator* datasets, IUnknown* converter, IDataSetRegionList** out) = 0;  // 3

protected:
    ~IDataSetRegions() = default;
};

}  // namespace chartkernel
