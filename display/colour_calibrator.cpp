#include "display/colour_calibrator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "chart/manager/debug_output.h"

namespace display::ColorCalibrator {

namespace {

constexpr char kUnitSeparator = 0x1F;

// The file's lines without their line ends, each cut at `limit` characters;
// none when the file cannot be read.
std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path& file, size_t limit) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > limit) line.resize(limit);
        lines.push_back(std::move(line));
    }
    return lines;
}

bool StartsWith(const std::string& text, const std::string& prefix, size_t at = 0) {
    return text.size() >= at + prefix.size() && text.compare(at, prefix.size(), prefix) == 0;
}

std::string Cut(std::string text, size_t limit) {
    if (text.size() > limit) text.resize(limit);
    return text;
}

bool Finite(double v) { return std::isfinite(v); }

Matrix Apply(const Matrix& m, const double v[3], double out[3]) {
    for (int r = 0; r < 3; ++r) out[r] = m[r * 3] * v[0] + m[r * 3 + 1] * v[1] + m[r * 3 + 2] * v[2];
    return m;
}

}  // namespace

std::string SplitField(const std::string& text, size_t at, size_t limit, char separator, size_t* next) {
    std::string field;
    size_t i = at;
    while (i < text.size() && field.size() < limit) {
        if (text[i] == separator) {
            ++i;
            if (next) *next = i;
            return field;
        }
        field += text[i++];
    }
    if (next) *next = i;
    return field;
}

std::optional<std::string> ReadConfigValue(const std::string& section, const std::string& key,
                                           const std::filesystem::path& file, size_t limit) {
    const auto lines = ReadLines(file, 1023);
    if (!lines) return std::nullopt;
    const std::string header = "[" + section + "]";
    bool inSection = false;
    for (const std::string& line : *lines) {
        if (StartsWith(line, "[")) {
            // Only the first section of the name is searched.
            if (inSection) return std::nullopt;
            inSection = StartsWith(line, header);
            continue;
        }
        if (!inSection) continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos || line.compare(0, eq, key) != 0 || eq != key.size()) continue;
        return Cut(line.substr(eq + 1), limit);
    }
    return std::nullopt;
}

void UvToXy(double* u, double* v) {
    const double d = 6 * *u - 16 * *v + 12;
    if (d == 0) {
        *u = *v = 0;  // no chromaticity: the matrix step refuses it
        return;
    }
    const double x = 9 * *u / d;
    const double y = 4 * *v / d;
    *u = x;
    *v = y;
}

std::optional<PhosphorChromaticities> ReadPhosphors(const std::filesystem::path& monitorFile) {
    const auto coord = ReadConfigValue("general", "coord", monitorFile);
    if (!coord) return std::nullopt;
    const auto xr = ReadConfigValue("gamma", "xr", monitorFile);
    if (!xr) return std::nullopt;
    PhosphorChromaticities p;
    auto number = [&](const char* key) {
        const auto v = ReadConfigValue("gamma", key, monitorFile);
        return v ? std::atof(v->c_str()) : 0.0;
    };
    p.x[0] = std::atof(xr->c_str());
    p.y[0] = number("yr");
    p.x[1] = number("xg");
    p.y[1] = number("yg");
    p.x[2] = number("xb");
    p.y[2] = number("yb");
    if (*coord == "uv")
        for (int i = 0; i < 3; ++i) UvToXy(&p.x[i], &p.y[i]);
    return p;
}

std::optional<LuminanceTable> ReadLuminance(int32_t steps, const std::filesystem::path& monitorFile) {
    if (steps <= 0) return std::nullopt;
    const auto unit = ReadConfigValue("general", "luminance", monitorFile);
    const double factor = unit && *unit == "fl" ? 3.42 : 1.0;
    static const char* const kSections[3] = {"red luminance", "green luminance", "blue luminance"};
    LuminanceTable table;
    for (int level = 0; level <= 255 && static_cast<int32_t>(table.size()) < steps; ++level) {
        const std::string key = std::to_string(level);
        const auto red = ReadConfigValue(kSections[0], key, monitorFile);
        if (!red) continue;
        LuminanceStep step;
        step.level = level;
        step.lum[0] = std::atof(red->c_str()) * factor;
        for (int gun = 1; gun < 3; ++gun) {
            const auto value = ReadConfigValue(kSections[gun], key, monitorFile);
            if (!value) return std::nullopt;
            step.lum[gun] = std::atof(value->c_str()) * factor;
        }
        table.push_back(step);
    }
    if (table.empty()) return std::nullopt;
    return table;
}

std::optional<ColourTable> read_color_table(const std::filesystem::path& colFile, const std::string& tableName) {
    const auto lines = ReadLines(colFile, 255);
    if (!lines) {
        chart::manager::DebugOutput("<ColorCalibrator read_color_table> failed to open file");
        return std::nullopt;
    }
    size_t i = 0;
    while (i < lines->size() && !(StartsWith((*lines)[i], "COLS") && StartsWith((*lines)[i], tableName, 19))) ++i;
    if (i == lines->size()) {
        chart::manager::DebugOutput("<ColorCalibrator read_color_table> can't find table");
        return std::nullopt;
    }
    ColourTable table;
    for (++i; i < lines->size(); ++i) {
        const std::string& line = (*lines)[i];
        if (StartsWith(line, "****")) return table;
        if (line.size() < 9) continue;  // no room for a colour after the field tag
        tagCOLOURTABLE row;
        size_t at = 9;
        row.token = SplitField(line, at, 5, kUnitSeparator, &at);
        row.x = std::atof(SplitField(line, at, 128, kUnitSeparator, &at).c_str());
        row.y = std::atof(SplitField(line, at, 128, kUnitSeparator, &at).c_str());
        row.L = std::atof(SplitField(line, at, 128, kUnitSeparator, &at).c_str());
        row.name = Cut(SplitField(line, at, 255, kUnitSeparator, &at), 31);
        if (row.L > table.referenceWhite) table.referenceWhite = row.L;
        table.rows.push_back(std::move(row));
    }
    chart::manager::DebugOutput("<ColorCalibrator read_color_table> premature end of file.");
    return std::nullopt;
}

std::optional<ColourTable> ReadPalFile(const std::filesystem::path& palFile, const std::string& tableName) {
    const auto lines = ReadLines(palFile, 255);
    if (!lines) {
        chart::manager::DebugOutput("<ColorCalibrator ReadPalFile> failed to open file");
        return std::nullopt;
    }
    size_t i = 0;
    while (i < lines->size() && !(StartsWith((*lines)[i], "Table:") && StartsWith((*lines)[i], tableName, 7))) ++i;
    // The line after the header is skipped whatever it holds.
    if (i + 1 >= lines->size()) {
        chart::manager::DebugOutput("<ColorCalibrator ReadPalFile> can't find table");
        return std::nullopt;
    }
    ColourTable table;
    for (i += 2; i < lines->size(); ++i) {
        const std::string& line = (*lines)[i];
        tagCOLOURTABLE row;
        size_t at = 0;
        row.token = Cut(SplitField(line, at, 128, ';', &at), 31);
        row.name = Cut(SplitField(line, at, 128, ';', &at), 31);
        row.x = std::atof(SplitField(line, at, 128, ';', &at).c_str());
        row.y = std::atof(SplitField(line, at, 128, ';', &at).c_str());
        row.L = std::atof(SplitField(line, at, 128, ';', &at).c_str());
        row.R = static_cast<int32_t>(std::atol(SplitField(line, at, 128, ';', &at).c_str()));
        row.G = static_cast<int32_t>(std::atol(SplitField(line, at, 128, ';', &at).c_str()));
        row.B = static_cast<int32_t>(std::atol(SplitField(line, at, 128, ';', &at).c_str()));
        if (row.L > table.referenceWhite) table.referenceWhite = row.L;
        const bool last = StartsWith(line, "RES05") || StartsWith(line, "BKAJ2");
        table.rows.push_back(std::move(row));
        if (last) return table;
    }
    chart::manager::DebugOutput("<ColorCalibrator ReadPalFile> premature end of file.");
    return std::nullopt;
}

std::optional<Matrix> PhosphorMatrix(const PhosphorChromaticities& p) {
    Matrix m{};
    for (int gun = 0; gun < 3; ++gun) {
        if (p.y[gun] == 0 || !Finite(p.x[gun]) || !Finite(p.y[gun])) return std::nullopt;
        m[0 * 3 + gun] = p.x[gun] / p.y[gun];
        m[1 * 3 + gun] = 1.0;
        m[2 * 3 + gun] = (1 - p.x[gun] - p.y[gun]) / p.y[gun];
    }
    return m;
}

std::optional<Matrix> InvertMatrix(const Matrix& m) {
    auto at = [&](int r, int c) { return m[r * 3 + c]; };
    auto cofactor = [&](int r, int c) {
        const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
        return at(r1, c1) * at(r2, c2) - at(r1, c2) * at(r2, c1);
    };
    const double det = at(0, 0) * cofactor(0, 0) + at(0, 1) * cofactor(0, 1) + at(0, 2) * cofactor(0, 2);
    if (det == 0 || !Finite(det)) return std::nullopt;
    Matrix inv{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) inv[r * 3 + c] = cofactor(c, r) / det;  // adjugate: transposed cofactors
    for (double v : inv)
        if (!Finite(v)) return std::nullopt;
    return inv;
}

int32_t LuminanceToLevel(const double wanted[3], const LuminanceTable& t, int gun) {
    if (t.empty() || gun < 0 || gun > 2) return 0;
    const double lw = wanted[gun];
    auto clampLevel = [](double v) { return static_cast<int32_t>(std::clamp(std::trunc(v + 0.5), 0.0, 255.0)); };
    if (!(lw == lw)) return 0;  // not a number
    if (lw > t[0].lum[gun]) {
        for (size_t i = 0; i + 1 < t.size(); ++i) {
            const double a = t[i].lum[gun], b = t[i + 1].lum[gun];
            if (a <= lw && lw <= b) {
                if (b == a) return clampLevel(t[i].level);
                return clampLevel((lw - a) / (b - a) * (t[i + 1].level - t[i].level) + t[i].level);
            }
        }
        return 255;
    }
    if (t[0].lum[gun] == 0 || lw == 0) return 0;
    // Below the first step (a negative wanted luminance is out of the gamut): 0 at most.
    return clampLevel(t[0].level * lw / t[0].lum[gun]);
}

double LevelToLuminance(int32_t level, const LuminanceTable& t, int gun) {
    if (gun < 0 || gun > 2) return 255.0;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        const int32_t a = t[i].level, b = t[i + 1].level;
        if (a <= level && level <= b) {
            if (a == b) return t[i].lum[gun];
            return t[i].lum[gun] + static_cast<double>(level - a) / (b - a) * (t[i + 1].lum[gun] - t[i].lum[gun]);
        }
    }
    return 255.0;
}

double ColourDifference(const double c1[3], bool c1IsXyY, const double c2[3], bool c2IsXyY, double referenceWhite) {
    double uv[2][3];  // L*, u', v' per colour
    const double* in[2] = {c1, c2};
    const bool xyY[2] = {c1IsXyY, c2IsXyY};
    if (!(referenceWhite > 0)) return 0;  // no white to relate the luminances to
    for (int k = 0; k < 2; ++k) {
        double X = in[k][0], Y = in[k][1], Z = in[k][2];
        if (xyY[k]) {
            Y = in[k][2];
            if (Y == 0 || in[k][1] == 0) return 0;
            X = in[k][0] / in[k][1] * Y;
            Z = (1 - in[k][0] - in[k][1]) / in[k][1] * Y;
        }
        const double d = X + 15 * Y + 3 * Z;
        if (d == 0) return 0;
        const double ratio = Y / referenceWhite;
        uv[k][0] = ratio >= 0.01 ? 116 * std::cbrt(ratio) - 16 : 903.3 * ratio;
        uv[k][1] = 4 * X / d;
        uv[k][2] = 9 * Y / d;
    }
    const double u1 = 13 * uv[0][0] * (uv[0][1] - 0.1978), v1 = 13 * uv[0][0] * (uv[0][2] - 0.4684);
    const double u2 = 13 * uv[1][0] * (uv[1][1] - 0.1978), v2 = 13 * uv[1][0] * (uv[1][2] - 0.4684);
    return std::sqrt((u2 - u1) * (u2 - u1) + (v2 - v1) * (v2 - v1));
}

bool CalibrateColour(const Matrix& m, const Matrix& inverse, tagCOLOURTABLE& row, const LuminanceTable& table,
                     double referenceWhite) {
    if (row.y == 0 || !Finite(row.x) || !Finite(row.y) || !Finite(row.L)) return false;
    const double xyz[3] = {row.x / row.y * row.L, row.L, (1 - row.x - row.y) / row.y * row.L};
    double guns[3];
    Apply(inverse, xyz, guns);
    int32_t level[3];
    double shown[3];
    for (int g = 0; g < 3; ++g) level[g] = LuminanceToLevel(guns, table, g);
    for (int g = 0; g < 3; ++g) shown[g] = LevelToLuminance(level[g], table, g);
    double shownXyz[3];
    Apply(m, shown, shownXyz);
    const double wanted[3] = {row.x, row.y, row.L};
    const double dE = ColourDifference(wanted, true, shownXyz, false, referenceWhite);
    if (!Finite(dE)) return false;
    row.R = level[0];
    row.G = level[1];
    row.B = level[2];
    row.dE = dE;
    return true;
}

bool FormatReportLine(const std::string& format, const tagCOLOURTABLE& row, const std::string& marker,
                      std::string* out) {
    enum Arg { Text, Real, Integer };
    static constexpr Arg kArgs[] = {Text, Text, Real, Real, Real, Integer, Integer, Integer, Real, Text};
    std::string result;
    size_t next = 0;
    for (size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            result += format[i++];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            result += '%';
            i += 2;
            continue;
        }
        // %[flags][width][.precision][l]conversion, rebuilt from what was checked.
        size_t j = i + 1;
        while (j < format.size() && std::string_view("-+ #0").find(format[j]) != std::string_view::npos) ++j;
        size_t digits = 0;
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])) && digits++ < 3) ++j;
        if (j < format.size() && format[j] == '.') {
            ++j;
            digits = 0;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])) && digits++ < 3) ++j;
        }
        std::string directive = format.substr(i, j - i);
        const bool wide = j < format.size() && format[j] == 'l';
        if (wide) ++j;
        if (j >= format.size() || next >= std::size(kArgs)) return false;
        const char conversion = format[j];
        if (wide && conversion == 's') return false;  // no wide texts here
        char buf[512];
        switch (kArgs[next]) {
            case Text: {
                if (conversion != 's') return false;
                const std::string& text = next == 0 ? row.token : next == 1 ? row.name : marker;
                std::snprintf(buf, sizeof buf, (directive + 's').c_str(), text.c_str());
                break;
            }
            case Real: {
                if (std::string_view("fFeEgG").find(conversion) == std::string_view::npos) return false;
                const double v = next == 2 ? row.x : next == 3 ? row.y : next == 4 ? row.L : row.dE;
                std::snprintf(buf, sizeof buf, (directive + conversion).c_str(), v);
                break;
            }
            case Integer: {
                if (conversion != 'd' && conversion != 'i') return false;
                const int32_t v = next == 5 ? row.R : next == 6 ? row.G : row.B;
                std::snprintf(buf, sizeof buf, (directive + 'd').c_str(), static_cast<int>(v));
                break;
            }
        }
        result += buf;
        ++next;
        i = j + 1;
    }
    if (out) *out = std::move(result);
    return true;
}

int32_t WriteCalibratedTable(const std::filesystem::path& calFile, const ColourTable& table,
                             const std::string& tableName, const std::filesystem::path& monitorFile) {
    std::error_code ec;
    if (std::filesystem::exists(calFile, ec)) return 0;
    std::ofstream out(calFile, std::ios::binary);
    if (!out) return -1;
    const double threshold = std::atof(ReadConfigValue("general", "threshold", monitorFile, 255).value_or("0").c_str());
    const std::string marker = ReadConfigValue("general", "error_marker", monitorFile, 255).value_or("");
    std::string format = ReadConfigValue("general", "output_format", monitorFile, 255).value_or("");
    tagCOLOURTABLE probe;
    if (format.empty() || !FormatReportLine(format, probe, marker, nullptr)) {
        if (!format.empty()) chart::manager::DebugOutput("<ColorCalibrator WriteCalibratedTable> output_format does not fit a report line");
        format = kDefaultReportFormat;
    }
    out << "\r\n\r\n\r\nTable: " << tableName << "\r\n\r\n";
    for (const tagCOLOURTABLE& row : table.rows) {
        std::string line;
        FormatReportLine(format, row, row.dE > threshold ? marker : std::string(), &line);
        out << line << "\r\n";
    }
    out << "\r\n\r\n\r\n";
    out.flush();
    return out ? 0 : -1;
}

}  // namespace display::ColorCalibrator
