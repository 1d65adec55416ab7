#pragma once

// Result codes of every chart kernel call: 32-bit values with the meaning
// the callers test. Negative means failure; S_FALSE (1) is success with
// "nothing done" or "end reached".

#include <cstdint>

namespace chartkernel {

using HRESULT = int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009u);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);

// Kernel-specific failures (facility ITF), used with a text from LastError().
constexpr HRESULT KERNEL_E_NOTFOUND = static_cast<HRESULT>(0x80040200u);  // no such database, dataset or object
constexpr HRESULT KERNEL_E_BADCELL = static_cast<HRESULT>(0x80040201u);   // S-57 cell unreadable or inconsistent
constexpr HRESULT KERNEL_E_CORRUPT = static_cast<HRESULT>(0x80040202u);   // stored cell or catalogue damaged
constexpr HRESULT KERNEL_E_NOTOPEN = static_cast<HRESULT>(0x80040203u);   // database not opened yet
constexpr HRESULT KERNEL_E_IO = static_cast<HRESULT>(0x80040204u);        // file system failure

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

}  // namespace chartkernel
