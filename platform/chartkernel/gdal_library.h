#pragma once

// GDAL, loaded at its first use rather than at the process start: the
// library and the hundred libraries it pulls in cost every start of the
// program a third of a second or more of loading, and only an import reads
// through GDAL. The chart kernel calls GDAL through gdal::<Name>, a wrapper
// of GDAL's own function of that name; until Available() has answered true
// (a load that failed answers false with the reason), a wrapper does
// nothing and answers 0 or null, which every call site takes as GDAL's own
// failure.

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_vsi.h>
#include <gdal.h>
#include <ogr_api.h>
#include <ogrsf_frmts.h>

#include <string>
#include <type_traits>
#include <utility>

namespace chartkernel::gdal {

// clang-format off
#define PELVO_GDAL_FUNCTIONS(X) \
    X(CPLFindFile) \
    X(CPLGetConfigOption) \
    X(CPLSetConfigOption) \
    X(CPLPushErrorHandlerEx) \
    X(CPLPopErrorHandler) \
    X(CPLGetErrorHandlerUserData) \
    X(VSIMalloc) \
    X(VSIFree) \
    X(VSIFileFromMemBuffer) \
    X(VSIFCloseL) \
    X(VSIUnlink) \
    X(RegisterOGRS57) \
    X(GDALOpenEx) \
    X(GDALClose) \
    X(GDALDatasetGetLayerCount) \
    X(GDALDatasetGetLayer) \
    X(OGR_L_ResetReading) \
    X(OGR_L_GetNextFeature) \
    X(OGR_L_GetName) \
    X(OGR_L_GetLayerDefn) \
    X(OGR_FD_GetFieldIndex) \
    X(OGR_FD_GetFieldCount) \
    X(OGR_FD_GetFieldDefn) \
    X(OGR_Fld_GetNameRef) \
    X(OGR_F_Destroy) \
    X(OGR_F_GetFieldIndex) \
    X(OGR_F_IsFieldSetAndNotNull) \
    X(OGR_F_GetFieldAsInteger) \
    X(OGR_F_GetFieldAsString) \
    X(OGR_F_GetFieldAsStringList) \
    X(OGR_F_GetFieldAsIntegerList) \
    X(OGR_F_GetGeometryRef) \
    X(OGR_G_GetGeometryRef) \
    X(OGR_G_GetGeometryCount) \
    X(OGR_G_GetGeometryType) \
    X(OGR_G_GetPointCount) \
    X(OGR_G_GetPoints) \
    X(OGR_G_GetX) \
    X(OGR_G_GetY) \
    X(OGR_G_GetZ) \
    X(OGR_G_Is3D) \
    X(OGR_GT_Flatten)
// clang-format on

// GDAL's functions, resolved from its library.
struct Functions {
#define PELVO_GDAL_POINTER(name) decltype(&::name) name = nullptr;
    PELVO_GDAL_FUNCTIONS(PELVO_GDAL_POINTER)
#undef PELVO_GDAL_POINTER
};

// GDAL's functions once its library is loaded (the first call loads it,
// once per process); null when it cannot be.
const Functions* Loaded();

// True when GDAL is loaded or loads now; else false, and *why says what failed.
bool Available(std::string* why = nullptr);

// Whether a load was tried already (without trying one).
bool Tried();

#define PELVO_GDAL_WRAPPER(name)                                                          \
    template <class... A>                                                                 \
    auto name(A&&... args)->decltype(::name(std::forward<A>(args)...)) {                  \
        using Result = decltype(::name(std::forward<A>(args)...));                        \
        const Functions* f = Loaded();                                                    \
        if constexpr (std::is_void_v<Result>) {                                           \
            if (f) f->name(std::forward<A>(args)...);                                     \
        } else {                                                                          \
            return f ? static_cast<Result>(f->name(std::forward<A>(args)...)) : Result{}; \
        }                                                                                 \
    }
PELVO_GDAL_FUNCTIONS(PELVO_GDAL_WRAPPER)
#undef PELVO_GDAL_WRAPPER

}  // namespace chartkernel::gdal
