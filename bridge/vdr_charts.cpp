#include "bridge/vdr_charts.h"

#include "bridge/sprintf.h"
#include "platform/win/ole_date.h"

namespace bridge {
namespace {

std::string Ymd(double t) {
    win::SystemTime st;
    if (!win::DecodeDateTime(t, &st)) return "00000000";
    return Sprintf("%04d%02d%02d", st.year, st.month, st.day);
}

std::string WithoutBaseExtension(std::string name) {
    for (std::size_t p; (p = name.find(".000")) != std::string::npos;) name.erase(p, 4);
    return name;
}

}  // namespace

std::string ChartsInUseText(const std::vector<ChartInUse>& cells) {
    std::string t = "identifier=VDRI\r\nidentifier.version=1.0\r\n";
    int n = 0;
    for (const ChartInUse& c : cells) {
        const std::string k = Sprintf("chart.chart%d", ++n);
        t += k + "=" + WithoutBaseExtension(c.name) + "\r\n";
        t += c.edition == 0 ? k + ".edition=\r\n" : Sprintf("%s.edition=%d/%s\r\n", k.c_str(), c.edition,
                                                              Ymd(c.editionDate).c_str());
        t += c.update == 0 ? Sprintf("%s.update=0/%s\r\n", k.c_str(), Ymd(c.editionDate).c_str())
                           : Sprintf("%s.update=%d/%s\r\n", k.c_str(), c.update, Ymd(c.updateDate).c_str());
    }
    return t;
}

std::vector<uint8_t> ChartsInUseMessage(const std::vector<ChartInUse>& cells, int idle, const VdrClock& c) {
    const std::string text = ChartsInUseText(cells);
    std::vector<uint8_t> m;
    m.reserve(text.size() + 10);
    const int year = c.year >= 256 ? std::max(c.year - 2000, 0) : c.year;
    m.push_back(9);
    m.push_back(idle >= 0 && idle <= 30 ? 1 : 0);
    for (int v : {year, c.month, c.day, c.hour, c.minute, c.second, c.milliseconds})
        m.push_back(static_cast<uint8_t>(v & 0xFF));
    m.insert(m.end(), text.begin(), text.end());
    m.push_back(0);
    return m;
}

void VDRDataCollector::FindSender() { senderKnown = findSender && findSender(); }

bool VDRDataCollector::SendChartsInUse() {
    if (!senderKnown || !post || !cellsInUse || !utc) return false;
    const bool ok = post(ChartsInUseMessage(cellsInUse(), operatorIdleSeconds ? operatorIdleSeconds() : -1, utc()));
    ok ? ++sent : ++failed;
    return ok;
}

}  // namespace bridge
