#pragma once

// Result codes of the weather-service control, in the COM manner: negative
// is a failure, 0 success, 1 "nothing new". The two Windows error numbers
// the weather download returns as they are (not negative) stand here too.

#include <cstdint>

namespace weatherservice {

using HRESULT = int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
inline constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFF);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005);
// The Windows error numbers wrapped as HRESULTs (0x8007xxxx).
inline constexpr HRESULT E_FILE_NOT_FOUND = static_cast<HRESULT>(0x80070002);
inline constexpr HRESULT E_ACCESS_DENIED = static_cast<HRESULT>(0x80070005);
// Internet transfer failures.
inline constexpr HRESULT E_TRANSFER_TIMEOUT = static_cast<HRESULT>(0x80072EE2);
inline constexpr HRESULT E_HOST_NOT_RESOLVED = static_cast<HRESULT>(0x80072EE7);
inline constexpr HRESULT E_CANNOT_CONNECT = static_cast<HRESULT>(0x80072EFD);
inline constexpr HRESULT E_CONNECTION_BROKEN = static_cast<HRESULT>(0x80072EFE);

// Windows error numbers: a device that is not ready, a resource in use.
inline constexpr HRESULT ERROR_NOT_READY = 21;
inline constexpr HRESULT ERROR_BUSY = 170;

constexpr bool Failed(HRESULT hr) { return hr < 0; }

}  // namespace weatherservice
