#include "platform/weatherservice/control_settings.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>

#include "xmlbind/weather_xml.h"

namespace weatherservice {

namespace {

using Values = std::map<std::string, std::string>;

void Collect(const Weather_Cfg_Field* field, Values* values) {
    if (field && field->ID && field->value) values->insert_or_assign(field->ID, field->value);
}

void CollectGroup(const Weather_Cfg_Group* group, Values* values, int depth) {
    if (!group || depth > 16) return;
    for (int i = 0; i < group->GetFieldCount(); ++i) Collect(group->GetField(i), values);
    for (int i = 0; i < group->GetGroupCount(); ++i) CollectGroup(group->GetGroup(i), values, depth + 1);
}

void TakeInt(const Values& v, const char* id, int minimum, int* out) {
    const auto it = v.find(id);
    if (it == v.end() || it->second.empty()) return;
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(it->second.c_str(), &end, 10);
    if (*end || errno || n < minimum || n > 0x7FFFFFFF) return;
    *out = static_cast<int>(n);
}

void TakeText(const Values& v, const char* id, std::string* out) {
    const auto it = v.find(id);
    if (it != v.end()) *out = it->second;
}

}  // namespace

bool ReadControlSettings(const std::string& document, ControlSettings* settings) {
    xmlbind::xmlBStringContext context;
    context.AppendText(document.c_str());
    std::unique_ptr<Weather_Cfg_Main> root(WeatherxmlAcceptor.AcceptSavedConfiguration(&context));
    if (!root) return false;
    Values v;
    for (int i = 0; i < root->GetFieldCount(); ++i) Collect(root->GetField(i), &v);
    for (int i = 0; i < root->GetGroupCount(); ++i) CollectGroup(root->GetGroup(i), &v, 0);
    ControlSettings s;
    TakeInt(v, "ProtocolType", 1, &s.protocolType);
    TakeInt(v, "Host", 1, &s.host);
    TakeText(v, "HttpHost", &s.httpHost);
    TakeInt(v, "Timeout", 0, &s.timeoutSeconds);
    TakeInt(v, "HttpTimeout", 0, &s.timeoutSeconds);
    TakeInt(v, "HTTPProxyType", 0, &s.proxyType);
    TakeText(v, "HTTPProxyServer", &s.proxyServer);
    TakeInt(v, "HTTPProxyPort", 0, &s.proxyPort);
    TakeInt(v, "HTTPProxyAuthType", 1, &s.proxyAuthType);
    TakeText(v, "HTTPProxyUser", &s.proxyUser);
    TakeText(v, "HTTPProxyPassword", &s.proxyPassword);
    TakeText(v, "SendPath", &s.sendPath);
    TakeText(v, "ReceivePath", &s.receivePath);
    *settings = s;
    return true;
}

namespace {

// The parts both generations share.
constexpr const char* kProtocolField =
    "<field ID=\"ProtocolType\" caption=\"Communication type\" type=\"list\" value=\"1\">"
    "<item ID=\"1\" caption=\"Internet\" value=\"1\"/><item ID=\"5\" caption=\"E-mail\" value=\"5\"/></field>";
constexpr const char* kSendReceiveFields =
    "<field ID=\"HttpAutoSendReceive\" caption=\"Automatic send and receive\" type=\"bool\" value=\"true\"/>"
    "<field ID=\"EnableBreakRecovery\" caption=\"Break recovery\" type=\"bool\" value=\"true\"/>";
constexpr const char* kProxy =
    "<field ID=\"HTTPProxyType\" caption=\"Proxy\" type=\"int\" value=\"0\"/>"
    "<group ID=\"HTTPProxy\" caption=\"Proxy server\" filter=\"3\">"
    "<field ID=\"HTTPProxyServer\" caption=\"Server\" value=\"\"/>"
    "<field ID=\"HTTPProxyPort\" caption=\"Port\" type=\"int\" value=\"3128\"/>"
    "<field ID=\"HTTPProxyAuthType\" caption=\"Log-in\" type=\"int\" value=\"2\"/>"
    "<group ID=\"HTTPProxyCredentials\" caption=\"Credentials\" filter=\"1\">"
    "<field ID=\"HTTPProxyUser\" caption=\"User\" value=\"\"/>"
    "<field ID=\"HTTPProxyPassword\" caption=\"Password\" type=\"password\" value=\"\"/>"
    "</group></group>";
constexpr const char* kMailFields =
    "<field ID=\"SmtpAutoSendReceive\" caption=\"Automatic send and receive\" type=\"bool\" value=\"true\"/>"
    "<field ID=\"POP3CheckReplyInterval\" caption=\"Reply check interval\" type=\"int\" value=\"5\"/>";
constexpr const char* kMailServers =
    "<group ID=\"SMTP\" caption=\"Outgoing mail\" filter=\"2\">"
    "<field ID=\"ReplyToAddress\" caption=\"Reply to\" value=\"\"/>"
    "<field ID=\"SMTPServerName\" caption=\"Server\" value=\"\"/>"
    "<field ID=\"SMTPServerPort\" caption=\"Port\" type=\"int\" value=\"25\"/>"
    "<field ID=\"SMTPUserName\" caption=\"User\" value=\"\"/>"
    "<field ID=\"SMTPPassword\" caption=\"Password\" type=\"password\" value=\"\"/>"
    "</group>"
    "<group ID=\"POP3\" caption=\"Incoming mail\" filter=\"2\">"
    "<field ID=\"POP3ServerName\" caption=\"Server\" value=\"\"/>"
    "<field ID=\"POP3ServerPort\" caption=\"Port\" type=\"int\" value=\"110\"/>"
    "<field ID=\"POP3UserName\" caption=\"User\" value=\"\"/>"
    "<field ID=\"POP3Password\" caption=\"Password\" type=\"password\" value=\"\"/>"
    "</group>";
constexpr const char* kFolders =
    "<field ID=\"SendPath\" caption=\"Send folder\" value=\"\"/>"
    "<field ID=\"ReceivePath\" caption=\"Receive folder\" value=\"\"/>";
constexpr const char* kAttachmentSize = " caption=\"Attachment size (kB)\" type=\"int\" value=\"1000\"/>";

std::string SecondGeneration() {
    const std::string mail = kDataCentreMail;
    return std::string("<Saved_Configuration>") + kProtocolField +
           "<group ID=\"HTTPGroup\" caption=\"Internet\" filter=\"1\">"
           "<field ID=\"HttpHost\" caption=\"Data centre\" value=\"" +
           kDataCentreAddress +
           "\"/>"
           "<field ID=\"HttpTimeout\" caption=\"Timeout (s)\" type=\"int\" value=\"30\"/>" +
           kSendReceiveFields +
           "<field ID=\"HttpCheckReplyInterval\" caption=\"Reply check interval\" type=\"int\" value=\"20\"/>" +
           kProxy + "</group>" +
           "<group ID=\"SMTPPOP3Group\" caption=\"E-mail\" filter=\"2\">"
           "<field ID=\"SmtpMailAddress\" caption=\"Data centre\" value=\"" +
           mail +
           "\"/>"
           "<field ID=\"SmtpTimeout\" caption=\"Timeout (s)\" type=\"int\" value=\"30\"/>" +
           kMailFields + "<field ID=\"SmtpAttachmentSize\"" + kAttachmentSize + kMailServers + "</group>" +
           "<group ID=\"MAPIGroup\" caption=\"Mail client\" filter=\"3\">"
           "<field ID=\"MapiMailAddress\" caption=\"Data centre\" value=\"" +
           mail + "\"/><field ID=\"MapiAttachmentSize\"" + kAttachmentSize +
           "<field ID=\"MapiCheckReplyInterval\" caption=\"Reply check interval\" type=\"int\" value=\"5\"/>"
           "</group>"
           "<group ID=\"FOLDERGroup\" caption=\"Exchange folder\" filter=\"4\">" +
           kFolders + "<field ID=\"FolderAttachmentSize\"" + kAttachmentSize +
           "</group>"
           "<group ID=\"FILEGroup\" caption=\"Files by hand\" filter=\"5\"><field ID=\"FileAttachmentSize\"" +
           kAttachmentSize + "</group></Saved_Configuration>";
}

std::string FirstGeneration() {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\n<Saved_Configuration>") +
           kProtocolField +
           "<field ID=\"Host\" caption=\"Data centre\" type=\"list\" value=\"1\">"
           "<item ID=\"1\" caption=\"Europe\" value=\"1\"/><item ID=\"2\" caption=\"Americas\" value=\"2\"/>"
           "<item ID=\"3\" caption=\"Asia\" value=\"3\"/></field>"
           "<field ID=\"Timeout\" caption=\"Timeout (s)\" type=\"int\" value=\"30\"/>"
           "<field ID=\"AttachmentSize\"" +
           kAttachmentSize + "<group ID=\"HTTPGroup\" caption=\"Internet\" filter=\"1\">" + kSendReceiveFields +
           kProxy + "</group>" + "<group ID=\"MAIL\" caption=\"E-mail\" filter=\"2\">" + kMailFields + kMailServers +
           "</group>" + "<group ID=\"Folder\" caption=\"Exchange folder\" filter=\"4\">" + kFolders +
           "<field ID=\"FldRmAftDwnld\" caption=\"Remove after download\" type=\"bool\" value=\"true\"/></group>"
           "<group ID=\"File\" caption=\"Files by hand\" filter=\"5\">"
           "<field ID=\"FileRmAftDwnld\" caption=\"Remove after download\" type=\"bool\" value=\"true\"/></group>"
           "</Saved_Configuration>";
}

}  // namespace

std::string DefaultConfiguration(bool secondGeneration) {
    return secondGeneration ? SecondGeneration() : FirstGeneration();
}

}  // namespace weatherservice
