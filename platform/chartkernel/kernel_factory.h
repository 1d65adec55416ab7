#pragma once

// Creating kernel objects by class id, as the callers do with an in-process
// server: CreateInstance(class, interface, out). Class ids of the kernel's
// classes are listed here; the chart area the databases live in is set once.

#include <string>

#include "platform/chartkernel/kernel_object.h"

namespace chartkernel {

// Chart database ({253F1352-...}): IGeoDatabase, not yet opened.
constexpr GUID CLSID_GeoDatabase{0x253F1352, 0x4BA6, 0x11D1, {0xD0, 0xD3, 0xD1, 0xC8, 0x2D, 0xCC, 0xDD, 0xCF}};
constexpr GUID CLSID_ManualUpdate{0x1EA02006, 0xE5E0, 0x11D3, {0xB2, 0x5F, 0x00, 0x10, 0x5A, 0x1F, 0xEB, 0xD3}};
constexpr GUID CLSID_UpdateCompanion{0xC828876E, 0xC1C2, 0x11D2, {0x8D, 0x7B, 0x00, 0x80, 0x48, 0xC2, 0x19, 0xD3}};
constexpr GUID CLSID_InstalledDatabases{0x2FA8291E, 0xBAAB, 0x11D2, {0x8D, 0x67, 0x00, 0x80, 0x48, 0xC2, 0x19, 0xD3}};
constexpr GUID CLSID_GeoDataSetFilter{0x2F4E0052, 0x9B4D, 0x11D2, {0xBD, 0xD6, 0x00, 0x80, 0x48, 0xC4, 0x09, 0x61}};
constexpr GUID CLSID_UpdateListProvider{0xF038525D, 0x9A64, 0x11D2, {0xBC, 0xC9, 0x00, 0x80, 0x48, 0xC3, 0x6A, 0x02}};
constexpr GUID CLSID_NotifyManager{0x0BC0E7A6, 0x9A40, 0x11D2, {0xBD, 0xD5, 0x00, 0x80, 0x48, 0xC4, 0x09, 0x61}};
constexpr GUID CLSID_DataSetRegions{0xBD13D32C, 0x6EED, 0x4F9D, {0xAA, 0xED, 0xE6, 0x0B, 0x1C, 0x43, 0x2F, 0x74}};
constexpr GUID CLSID_SafetyNavigation{0x4DFC3F59, 0x8239, 0x11D3, {0x91, 0x01, 0x00, 0x10, 0x5A, 0x1F, 0xEC, 0x4B}};
constexpr GUID CLSID_SafetyContour{0xACFF4482, 0x905F, 0x11D3, {0xB1, 0x3C, 0x00, 0x10, 0x5A, 0x1F, 0xEC, 0x02}};
constexpr GUID CLSID_CMCLTides2{0xC88368C5, 0x1617, 0x4588, {0xB5, 0x5A, 0xA0, 0x72, 0xA7, 0x58, 0x09, 0xBF}};

// Creates an object of the class and asks it for the interface.
// REGDB_E_CLASSNOTREG for a class this layer does not have (the drawing
// classes register themselves with RegisterKernelClass), E_NOINTERFACE when
// the object lacks the interface, E_POINTER for a null out.
HRESULT CreateInstance(const GUID& clsid, const GUID& iid, void** out);

template <class T>
HRESULT CreateInstance(const GUID& clsid, ComPtr<T>* out) {
    if (!out) return E_POINTER;
    return CreateInstance(clsid, T::kIID, reinterpret_cast<void**>(out->Put()));
}

// Another layer's class (presentation, projection, viewport ...): the
// factory makes an object and answers its IUnknown with one reference.
using KernelClassFactory = HRESULT (*)(IUnknown** out);
void RegisterKernelClass(const GUID& clsid, KernelClassFactory factory);
// The factory that makes the class now; null for a class not registered
// (a stand-in can be put back as it was).
KernelClassFactory RegisteredKernelClass(const GUID& clsid);

// The folder of the chart area: one sub-folder per chart database. Until it
// is set it is <program folder>/Charts.
void SetChartArea(const std::string& folder);
std::string ChartArea();

}  // namespace chartkernel
