#include "weather/download/weather_dl_config.h"

#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/weatherservice/control_settings.h"
#include "weather/download/config_layouts.h"
#include "platform/win/text_files.h"
#include "weather/download/document_text.h"
#include "weather/download/weather_requests.h"

namespace weatherdl {

namespace {

using Visit = std::function<void(Weather_Cfg_Field*, const FieldRule&)>;

const FieldRule* FindRule(const std::vector<FieldRule>& rules, const char* id) {
    if (!id) return nullptr;
    for (const FieldRule& r : rules)
        if (std::strcmp(r.id, id) == 0) return &r;
    return nullptr;
}

const GroupRule* FindGroup(const std::vector<GroupRule>& rules, const char* id) {
    if (!id) return nullptr;
    for (const GroupRule& r : rules)
        if (std::strcmp(r.id, id) == 0) return &r;
    return nullptr;
}

void VisitField(Weather_Cfg_Field* field, const std::vector<FieldRule>& rules, const Visit& visit) {
    if (!field) return;
    if (const FieldRule* rule = FindRule(rules, field->ID)) visit(field, *rule);
}

void WalkGroup(Weather_Cfg_Group* group, const GroupRule& rule, const Visit& visit) {
    if (rule.firstFieldOnly) {
        if (group->GetFieldCount() > 0) VisitField(group->GetField(0), rule.fields, visit);
    } else {
        for (int i = 0; i < group->GetFieldCount(); ++i) VisitField(group->GetField(i), rule.fields, visit);
    }
    switch (rule.nestedMode) {
        case GroupRule::Nested::None: break;
        case GroupRule::Nested::First: {
            Weather_Cfg_Group* first = group->GetGroupCount() > 0 ? group->GetGroup(0) : nullptr;
            if (first && first->ID && !rule.nested.empty() && std::strcmp(first->ID, rule.nested[0].id) == 0)
                WalkGroup(first, rule.nested[0], visit);
            break;
        }
        case GroupRule::Nested::Each:
            for (int i = 0; i < group->GetGroupCount(); ++i) {
                Weather_Cfg_Group* nested = group->GetGroup(i);
                if (const GroupRule* r = nested ? FindGroup(rule.nested, nested->ID) : nullptr)
                    WalkGroup(nested, *r, visit);
            }
            break;
    }
}

// Visits every field that holds a setting of the layout, in document order.
void Walk(Weather_Cfg_Main* root, const ConfigLayout& layout, const Visit& visit) {
    for (int i = 0; i < root->GetFieldCount(); ++i) VisitField(root->GetField(i), layout.topFields, visit);
    for (int i = 0; i < root->GetGroupCount(); ++i) {
        Weather_Cfg_Group* group = root->GetGroup(i);
        if (const GroupRule* rule = group ? FindGroup(layout.groups, group->ID) : nullptr)
            WalkGroup(group, *rule, visit);
    }
}

void ReadValue(WeatherDLConfig* config, const FieldRule& rule, const std::string& value) {
    switch (rule.kind) {
        case ValueKind::Integer:
        case ValueKind::PositiveInteger: {
            const int32_t n = ConfigInteger(value);
            if (n > 0 || (n == 0 && rule.kind == ValueKind::Integer)) config->*rule.integer = n;
            break;
        }
        case ValueKind::Flag: config->*rule.flag = value == "true"; break;
        case ValueKind::Text: config->*rule.text = value; break;
    }
}

std::string WrittenValue(const WeatherDLConfig& config, const FieldRule& rule) {
    switch (rule.kind) {
        case ValueKind::Integer:
        case ValueKind::PositiveInteger: return std::to_string(config.*rule.integer);
        case ValueKind::Flag: return config.*rule.flag ? "true" : "false";
        case ValueKind::Text: return config.*rule.text;
    }
    return {};
}

bool Read(WeatherDLConfig* config, const std::string& text, const ConfigLayout& layout) {
    if (text.empty()) return false;
    config->loaded = false;
    config->document.reset();
    config->SetDefaults();
    config->document = ParseRoot(text, &WeatherxmlAcceptor_::AcceptSavedConfiguration);
    if (!config->document) return false;
    Walk(config->document.get(), layout, [config](Weather_Cfg_Field* field, const FieldRule& rule) {
        if (field->value) ReadValue(config, rule, field->value);
    });
    config->loaded = true;
    return true;
}

bool Write(WeatherDLConfig* config, std::string* text, const ConfigLayout& layout) {
    if (!config->document || !text) return false;
    config->document->SetProlog(Dup(layout.prolog));
    Walk(config->document.get(), layout, [config](Weather_Cfg_Field* field, const FieldRule& rule) {
        field->SetValue(Dup(WrittenValue(*config, rule)));
    });
    // The binding writes no line breaks of its own and escapes every markup
    // character inside values, so line breaks found in the printed text
    // belong to values and are kept; the passes below then only meet tags.
    const std::string printed = PrintElement(*config->document);
    *text = BreakAfterTags(ReplaceAll(printed, "\"></field>", "\"/>"));
    return true;
}

}  // namespace

int32_t ConfigInteger(const std::string& value) {
    size_t i = 0;
    while (i < value.size() && value[i] == ' ') ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
    int base = 10;
    if (i < value.size() && value[i] == '$') {
        base = 16;
        ++i;
    } else if (i < value.size() && (value[i] == 'x' || value[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < value.size() && value[i] == '0' && (value[i + 1] == 'x' || value[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= value.size()) return -1;
    uint64_t n = 0;
    for (; i < value.size(); ++i) {
        const char c = value[i];
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return -1;
        n = n * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        if (n > 0xFFFFFFFFull) return -1;
    }
    if (base == 10 && n > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return -1;
    const int64_t signedValue =
        base == 16 ? static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(n))) : static_cast<int64_t>(n);
    return static_cast<int32_t>(negative ? -signedValue : signedValue);
}

WeatherDLConfig::WeatherDLConfig() { SetDefaults(); }

WeatherDLConfig::~WeatherDLConfig() = default;

void WeatherDLConfig::SetDefaults() {
    protocolType = 1;
    host = 1;
    timeout = 30;
    attachmentSize = 1000;
    httpAutoSendReceive = true;
    enableBreakRecovery = true;
    httpProxyType = 0;
    httpProxyServer.clear();
    httpProxyPort = 3128;
    httpProxyAuthType = 2;
    httpProxyUser.clear();
    httpProxyPassword.clear();
    smtpAutoSendReceive = true;
    pop3CheckReplyInterval = 5;
    replyToAddress.clear();
    smtpServerName.clear();
    smtpServerPort = 25;
    smtpUserName.clear();
    smtpPassword.clear();
    pop3ServerName.clear();
    pop3ServerPort = 110;
    pop3UserName.clear();
    pop3Password.clear();
    sendPath.clear();
    receivePath.clear();
    folderRemoveAfterDownload = true;
    fileRemoveAfterDownload = true;
    httpHost = weatherservice::kDataCentreAddress;
    httpCheckReplyInterval = 20;
    smtpMailAddress = weatherservice::kDataCentreMail;
    smtpTimeout = 30;
    smtpAttachmentSize = 1000;
    mapiMailAddress = weatherservice::kDataCentreMail;
    mapiAttachmentSize = 1000;
    mapiCheckReplyInterval = 5;
    folderAttachmentSize = 1000;
    fileAttachmentSize = 1000;
    loaded = false;
    document.reset();
}

bool WeatherDLConfig::LoadFromFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;
    loaded = false;
    std::string text;
    return win::ReadTextFileAnyEncoding(path, &text) && ReadXml(text);
}

bool WeatherDLConfig::ReadXml(const std::string& text) { return SecondDialect() ? ReadXml45(text) : ReadXml42(text); }
bool WeatherDLConfig::ReadXml42(const std::string& text) { return Read(this, text, FirstGenerationLayout()); }
bool WeatherDLConfig::ReadXml45(const std::string& text) { return Read(this, text, SecondGenerationLayout()); }

bool WeatherDLConfig::WriteXml(std::string* text) { return SecondDialect() ? WriteXml45(text) : WriteXml42(text); }
bool WeatherDLConfig::WriteXml42(std::string* text) { return Write(this, text, FirstGenerationLayout()); }
bool WeatherDLConfig::WriteXml45(std::string* text) { return Write(this, text, SecondGenerationLayout()); }

bool WeatherDLConfig::SaveToFile(const std::string& path) {
    if (!document) {
        std::string text;
        if (!win::ReadTextFileAnyEncoding(path, &text)) return false;
        document = ParseRoot(text, &WeatherxmlAcceptor_::AcceptSavedConfiguration);
        if (!document) return false;
    }
    std::string text;
    return WriteXml(&text) && win::WriteUtf16File(path, text, win::FileAccess::OwnerOnly);
}

}  // namespace weatherdl
