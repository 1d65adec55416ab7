#pragma once

// What the portrayal's parts share: the S-57 attribute codes and values
// they read, a feature's attributes as numbers, the S-57 colours as chart
// colours, and the items they start from.

#include "platform/chartkernel/render/feature_portrayal.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <tuple>

#include "platform/chartkernel/render/date_window.h"
#include "platform/chartkernel/render/paint_workers.h"
#include "platform/chartkernel/small_scale_form.h"

namespace chartkernel::portrayal_tools {

// S-57 attribute codes read by the rules (beyond those of chart_feature.h).
constexpr uint16_t kBCNSHP = 2;
constexpr uint16_t kBOYSHP = 4;
constexpr uint16_t kCATCAM = 13;
constexpr uint16_t kCATHAF = 30;
constexpr uint16_t kCATLMK = 35;
constexpr uint16_t kCATLAM = 36;
constexpr uint16_t kCATMOR = 40;
constexpr uint16_t kCATSIL = 63;
constexpr uint16_t kCATWRK = 71;
constexpr uint16_t kCOLPAT = 76;
constexpr uint16_t kCONDTN = 81;
constexpr uint16_t kCONVIS = 83;
constexpr uint16_t kFUNCTN = 94;
constexpr uint16_t kORIENT = 117;
constexpr uint16_t kRESTRN = 131;
constexpr uint16_t kTOPSHP = 171;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

inline double number(const Feature& f, uint16_t code, double fallback = kNaN) {
    double v;
    return f.Number(code, &v) ? v : fallback;
}

inline int integer(const Feature& f, uint16_t code, int fallback = 0) {
    const AttributeValue* a = f.Find(code);
    if (!a) return fallback;
    if (a->kind == AttributeValue::Kind::List) return a->list.empty() ? fallback : a->list.front();
    double v;
    return a->AsDouble(&v) ? static_cast<int>(v) : fallback;
}

inline bool hasValue(const Feature& f, uint16_t code, int32_t value) {
    const AttributeValue* a = f.Find(code);
    if (!a) return false;
    if (a->kind == AttributeValue::Kind::List) return std::find(a->list.begin(), a->list.end(), value) != a->list.end();
    double v;
    return a->AsDouble(&v) && static_cast<int32_t>(v) == value;
}

// S-57 COLOUR values to chart colours.
inline Colour chartColour(int s57) {
    switch (s57) {
        case 1: return Colour::CHWHT;
        case 2: return Colour::CHBLK;
        case 3: return Colour::CHRED;
        case 4: return Colour::CHGRN;
        case 5: return Colour::RESBL;
        case 6: return Colour::CHYLW;
        case 7: return Colour::CHGRD;
        case 8: return Colour::CHBRN;
        case 9: return Colour::CHYLW;
        case 10: return Colour::CHMGD;
        case 11: return Colour::CHCOR;
        case 12: return Colour::CHMGD;
        case 13: return Colour::CHMGF;
        default: return Colour::CHGRD;
    }
}

inline void fillColours(const Feature& f, DisplayItem* item) {
    const AttributeValue* a = f.Find(attr::COLOUR);
    if (!a) return;
    auto take = [&](int c) {
        if (item->colourCount < item->colours.size()) item->colours[item->colourCount++] = chartColour(c);
    };
    if (a->kind == AttributeValue::Kind::List) {
        for (int c : a->list) take(c);
    } else {
        double v;
        if (a->AsDouble(&v)) take(static_cast<int>(v));
    }
}

// A line item, drawn over the fills of its priority.
inline DisplayItem strokeItem(uint8_t priority, Colour colour, double width, Qt::PenStyle pen = Qt::SolidLine) {
    DisplayItem item;
    item.kind = ItemKind::Stroke;
    item.layer = 1;
    item.priority = priority;
    item.colour = colour;
    item.width = static_cast<float>(width);
    item.penStyle = pen;
    return item;
}

inline QRectF around(const QPointF& p, double r) { return QRectF(p.x() - r, p.y() - r, 2 * r, 2 * r); }

}  // namespace chartkernel::portrayal_tools
