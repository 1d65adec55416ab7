#pragma once

// The entry points of the bridge console's panel libraries, as the program
// calls them. Positions are two int32 in degrees x 600000.

#include <cstdint>

namespace panels {

// "OnKey9x.dll": keep-alive helper.
using SHnd1Fn = int (*)(std::intptr_t applicationWindow);
using S4UBFn = int (*)(int counter);

// "ONAME.DLL": link to the place-name program.
using OPutLimitFn = void (*)(std::int32_t north, std::int32_t south, std::int32_t west, std::int32_t east,
                             std::int32_t range);
using OPutCursorFn = void (*)(std::int32_t longitude, std::int32_t latitude);
using OGetMarkFn = void (*)(std::int32_t* latitude, std::int32_t* longitude);
using OPutWPosFn = void (*)(int a, int b);
using OGetActiveFn = int (*)();
using OPutActiveFn = void (*)(int state);

// "KesELog.dll": event-log helper.
using KePutMessageFn = void (*)(const char* text);

// "ofkb.dll": function keyboard, camera control and keypads 1 and 2.
using StatusFn = int (*)();               // _OFKBGetStat, _OFKBGetCmd, _ONN3GetStat, _OKKB*Get*
using PutTextFn = void (*)(const char*);  // _OFKBPutString, _ONN3PutTP, _ONN3PutCurOBJ
using PutIntFn = void (*)(int);           // _ONN3PutCmd, _ONN3SetResetPan, _OKKB*PutLedCmd
// Writes at most size bytes including the terminating zero; result above 0
// when the text holds the field of view.
using ONN3GetFOVPTFn = int (*)(char* buffer, int size);

}  // namespace panels
