// A console library whose keypad 1 delivers one zoom-in key and whose
// function keyboard delivers one zoom-out command, then nothing.

namespace {
int keypadWaiting = 1;
int commandsWaiting = 1;
}  // namespace

extern "C" {
int _OKKBGetStat() { return keypadWaiting > 0 ? 0x200 : 0; }
int _OKKBGetKB() {
    keypadWaiting = 0;
    return 512;  // zoom in about the chart centre
}
int _OFKBGetStat() { return 2; }  // present
int _OFKBGetCmd() {
    if (commandsWaiting == 0) return 0;
    commandsWaiting = 0;
    return 35 << 16;  // zoom out about the chart centre
}
void _OFKBPutString(const char*) {}
}
