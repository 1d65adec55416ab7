#pragma once

// The settings with which the data-centre control reaches the weather
// service, kept in the Saved_Configuration document "DARA/configuration.xml"
// of the weather folder. After a load the parsed document is kept, and a
// save writes the settings back into that same document, so everything the
// program does not interpret survives. The document comes in two
// generations, chosen by the chart kernel's version: below 405 the first.
//
// Passwords are held here and in the file only: the file is readable by its
// owner alone, and nothing of the weather download logs or shows them.

#include <cstdint>
#include <memory>
#include <string>

class Weather_Cfg_Main;

namespace weatherdl {

struct WeatherDLConfig {
    int32_t protocolType;  // 1 internet, 5 files by hand (4 exchange folder)
    int32_t host;          // region: 1 Europe, 2 Americas, 3 Asia
    int32_t timeout;       // seconds
    int32_t attachmentSize;
    bool httpAutoSendReceive;
    bool enableBreakRecovery;
    int32_t httpProxyType;  // 0 automatic, 1 direct, 3 manual
    std::string httpProxyServer;
    int32_t httpProxyPort;
    int32_t httpProxyAuthType;  // 1 with user name and password, 2 none
    std::string httpProxyUser;
    std::string httpProxyPassword;
    bool smtpAutoSendReceive;
    int32_t pop3CheckReplyInterval;
    std::string replyToAddress;
    std::string smtpServerName;
    int32_t smtpServerPort;
    std::string smtpUserName;
    std::string smtpPassword;
    std::string pop3ServerName;
    int32_t pop3ServerPort;
    std::string pop3UserName;
    std::string pop3Password;
    std::string sendPath;
    std::string receivePath;
    bool folderRemoveAfterDownload;
    bool fileRemoveAfterDownload;
    std::string httpHost;
    int32_t httpCheckReplyInterval;
    std::string smtpMailAddress;
    int32_t smtpTimeout;
    int32_t smtpAttachmentSize;
    std::string mapiMailAddress;
    int32_t mapiAttachmentSize;
    int32_t mapiCheckReplyInterval;
    int32_t folderAttachmentSize;
    int32_t fileAttachmentSize;
    bool loaded;  // a configuration document was read
    std::unique_ptr<Weather_Cfg_Main> document;

    WeatherDLConfig();
    ~WeatherDLConfig();
    WeatherDLConfig(const WeatherDLConfig&) = delete;
    WeatherDLConfig& operator=(const WeatherDLConfig&) = delete;

    // Every default; not loaded, no document.
    void SetDefaults();
    // False and nothing changed when the file does not exist.
    bool LoadFromFile(const std::string& path);
    bool ReadXml(const std::string& text);
    bool ReadXml42(const std::string& text);
    bool ReadXml45(const std::string& text);
    // The kept document with the settings written into it.
    bool WriteXml(std::string* text);
    bool WriteXml42(std::string* text);
    bool WriteXml45(std::string* text);
    // Parses the file when no document is kept; writes it owner-only.
    bool SaveToFile(const std::string& path);
};

// A value as the configuration reads integers: leading blanks, one sign,
// "$", "x" or "0x" for hexadecimal; -1 for anything else.
int32_t ConfigInteger(const std::string& value);

}  // namespace weatherdl
