#include "weather/download/config_layouts.h"

namespace weatherdl {

namespace {

using C = WeatherDLConfig;

FieldRule Int(const char* id, int32_t C::*m) { return {id, ValueKind::Integer, m}; }
FieldRule Positive(const char* id, int32_t C::*m) { return {id, ValueKind::PositiveInteger, m}; }
FieldRule Flag(const char* id, bool C::*m) { return {id, ValueKind::Flag, nullptr, m}; }
FieldRule Txt(const char* id, std::string C::*m) { return {id, ValueKind::Text, nullptr, nullptr, m}; }

// The proxy groups are the same in both generations.
GroupRule ProxyGroup() {
    return {"HTTPProxy",
            {Txt("HTTPProxyServer", &C::httpProxyServer), Int("HTTPProxyPort", &C::httpProxyPort),
             Positive("HTTPProxyAuthType", &C::httpProxyAuthType)},
            GroupRule::Nested::First,
            {{"HTTPProxyCredentials",
              {Txt("HTTPProxyUser", &C::httpProxyUser), Txt("HTTPProxyPassword", &C::httpProxyPassword)}}}};
}

std::vector<GroupRule> MailServerGroups() {
    return {{"SMTP",
             {Txt("ReplyToAddress", &C::replyToAddress), Txt("SMTPServerName", &C::smtpServerName),
              Int("SMTPServerPort", &C::smtpServerPort), Txt("SMTPUserName", &C::smtpUserName),
              Txt("SMTPPassword", &C::smtpPassword)}},
            {"POP3",
             {Txt("POP3ServerName", &C::pop3ServerName), Int("POP3ServerPort", &C::pop3ServerPort),
              Txt("POP3UserName", &C::pop3UserName), Txt("POP3Password", &C::pop3Password)}}};
}

}  // namespace

const ConfigLayout& FirstGenerationLayout() {
    static const ConfigLayout layout{
        {Positive("ProtocolType", &C::protocolType), Positive("Host", &C::host), Int("Timeout", &C::timeout),
         Int("AttachmentSize", &C::attachmentSize)},
        {
            {"HTTPGroup",
             {Flag("HttpAutoSendReceive", &C::httpAutoSendReceive),
              Flag("EnableBreakRecovery", &C::enableBreakRecovery), Int("HTTPProxyType", &C::httpProxyType)},
             GroupRule::Nested::First,
             {ProxyGroup()}},
            {"MAIL",
             {Flag("SmtpAutoSendReceive", &C::smtpAutoSendReceive),
              Int("POP3CheckReplyInterval", &C::pop3CheckReplyInterval)},
             GroupRule::Nested::Each,
             MailServerGroups()},
            {"Folder",
             {Txt("SendPath", &C::sendPath), Txt("ReceivePath", &C::receivePath),
              Flag("FldRmAftDwnld", &C::folderRemoveAfterDownload)}},
            {"File", {Flag("FileRmAftDwnld", &C::fileRemoveAfterDownload)}, GroupRule::Nested::None, {}, true},
        },
        "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\n"};
    return layout;
}

const ConfigLayout& SecondGenerationLayout() {
    static const ConfigLayout layout{
        {Positive("ProtocolType", &C::protocolType)},
        {
            {"HTTPGroup",
             {Txt("HttpHost", &C::httpHost), Int("HttpTimeout", &C::timeout),
              Flag("HttpAutoSendReceive", &C::httpAutoSendReceive),
              Flag("EnableBreakRecovery", &C::enableBreakRecovery),
              Int("HttpCheckReplyInterval", &C::httpCheckReplyInterval), Int("HTTPProxyType", &C::httpProxyType)},
             GroupRule::Nested::First,
             {ProxyGroup()}},
            {"SMTPPOP3Group",
             {Txt("SmtpMailAddress", &C::smtpMailAddress), Int("SmtpTimeout", &C::smtpTimeout),
              Flag("SmtpAutoSendReceive", &C::smtpAutoSendReceive),
              Int("POP3CheckReplyInterval", &C::pop3CheckReplyInterval),
              Int("SmtpAttachmentSize", &C::smtpAttachmentSize)},
             GroupRule::Nested::Each,
             MailServerGroups()},
            {"MAPIGroup",
             {Txt("MapiMailAddress", &C::mapiMailAddress), Int("MapiAttachmentSize", &C::mapiAttachmentSize),
              Int("MapiCheckReplyInterval", &C::mapiCheckReplyInterval)}},
            {"FOLDERGroup",
             {Txt("SendPath", &C::sendPath), Txt("ReceivePath", &C::receivePath),
              Int("FolderAttachmentSize", &C::folderAttachmentSize)}},
            {"FILEGroup", {Int("FileAttachmentSize", &C::fileAttachmentSize)}, GroupRule::Nested::None, {}, true},
        },
        ""};
    return layout;
}

}  // namespace weatherdl
