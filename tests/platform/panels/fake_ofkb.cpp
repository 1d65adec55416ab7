// A console library with the function keyboard and keypad 1, a camera
// library without its command entry, and only the key reader of keypad 2.

#include <cstring>
#include <string>

namespace {
std::string lastString;
int lamps = 0;
}  // namespace

extern "C" {

int _OFKBGetStat() { return 2; }
// Command 1 with the length of the last text as its value, once.
int _OFKBGetCmd() {
    const int cmd = lastString.empty() ? 0 : (1 << 16) | static_cast<int>(lastString.size());
    lastString.clear();
    return cmd;
}
void _OFKBPutString(const char* text) { lastString = text; }

int _ONN3GetStat() { return 3; }  // must stay unreachable: no _ONN3PutCmd

int _OKKBGetStat() { return 0x204; }
int _OKKBGetKB() { return lamps; }  // echoes the lamps so the test sees them
void _OKKBPutLedCmd(int bits) { lamps = bits; }

int _OKKB2GetKB() { return 99; }  // without _OKKB2GetStat keypad 2 stays off
}
