#include "net450/nmea_message.h"

namespace net450 {

nmea_message::nmea_message() { Reset(); }

void nmea_message::Reset() {
    sentence[0] = '\0';
    tag.Reset();
    info.Reset();
    port = 0;
}

}  // namespace net450
