#include "net450/nmea_message.h"

nmea_message::nmea_message() { Reset(); }

void nmea_message::Reset() {
    sentence[0] = '\0';
    tag.Reset();
    info.Reset();
    port = 0;
}
