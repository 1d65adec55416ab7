#include "platform/chartkernel/render/feature_texts.h"

#include <QStringList>
#include <cmath>
#include <mutex>

#include "platform/chartkernel/render/light_text.h"

namespace chartkernel {

namespace {

std::vector<int32_t> listOf(const Feature& f, uint16_t code) {
    const AttributeValue* a = f.Find(code);
    if (!a) return {};
    if (a->kind == AttributeValue::Kind::List) return a->list;
    double v;
    if (a->AsDouble(&v)) return {static_cast<int32_t>(v)};
    return {};
}

QString nameOf(const Feature& f) {
    const AttributeValue* v = f.Find(attr::OBJNAM);
    if (!v || v->text.empty()) return {};
    // Names stay on one short line however long the cell's text.
    return QString::fromStdString(v->text.substr(0, 60)).simplified();
}

QString number(double v) { return QString::number(v, 'g', 4); }

// Chart abbreviations of the nature and quality of the seabed.
QString seabed(const Feature& f) {
    static const char* const kNature[] = {"", "M",  "Cy", "Si", "S",  "St", "G", "P",  "Cb", "R",
                                          "", "Lv", "",   "",   "Co", "",   "",  "Sh", "Bo"};
    static const char* const kQuality[] = {"", "f", "m", "c", "bk", "sy", "so", "sf", "v", "ca", "h"};
    const std::vector<int32_t> nature = listOf(f, textattr::NATSUR);
    const std::vector<int32_t> quality = listOf(f, textattr::NATQUA);
    QStringList parts;
    for (size_t i = 0; i < nature.size(); ++i) {
        const int32_t n = nature[i];
        if (n <= 0 || n >= static_cast<int32_t>(std::size(kNature)) || !*kNature[n]) continue;
        QString part;
        if (i < quality.size() && quality[i] > 0 && quality[i] < static_cast<int32_t>(std::size(kQuality)))
            part += QLatin1String(kQuality[quality[i]]);
        part += QLatin1String(kNature[n]);
        parts << part;
    }
    return parts.join(QLatin1Char('.'));
}

bool isAid(uint16_t code) {
    return (code >= 5 && code <= 9) || (code >= 14 && code <= 19) || code == 76 || code == 77 || code == 39 ||
           code == 87;
}
bool isBuoy(uint16_t code) { return (code >= 14 && code <= 19) || code == 76; }

}  // namespace

uint32_t TextGroupBit(uint8_t group) {
    switch (group) {
        case textgroup::kImportant: return 0x2;
        case textgroup::kPositionNames: return 0x4;
        case textgroup::kLightDescription: return 0x10;
        case textgroup::kNote: return 0x20;
        case textgroup::kSeabed: return 0x40;
        case textgroup::kGeographicName: return 0x80;
        case textgroup::kVariation: return 0x100;
        case textgroup::kHeight: return 0x200;
        case textgroup::kBerth: return 0x400;
        case textgroup::kCurrent: return 0x800;
        default: return 0;
    }
}

void TextsOf(const Feature& f, std::vector<FeatureText>* out) {
    if (f.kind == GeometryKind::None || f.kind == GeometryKind::Sounding) return;
    auto add = [&](uint8_t group, QString text, TextAlign align) {
        if (!text.isEmpty()) out->push_back({group, align, std::move(text)});
    };
    const TextAlign point = f.kind == GeometryKind::Point ? TextAlign::Start : TextAlign::Centre;
    double x = 0;
    const uint16_t code = f.classCode;
    // Names for position reporting: "by" a buoy, "bn" a beacon.
    if (isAid(code)) {
        const QString name = nameOf(f);
        if (!name.isEmpty()) {
            const char* prefix = isBuoy(code) ? "by " : (code >= 5 && code <= 9) ? "bn " : "";
            add(textgroup::kPositionNames, QLatin1String(prefix) + name, TextAlign::Start);
        }
    }
    switch (code) {
        case 3:   // ACHBRT
        case 10:  // BERTHS
            if (const QString name = nameOf(f); !name.isEmpty()) add(textgroup::kBerth, name, TextAlign::Centre);
            break;
        case 13:   // BUAARE
        case 69:   // LAKARE
        case 71:   // LNDARE
        case 73:   // LNDRGN
        case 114:  // RIVERS
        case 119:  // SEAARE
            add(textgroup::kGeographicName, nameOf(f), point);
            break;
        default: break;
    }
    // Clearances of bridges and structures overhead: important text.
    if (code == 11 || code == 21 || code == 34 || code == 93) {
        if (f.Number(attr::VERCLR, &x))
            add(textgroup::kImportant, QStringLiteral("clr ") + number(x), TextAlign::Centre);
        if (f.Number(attr::VERCCL, &x))
            add(textgroup::kImportant, QStringLiteral("clr cl ") + number(x), TextAlign::Centre);
        if (f.Number(attr::VERCOP, &x))
            add(textgroup::kImportant, QStringLiteral("clr op ") + number(x), TextAlign::Centre);
        if (f.Number(attr::VERCSA, &x))
            add(textgroup::kImportant, QStringLiteral("sf clr ") + number(x), TextAlign::Centre);
    }
    switch (code) {
        case 121:  // SBDARE
            add(textgroup::kSeabed, seabed(f), TextAlign::Centre);
            break;
        case 81:  // MAGVAR
            if (f.Number(textattr::VALMAG, &x) && std::fabs(x) <= 180) {
                QString text = QStringLiteral("Var %1\u00B0%2").arg(std::fabs(x), 0, 'f', 1).arg(x < 0 ? 'W' : 'E');
                if (const AttributeValue* year = f.Find(textattr::RYRMGV); year && !year->text.empty())
                    text += QStringLiteral(" (%1)").arg(QString::fromStdString(year->text.substr(0, 8)));
                add(textgroup::kVariation, text, point);
            }
            break;
        case 134:  // SWPARE
            if (f.Number(attr::DRVAL1, &x)) add(textgroup::kVariation, QStringLiteral("swept to ") + number(x), point);
            break;
        case 71:  // LNDARE: an islet's height
        case 72:  // LNDELV
            if (f.Number(textattr::ELEVAT, &x) && std::isfinite(x))
                add(textgroup::kHeight, QStringLiteral("(%1)").arg(number(x)), TextAlign::Start);
            break;
        case 74:  // LNDMRK
            if (f.Number(attr::HEIGHT, &x) && std::isfinite(x))
                add(textgroup::kHeight, QStringLiteral("(%1)").arg(number(x)), TextAlign::Start);
            break;
        case 36:   // CURENT
        case 160:  // TS_FEB
            if (f.Number(textattr::CURVEL, &x) && std::isfinite(x) && x >= 0)
                add(textgroup::kCurrent, QStringLiteral("%1 kn").arg(x, 0, 'f', 1), TextAlign::Start);
            break;
        default: break;
    }
}

QString LightDescriptionOf(const std::vector<const Feature*>& lights) {
    int32_t character = 0;
    std::string group;
    double period = kLightValueAbsent, height = kLightValueAbsent, range = kLightValueAbsent;
    uint16_t flags = 0;
    bool haveCharacter = false;
    for (const Feature* f : lights) {
        double v;
        if (!haveCharacter) {
            if (const AttributeValue* c = f->Find(attr::LITCHR); c && c->AsDouble(&v)) {
                character = static_cast<int32_t>(v);
                haveCharacter = true;
                if (const AttributeValue* g = f->Find(attr::SIGGRP); g) group = g->text.substr(0, 16);
            }
        }
        if (period == kLightValueAbsent && f->Number(attr::SIGPER, &v) && v > 0) period = v;
        if (height == kLightValueAbsent && f->Number(attr::HEIGHT, &v)) height = v;
        if (range == kLightValueAbsent && f->Number(attr::VALNMR, &v)) range = v;
        flags |= LightColourFlags(listOf(*f, attr::COLOUR)) | LightCategoryFlags(listOf(*f, textattr::CATLIT)) |
                 LightStatusFlags(listOf(*f, attr::STATUS));
    }
    return QString::fromStdString(
        FormatLightText(character, group, period, height, range, flags, LightTextForm::Chart));
}

QString LightDescription(const Feature& light) { return LightDescriptionOf({&light}); }

void SoundingFigures(double depth, QString* whole, QString* tenths) {
    // Figures of 0 to 31 m in tenths and of whole metres to 12 000 m.
    constexpr int kTenths = 311, kWhole = 12001;
    static std::once_flag once;
    static std::vector<QString> byTenth, byMetre;
    std::call_once(once, [] {
        byTenth.resize(kTenths);
        byMetre.resize(kWhole);
        for (int i = 0; i < kTenths; ++i) byTenth[static_cast<size_t>(i)] = QString::number(i % 10);
        for (int i = 0; i < kWhole; ++i) byMetre[static_cast<size_t>(i)] = QString::number(i);
    });
    const double d = std::fabs(depth);
    tenths->clear();
    if (d < 31.0) {
        const long t = std::lround(d * 10.0);
        *whole = byMetre[static_cast<size_t>(t / 10)];
        if (t % 10) *tenths = byTenth[static_cast<size_t>(t)];
    } else {
        const long m = std::lround(std::floor(d));
        *whole = m < kWhole ? byMetre[static_cast<size_t>(m)] : QString::number(m);
    }
    if (depth < 0) whole->prepend(QLatin1Char('-'));
}

}  // namespace chartkernel
