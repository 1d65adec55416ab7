#include "bridge/datum_table.h"

#include <array>
#include <cmath>

namespace bridge {
namespace {

// Reference ellipsoids of the published datum shifts.
constexpr Ellipsoid kAiry{6377563.396, 299.3249646};
constexpr Ellipsoid kModifiedAiry{6377340.189, 299.3249646};
constexpr Ellipsoid kAustralian{6378160.0, 298.25};
constexpr Ellipsoid kBessel{6377397.155, 299.1528128};
constexpr Ellipsoid kBesselNamibia{6377483.865, 299.1528128};
constexpr Ellipsoid kClarke1866{6378206.4, 294.9786982};
constexpr Ellipsoid kClarke1880{6378249.145, 293.465};
constexpr Ellipsoid kEverest1830{6377276.345, 300.8017};
constexpr Ellipsoid kEverestSabah{6377298.556, 300.8017};
constexpr Ellipsoid kEverest1956{6377301.243, 300.8017};
constexpr Ellipsoid kEverestMalaySing{6377304.063, 300.8017};
constexpr Ellipsoid kEverestPakistan{6377309.613, 300.8017};
constexpr Ellipsoid kModifiedFischer{6378155.0, 298.3};
constexpr Ellipsoid kHelmert{6378200.0, 298.3};
constexpr Ellipsoid kHough{6378270.0, 297.0};
constexpr Ellipsoid kIndonesian{6378160.0, 298.247};
constexpr Ellipsoid kInternational{6378388.0, 297.0};
constexpr Ellipsoid kKrassovsky{6378245.0, 298.3};
constexpr Ellipsoid kGrs80{6378137.0, 298.257222101};
constexpr Ellipsoid kSouthAmerican{6378160.0, 298.25};
constexpr Ellipsoid kWgs72{6378135.0, 298.26};
constexpr Ellipsoid kWgs84{6378137.0, 298.257223563};

constexpr std::array<DatumShift, kDatumCount> kDatums{{
    {"WGS 72", kWgs72, 0, 0, 0},  // corrected by its own formula
    {"WGS 84", kWgs84, 0, 0, 0},
    {"Adindan", kClarke1880, -166, -15, 204},
    {"Afgooye", kKrassovsky, -43, -163, 45},
    {"Ain el Abd 1970 (Bahrain)", kInternational, -150, -250, -1},
    {"Ain el Abd 1970 (Saudi Arabia)", kInternational, -143, -236, 7},
    {"American Samoa 1962", kClarke1866, -115, 118, 426},
    {"Anna 1 Astro 1965", kAustralian, -491, -22, 435},
    {"Antigua Island Astro 1943", kClarke1880, -270, 13, 62},
    {"Arc 1950 (mean)", kClarke1880, -143, -90, -294},
    {"Arc 1950 (Botswana)", kClarke1880, -138, -105, -289},
    {"Arc 1950 (Zimbabwe)", kClarke1880, -142, -96, -293},
    {"Arc 1960 (mean)", kClarke1880, -160, -6, -302},
    {"Arc 1960 (Kenya)", kClarke1880, -157, -2, -299},
    {"Ascension Island 1958", kInternational, -205, 107, 53},
    {"Astro Beacon E 1945", kInternational, 145, 75, -272},
    {"Astro DOS 71/4", kInternational, -320, 550, -494},
    {"Astro Tern Island 1961", kInternational, 114, -116, -333},
    {"Astronomical Station 1952", kInternational, 124, -234, -25},
    {"Australian Geodetic 1966", kAustralian, -133, -48, 148},
    {"Australian Geodetic 1984", kAustralian, -134, -48, 149},
    {"Ayabelle Lighthouse", kClarke1880, -79, -129, 145},
    {"Bellevue (IGN)", kInternational, -127, -769, 472},
    {"Bermuda 1957", kClarke1866, -73, 213, 296},
    {"Bissau", kInternational, -173, 253, 27},
    {"Bogota Observatory", kInternational, 307, 304, -318},
    {"Bukit Rimpah", kBessel, -384, 664, -48},
    {"Camp Area Astro", kInternational, -104, -129, 239},
    {"Campo Inchauspe", kInternational, -148, 136, 90},
    {"Canton Astro 1966", kInternational, 298, -304, -375},
    {"Cape", kClarke1880, -136, -108, -292},
    {"Cape Canaveral", kClarke1866, -2, 151, 181},
    {"Carthage", kClarke1880, -263, 6, 431},
    {"Chatham Island Astro 1971", kInternational, 175, -38, 113},
    {"Chua Astro", kInternational, -134, 229, -29},
    {"Corrego Alegre", kInternational, -206, 172, -6},
    {"Dabola", kClarke1880, -83, 37, 124},
    {"Deception Island", kClarke1880, 260, 12, -147},
    {"Djakarta (Batavia)", kBessel, -377, 681, -50},
    {"DOS 1968", kInternational, 230, -199, -752},
    {"Easter Island 1967", kInternational, 211, 147, 111},
    {"Estonia 1937", kBessel, 374, 150, 588},
    {"European 1950 (mean)", kInternational, -87, -98, -121},
    {"European 1950 (Western Europe)", kInternational, -87, -96, -120},
    {"European 1950 (England, Channel Islands)", kInternational, -86, -96, -120},
    {"European 1950 (Greece)", kInternational, -84, -95, -130},
    {"European 1950 (Norway, Finland)", kInternational, -87, -95, -120},
    {"European 1950 (Portugal, Spain)", kInternational, -84, -107, -120},
    {"European 1950 (Sicily)", kInternational, -97, -88, -135},
    {"European 1950 (Cyprus)", kInternational, -104, -101, -140},
    {"European 1950 (Egypt)", kInternational, -130, -117, -151},
    {"European 1950 (Iran)", kInternational, -117, -132, -164},
    {"European 1979", kInternational, -86, -98, -119},
    {"Fort Thomas 1955", kClarke1880, -7, 215, 225},
    {"Gan 1970", kInternational, -133, -321, 50},
    {"Geodetic Datum 1949", kInternational, 84, -22, 209},
    {"Graciosa Base SW 1948", kInternational, -104, 167, -38},
    {"Guam 1963", kClarke1866, -100, -248, 259},
    {"Gunung Segara", kBessel, -403, 684, 41},
    {"GUX 1 Astro", kInternational, 252, -209, -751},
    {"Herat North", kInternational, -333, -222, 114},
    {"Hjorsey 1955", kInternational, -73, 46, -86},
    {"Hong Kong 1963", kInternational, -156, -271, -189},
    {"Hu-Tzu-Shan", kInternational, -637, -549, -203},
    {"Indian (Bangladesh)", kEverest1830, 282, 726, 254},
    {"Indian (India, Nepal)", kEverest1956, 295, 736, 257},
    {"Indian (Pakistan)", kEverestPakistan, 283, 682, 231},
    {"Indian 1954", kEverest1830, 217, 823, 299},
    {"Indian 1960", kEverest1830, 198, 881, 317},
    {"Indian 1975", kEverest1830, 210, 814, 289},
    {"Indonesian 1974", kIndonesian, -24, -15, 5},
    {"Ireland 1965", kModifiedAiry, 506, -122, 611},
    {"ISTS 061 Astro 1968", kInternational, -794, 119, -298},
    {"ISTS 073 Astro 1969", kInternational, 208, -435, -229},
    {"Johnston Island 1961", kInternational, 189, -79, -202},
    {"Kandawala", kEverest1830, -97, 787, 86},
    {"Kerguelen Island 1949", kInternational, 145, -187, 103},
    {"Kertau 1948", kEverestMalaySing, -11, 851, 5},
    {"Kusaie Astro 1951", kInternational, 647, 1777, -1124},
    {"L.C. 5 Astro 1961", kClarke1866, 42, 124, 147},
    {"Leigon", kClarke1880, -130, 29, 364},
    {"Liberia 1964", kClarke1880, -90, 40, 88},
    {"Luzon (Philippines)", kClarke1866, -133, -77, -51},
    {"Luzon (Mindanao)", kClarke1866, -133, -79, -72},
    {"M'Poraloko", kClarke1880, -74, -130, 42},
    {"Mahe 1971", kClarke1880, 41, -220, -134},
    {"Massawa", kBessel, 639, 405, 60},
    {"Merchich", kClarke1880, 31, 146, 47},
    {"Midway Astro 1961", kInternational, 912, -58, 1227},
    {"Minna", kClarke1880, -92, -93, 122},
    {"Montserrat Island Astro 1958", kClarke1880, 174, 359, 365},
    {"Nahrwan (Oman)", kClarke1880, -247, -148, 369},
    {"Nahrwan (Saudi Arabia)", kClarke1880, -243, -192, 477},
    {"Nahrwan (United Arab Emirates)", kClarke1880, -249, -156, 381},
    {"Naparima BWI", kInternational, -10, 375, 165},
    {"North American 1927 (CONUS)", kClarke1866, -8, 160, 176},
    {"North American 1927 (Alaska)", kClarke1866, -5, 135, 172},
    {"North American 1927 (Canada)", kClarke1866, -10, 158, 187},
    {"North American 1927 (Caribbean)", kClarke1866, -3, 142, 183},
    {"North American 1927 (Central America)", kClarke1866, 0, 125, 194},
    {"North American 1927 (Mexico)", kClarke1866, -12, 130, 190},
    {"North American 1983", kGrs80, 0, 0, 0},
    {"North Sahara 1959", kClarke1880, -186, -93, 310},
    {"Observatorio Meteorologico 1939", kInternational, -425, -169, 81},
    {"Old Egyptian 1907", kHelmert, -130, 110, -13},
    {"Old Hawaiian", kClarke1866, 61, -285, -181},
    {"Oman", kClarke1880, -346, -1, 224},
    {"Ordnance Survey of Great Britain 1936", kAiry, 375, -111, 431},
    {"Pico de las Nieves", kInternational, -307, -92, 127},
    {"Pitcairn Astro 1967", kInternational, 185, 165, 42},
    {"Point 58", kClarke1880, -106, -129, 165},
    {"Pointe Noire 1948", kClarke1880, -148, 51, -291},
    {"Porto Santo 1936", kInternational, -499, -249, 314},
    {"Provisional South American 1956", kInternational, -288, 175, -376},
    {"Provisional South Chilean 1963", kInternational, 16, 196, 93},
    {"Puerto Rico", kClarke1866, 11, 72, -101},
    {"Pulkovo 1942", kKrassovsky, 28, -130, -95},
    {"Qatar National", kInternational, -128, -283, 22},
    {"Qornoq", kInternational, 164, 138, -189},
    {"Reunion", kInternational, 94, -948, -1262},
    {"Rome 1940", kInternational, -225, -65, 9},
    {"S-42 (Pulkovo 1942, Hungary)", kKrassovsky, 28, -121, -77},
    {"S-JTSK", kBessel, 589, 76, 480},
    {"Santo (DOS) 1965", kInternational, 170, 42, 84},
    {"Sao Braz", kInternational, -203, 141, 53},
    {"Sapper Hill 1943", kInternational, -355, 21, 72},
    {"Schwarzeck", kBesselNamibia, 616, 97, -251},
    {"South American 1969", kSouthAmerican, -57, 1, -41},
    {"South Asia", kModifiedFischer, 7, -10, -26},
    {"Tokyo", kBessel, -148, 507, 685},
    {"Zanderij", kInternational, -265, 120, -358},
}};

constexpr double kArcSecond = M_PI / (180.0 * 3600.0);

}  // namespace

const DatumShift* FindDatum(int number) {
    if (number < 1 || number > kDatumCount) return nullptr;
    return &kDatums[static_cast<std::size_t>(number - 1)];
}

std::string GetGeodeticDatumTypeName(int number) {
    const DatumShift* d = FindDatum(number);
    return d ? d->name : std::string();
}

void CalcCorrections(int number, double lat, double lon, double* dLat, double* dLon, int) {
    double outLat = 0, outLon = 0;
    const DatumShift* d = FindDatum(number);
    if (number == kDatumWgs72) {
        CalcCorrections_WGS72_WGS84(lat, lon, &outLat, &outLon);
    } else if (d && (d->dx != 0 || d->dy != 0 || d->dz != 0 || d->ellipsoid.a != kWgs84.a)) {
        // Standard Molodensky at height 0, from the datum's ellipsoid to WGS 84.
        const double a = d->ellipsoid.a, f = d->ellipsoid.Flattening();
        const double da = kWgs84.a - a, df = kWgs84.Flattening() - f;
        const double e2 = f * (2 - f);
        const double sinLat = std::sin(lat), cosLat = std::cos(lat);
        const double sinLon = std::sin(lon), cosLon = std::cos(lon);
        const double w = std::sqrt(1 - e2 * sinLat * sinLat);
        const double rn = a / w;                       // prime vertical radius
        const double rm = a * (1 - e2) / (w * w * w);  // meridian radius
        const double b = a * (1 - f);
        const double phi = (-d->dx * sinLat * cosLon - d->dy * sinLat * sinLon + d->dz * cosLat +
                            da * (rn * e2 * sinLat * cosLat) / a + df * (rm * a / b + rn * b / a) * sinLat * cosLat) /
                           rm;
        const double lam = (-d->dx * sinLon + d->dy * cosLon) / (rn * cosLat);
        outLat = phi / kArcSecond;
        outLon = lam / kArcSecond;
    }
    if (dLat) *dLat = outLat;
    if (dLon) *dLon = outLon;
}

void CalcCorrections_WGS72_WGS84(double lat, double, double* dLat, double* dLon, int) {
    // The published formula: a 4.5 m shift of the origin along the polar
    // axis, the change of flattening and a 0.554" turn of the longitudes.
    constexpr double kDeltaF = 0.3121057e-7;
    const double sinOne = std::sin(kArcSecond);
    if (dLat) *dLat = 4.5 * std::cos(lat) / (kWgs72.a * sinOne) + kDeltaF * std::sin(2 * lat) / sinOne;
    if (dLon) *dLon = 0.554;
}

}  // namespace bridge
