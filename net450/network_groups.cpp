#include "net450/network_groups.h"

#include "net450/nmea_message.h"
#include "nmea/formatter_table.h"

namespace net450 {

using nmea::kFormatterCount;

namespace {

const char* const kGroupNames[kGroupCount] = {"MISC", "TGTD", "SATD", "NAVD", "VDRD", "RCOM", "TIME", "PROP",
                                              "USR1", "USR2", "USR3", "USR4", "USR5", "USR6", "USR7", "USR8"};

const char* const kGroupAddresses[kGroupCount] = {"239.192.0.1",  "239.192.0.2",  "239.192.0.3",  "239.192.0.4",
                                                  "239.192.0.5",  "239.192.0.6",  "239.192.0.7",  "239.192.0.8",
                                                  "239.192.0.9",  "239.192.0.10", "239.192.0.11", "239.192.0.12",
                                                  "239.192.0.13", "239.192.0.14", "239.192.0.15", "239.192.0.16"};

const char* const kGroupPortTexts[kGroupCount] = {"60001", "60002", "60003", "60004", "60005", "60006",
                                                  "60007", "60008", "60009", "60010", "60011", "60012",
                                                  "60013", "60014", "60015", "60016"};

bool IsGroupPort(int32_t port) { return port >= kFirstGroupPort && port <= kLastGroupPort; }

// Formatter numbers run 1..115; 777 (query) and 888 (proprietary) are handled apart.
constexpr int kMaxFormatter = kFormatterCount;
using nmea::formatters::Formatter;

struct FormatterTables {
    bool latest[kMaxFormatter + 1] = {};
    int8_t sentenceClass[kMaxFormatter + 1] = {};

    constexpr FormatterTables() {
        const int latestValue[] = {
            Formatter("DBT"), Formatter("DPT"), Formatter("DTM"), Formatter("GBS"), Formatter("GFA"), Formatter("GGA"),
            Formatter("GLL"), Formatter("GNS"), Formatter("GRS"), Formatter("GSA"), Formatter("GST"), Formatter("HBT"),
            Formatter("HDG"), Formatter("HDT"), Formatter("MTW"), Formatter("MWD"), Formatter("MWV"), Formatter("OSD"),
            Formatter("RMA"), Formatter("RMB"), Formatter("RMC"), Formatter("ROR"), Formatter("ROT"), Formatter("RSA"),
            Formatter("RSD"), Formatter("THS"), Formatter("VBW"), Formatter("VDR"), Formatter("VHW"), Formatter("VLW"),
            Formatter("VTG"), Formatter("WAT"), Formatter("ZDA")};
        for (int f : latestValue) latest[f] = true;
        const int class1[] = {Formatter("DTM"), Formatter("GBS"), Formatter("GFA"), Formatter("GGA"), Formatter("GLL"),
                              Formatter("GNS"), Formatter("GRS"), Formatter("GSA"), Formatter("GST"), Formatter("GSV"),
                              Formatter("RMC"), Formatter("VTG"), Formatter("ZDA")};
        const int class2[] = {Formatter("HDG"), Formatter("HDT"), Formatter("ROT"), Formatter("THS")};
        const int class3[] = {Formatter("VBW"), Formatter("VDR"), Formatter("VHW")};
        const int class4[] = {Formatter("ABK"), Formatter("ABM"), Formatter("ACA"), Formatter("ACS"), Formatter("AIR"),
                              Formatter("BBM"), Formatter("CBR"), Formatter("LR1"), Formatter("LR2"), Formatter("LR3"),
                              Formatter("LRF"), Formatter("LRI"), Formatter("MEB"), Formatter("SSD"), Formatter("VDM"),
                              Formatter("VDO"), Formatter("VSD")};
        const int class5[] = {Formatter("OSD"), Formatter("RSD"), Formatter("TLB"),
                              Formatter("TLL"), Formatter("TTD"), Formatter("TTM")};
        const int class6[] = {Formatter("CUR"), Formatter("DBT"), Formatter("DPT"), Formatter("MTW"),
                              Formatter("MWD"), Formatter("MWV"), Formatter("VLW"), Formatter("VPW")};
        const int class7[] = {Formatter("ETL"), Formatter("GEN"), Formatter("PRC"), Formatter("ROR"), Formatter("RPM"),
                              Formatter("RSA"), Formatter("TRC"), Formatter("TRD"), Formatter("XDR")};
        const int class9[] = {Formatter("NRM"), Formatter("NRX"), Formatter("RMA"), Formatter("RMB"),
                              Formatter("RTE"), Formatter("WPL"), Formatter("NSR"), Formatter("RRT")};
        for (int f : class1) sentenceClass[f] = 1;
        for (int f : class2) sentenceClass[f] = 2;
        for (int f : class3) sentenceClass[f] = 3;
        for (int f : class4) sentenceClass[f] = 4;
        for (int f : class5) sentenceClass[f] = 5;
        for (int f : class6) sentenceClass[f] = 6;
        for (int f : class7) sentenceClass[f] = 7;
        for (int f : class9) sentenceClass[f] = 9;
    }
};

constexpr FormatterTables kFormatterTables;

}  // namespace

const char* GroupName(int32_t port) { return IsGroupPort(port) ? kGroupNames[port - kFirstGroupPort] : ""; }

const char* GroupMulticastAddress(int32_t port) {
    return IsGroupPort(port) ? kGroupAddresses[port - kFirstGroupPort] : "";
}

const char* GroupPortName(int32_t port) {
    if (IsGroupPort(port)) return kGroupPortTexts[port - kFirstGroupPort];
    return port == 999 ? "99999" : "00000";
}

const char* ReasonText(int32_t reason) {
    switch (reason) {
        case 0: return "No error, forwarded";
        case 1: return "No error, ignored";
        case 2: return "UDP input buffer overflow";
        case 3: return "UDP header error";
        case 4: return "UDP checksum error";
        case 5: return "Tag checksum error";
        case 6: return "Tag syntax error";
        case 7: return "Tag framing error";
        case 8: return "Tag block formatting error";
        case 9: return "Tag content error";
        case 10: return "NMEA syntax error";
        case 11: return "NMEA checksum error";
        case 12: return "Output buffer overflow";
        case 13: return "Incomplete tag message group";
        case 99: return "Unknown error";
        default: return "";
    }
}

bool IsLatestValueFormatterIndex(int32_t f) { return f >= 1 && f <= kMaxFormatter && kFormatterTables.latest[f]; }

bool IsLatestValueFormatter(const nmea_message& message) {
    return IsLatestValueFormatterIndex(message.info.formatter_index);
}

int32_t SentenceClassOfIndex(int32_t f) {
    if (f == 888) return 8;
    return (f >= 1 && f <= kMaxFormatter) ? kFormatterTables.sentenceClass[f] : 0;
}

int32_t SentenceClass(const nmea_message& message) { return SentenceClassOfIndex(message.info.formatter_index); }

}  // namespace net450
