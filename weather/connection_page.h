#pragma once

// The weather window's connection configuration page apart from its
// controls: what the page shows of the download's configuration (or that
// it cannot, leaving the document to be edited by hand), and the
// configuration the page's choices make.

#include <cstdint>
#include <string>

#include "weather/download/weather_dl_config.h"

namespace weather {

struct ConnectionChoices {
    bool supported = false;  // false: only "Edit Configuration.xml manually."
    int transfer = -1;       // 0 "Internet", 1 "E-Mail"; -1 none
    int region = -1;         // 0 Europe, 1 Americas, 2 Asia; -1 none
    bool regionChoice = false;  // the three regions offered (first generation only)
    std::string timeout;
    std::string attachmentSize;
    int proxy = -1;  // 0 "Auto", 1 "Direct", 2 "Manual"
    std::string proxyServer;
    std::string proxyPort;
    bool manualLogin = false;
    std::string proxyUser;
    std::string proxyPassword;
};

// `kernelVersion` below 405: the region list and the attachment size of the first generation.
ConnectionChoices ConnectionChoicesFor(const weatherdl::WeatherDLConfig& config, int32_t kernelVersion);
// The choices written into the configuration ("Save Config"); texts that
// are no number give the defaults (timeout 30, attachment 1000, port 3128).
void ApplyConnectionChoices(const ConnectionChoices& choices, weatherdl::WeatherDLConfig* config);

}  // namespace weather
