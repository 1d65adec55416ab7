#pragma once
// Small helpers the chart manager, the chart views and the chart tools share:
// chart-product name tests, dataset header readers, texts of GUIDs and
// positions, registry reads and the kernel database behind a wrapper.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/chartkernel/geo_database.h"
#include "platform/chartkernel/kernel_object.h"
#include "platform/geodesy/geodesy.h"

namespace chart::manager {

// Exact, case-sensitive name tests.
bool IsMainProductBase(const std::string& name);   // Professional+, World, JeppesenPRIMAR, ENC+, CAES
bool IsChartProductBase(const std::string& name);  // the main products without World
bool IsAioBase(const std::string& name);           // (S63-GB), CAES

// Producer codes of data that is not ENC; 0xFFFF and -1 mean no producer.
bool IsNonEncProducer(int32_t producer);

// Values of a dataset header block (byte offsets 16 scale, 20 level, 44
// status word, 52 producer, 56 second status word). False when the block is
// too short for the field.
struct DatasetHeaderValues {
    int32_t scale = 0;
    int32_t level = 0;
    int32_t status = 0;
    int32_t producer = 0;
    int32_t secondStatus = 0;
};
bool ReadDatasetHeader(const std::vector<uint8_t>& block, DatasetHeaderValues* out);
// Little-endian int32 at the offset; false when it does not fit.
bool ReadHeaderInt32(const std::vector<uint8_t>& block, size_t offset, int32_t* out);

chartkernel::HRESULT GetDatasetHeaderValues(chartkernel::IGeoDatabase* database, const chartkernel::GUID& dataset,
                                            int32_t* scale, int32_t* level, int32_t* status);
chartkernel::HRESULT GetDatasetHeaderValues4(chartkernel::IGeoDatabase* database, const chartkernel::GUID& dataset,
                                             int32_t* scale, int32_t* level, int32_t* status, int32_t* producer);
bool IsDatasetHeaderUsable(chartkernel::IGeoDatabase* database, const chartkernel::GUID& dataset);
// The first dataset whose header reads and whose second status word is 0
// decides: usable and from an ENC producer.
bool DatabaseHasEncDataset(chartkernel::IGeoDatabase* database);

// The database behind a manual-update wrapper, or the object's own database.
chartkernel::HRESULT GetUnderlyingGeoDatabase(chartkernel::IUnknown* object, chartkernel::IGeoDatabase** out);

std::string GuidToText(const chartkernel::GUID& guid);
// "%03d°%06.3f'%c %03d°%06.3f'%c" (latitude first, degree sign 0xB0);
// empty outside the valid ranges.
std::string FormatChartPosition(double latitude, double longitude);
// At most 8 characters, cut at the first '.'.
std::string DatasetShortName(const std::string& name);

// S-57 classes that count as dangers for the checks.
bool IsDangerObjectClassCode(int32_t classCode);
// The object's class is one of them; false when the class cannot be read.
bool IsDangerObjectClass(chartkernel::IGeoObject* object);

// A database drawn like the extra-scale databases: true without the property
// interface, else whether property 3 is non-zero.
bool IsExtraScaleDatabase(chartkernel::IUnknown* object);
// 16 when the first dataset of the rectangle whose header reads is usable
// (status word 0), else 0.
int32_t DatabaseHasDataInRect(chartkernel::IUnknown* object, const GeoRect& rect);
// Header values of the dataset that holds the object.
chartkernel::HRESULT GetObjectDatasetHeader(chartkernel::IGeoObject* object, int32_t* scale, int32_t* level,
                                            int32_t* status);
chartkernel::HRESULT GetObjectDatasetScales(chartkernel::IGeoObject* object, int32_t* scale, int32_t* level);

// Registry store reads under HKEY_LOCAL_MACHINE (the store file of the
// program folder unless one is given).
std::string RegReadLocalMachineString(const std::string& key, const std::string& name,
                                      const std::filesystem::path& store = {});
void RegReadLocalMachineKeyNames(const std::string& key, std::vector<std::string>* names,
                                 const std::filesystem::path& store = {});

}  // namespace chart::manager
