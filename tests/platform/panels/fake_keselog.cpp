// The event-log helper; the test reads the last text back by name.
#include <cstring>

extern "C" {
char fake_last_message[1024];
void _kePutMessage(const char* text) { std::strncpy(fake_last_message, text, sizeof fake_last_message - 1); }
}
