#pragma once

// The text the weather window's message sheet shows after a refresh: the
// download's error, the load's problems, the missing cyclones and alarm
// sets switched off for want of their parameters.

#include <optional>
#include <string>

namespace weather {

struct RefreshFacts {
    bool dataLoaded = false;
    std::string weatherMessage;  // the forecast load's text
    std::string cycloneMessage;  // the cyclone load's text
    std::string downloadError;   // the download's last error, taken
    bool noCyclones = false;     // the cyclone file had none in effect (taken)
    bool alarmSetsOk = true;     // false: sets switched off, their parameters lacking
};

// None: no message, the main sheet shows. With no forecast loaded the
// display controls stay disabled whatever the text.
std::optional<std::string> RefreshMessage(const RefreshFacts& facts);

}  // namespace weather
