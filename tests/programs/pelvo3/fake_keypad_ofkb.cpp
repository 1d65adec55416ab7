// A console library whose keypad 1 delivers one zoom-in key, then nothing.

namespace {
int waiting = 1;
}

extern "C" {
int _OKKBGetStat() { return waiting > 0 ? 0x200 : 0; }
int _OKKBGetKB() {
    waiting = 0;
    return 512;  // zoom in about the chart centre
}
}
