// A keep-alive library that lacks _SHnd1, so keep-alive stays off.
extern "C" int _S4UB(int counter) { return counter; }
