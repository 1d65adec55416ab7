// A console library with the keep-alive entry: it keeps the last counter
// the program sent, for the test to read.

namespace {
int lastCounter = 0;
int calls = 0;
}  // namespace

extern "C" {
int _SHnd1(long) { return 0; }
int _S4UB(int counter) {
    lastCounter = counter;
    ++calls;
    return 0;
}
int FakeKeepAliveLast() { return lastCounter; }
int FakeKeepAliveCalls() { return calls; }
}
