#pragma once

// The route exchange's settings in Network.ini: the station's identifiers
// and addresses of section "Network" and the keys of section "RTZ". The
// image sender and receiver each read their keys through a table of rules;
// the first key that fails ends the reading with its message.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace rtz {

// The settings the image sender and the image receiver both hold.
struct ImageStation {
    int multicast_port = 60021;                 // UDP port of the image group
    std::string iec_ip;                         // local address on the 450 network
    std::string backup_iec_ip;                  // local address on the second network, may stay empty
    std::string system_function_id = "EI9999";  // own SFI
    std::string destination_sfi = "XXXXXX";     // SFI of the other station
    int image_device = 1;                       // descriptor device byte
    int image_channel = 1;                      // descriptor channel byte
};

// The 450 network's group of a port: "239.192.0.<port - 60000>" for ports
// from low to high, "" for others.
std::string GroupAddressOf(int port, int low, int high);

// Dotted IPv4: at most 15 characters once blanks are trimmed, exactly four
// fields, each an integer 0 to 255.
bool IsValidIpAddress(std::string_view text);

enum class KeyForm {
    Sfi,        // 6 characters, the last four an integer
    SfiOrAny,   // Sfi, or "XXXXXX" for any station
    Ip,         // IsValidIpAddress
    IpOrEmpty,  // may stay empty
    Range,      // an integer low..high
    TimeOfDay,  // hh:mm (the third character is not looked at)
};

struct NetworkKey {
    const char* section;
    const char* key;
    const char* absent;  // the value when the key is missing
    KeyForm form;
    int low, high;
    const char* missing;  // when the value is empty
    const char* illegal;  // when it fails; "%s" is the value
};

// A value that passed: its text and, for Range, its number; for TimeOfDay
// the hour and minute.
struct KeyValue {
    std::string text;
    int number = 0;
    int hour = 0, minute = 0;
};

// Reads the file's keys in table order and hands each passing value to
// store. messagePrefix begins the file and exception messages ("Error
// MCET-" or "Error MCER-"). False with the message in error at the first
// failure; values stored before it stay.
bool ReadNetworkKeys(const std::string& path, const NetworkKey* keys, size_t count, const char* messagePrefix,
                     const std::function<void(size_t index, const KeyValue& value)>& store, std::string& error);

// "%s" in the format replaced by the text.
std::string WithValue(const char* format, const std::string& value);

}  // namespace rtz
