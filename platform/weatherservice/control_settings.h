#pragma once

// What the control takes from its connection configuration document (a
// Saved_Configuration of either generation): each setting from the last
// field of its ID anywhere in the document, so that both generations, and a
// first-generation document that also names "HttpHost", serve.

#include <string>

namespace weatherservice {

struct ControlSettings {
    int protocolType = 1;
    int host = 1;
    std::string httpHost;  // empty: the address of the region in host
    int timeoutSeconds = 30;
    int proxyType = 0;
    std::string proxyServer;
    int proxyPort = 3128;
    int proxyAuthType = 2;
    std::string proxyUser;
    std::string proxyPassword;
    std::string sendPath;
    std::string receivePath;
};

// The data centre's web-service address and mail address.
inline constexpr const char* kDataCentreAddress = "http://datacentre.z-ivi.invalid/datacenterx/DataCenter.asmx";
inline constexpr const char* kDataCentreMail = "weather@datacentre.z-ivi.invalid";

// False when the 8-bit text is no Saved_Configuration document; settings
// the document does not name keep their defaults.
bool ReadControlSettings(const std::string& document, ControlSettings* settings);

// The configuration the control starts from when its working folder holds
// none, in the generation of the installed chart kernel.
std::string DefaultConfiguration(bool secondGeneration);

}  // namespace weatherservice
