#include "S63Loader/status_texts.h"

#include <array>

namespace s63loader {

namespace {

struct StatusRow {
    int32_t code;
    const char* text;
};

constexpr const char* kCrcText =
    "SSE 16 - ENC CRC value is incorrect. Contact your data supplier as ENC(s) may be corrupted or missing data.";

constexpr StatusRow kStatusTexts[] = {
    {4, "Skipped"},
    {3, "Finished"},
    {1, "Success, but no dataserver specified"},
    {0, "Success"},
    {-1, "Unspecified error"},
    {-2, "Invalid argument"},
    {-3, "Exception occurred"},
    {-4, "Cryptographic error"},
    {-6, "Checksum incorrect"},
    {-11, "System files not found!"},
    {-12, "The file could not be written; it was not saved."},
    {-15, "Error initializing Z-Ivi interfaces"},
    {-17, "Error in Z-Ivi registry settings"},
    {-21, "SSE 03 - SA Signed Data Server Certificate is invalid"},
    {-22,
     "SSE 08 - SA Digital Certificate (X509) file incorrect format. A valid certificate can be obtained from "
     "the IHO website or your data supplier"},
    {-23,
     "SSE 07 - SA signed DS Certificate file is not available. A valid certificate can be obtained from the "
     "IHO website or your data supplier"},
    {-24,
     "SSE 06 - The SA Digital Certificate (X509) is invalid. The SA may have issued a new public key or the "
     "ENC may originate from another service. A new SA public key can be obtained from the IHO website or from "
     "your data supplier"},
    {-25,
     "SSE 05 - SA Digital Certificate (X509) file is not available. A valid certificate can be obtained from "
     "the IHO website or your data supplier"},
    {-26, "SSE 24 - ENC Signature format incorrect, contact your data supplier."},
    {-27, "ENC signature file not found"},
    {-28, kCrcText},
    {-29, "SSE 09 - ENC Signature is invalid"},
    {-30, "ENC file not found"},
    {-31, "ENC file cannot be unpacked or its CRC cannot be computed"},
    {-32, "ENC Edition number is invalid"},
    {-33, "ENC Update number is invalid"},
    {-35, "No valid chart data found in selected location"},
    {-36, "SERIAL.ENC file is invalid"},
    {-37, "This system does not support the S63 version of specified data"},
    {-39, "CATALOG.031 file is invalid"},
    {-40, "Critical unspecified error"},
    {-41, "Unable to initialize GeoDatabase components"},
    {-42, "SA digital certificate has not yet been trusted"},
    {-43, "Certificate has not yet been trusted"},
    {-46, kCrcText},
    {-47,
     "SSE 22 - Digital Certificate (X509) has expired. A new public key can be obtained from your data "
     "supplier."},
    {-48,
     "SSE 22 - SA Digital Certificate (X509) has expired. A new SA public key can be obtained from the IHO "
     "website or from your data supplier."},
    {-51,
     "SSE 02 - Format of SA Self Signed Key file is incorrect. A new SA public key can be obtained from the "
     "IHO website or from your data supplier."},
    {-56, "Error while performing a filesystem operation."},
    {-57, "Error in database of installed base media."},
    {-58, "STATUS.LST file is invalid."},
    {-59, "PRODUCTS.TXT file is invalid."},
    {-60,
     "SSE 23 - Non sequential update, previous update(s) missing try reloading from the base media. If the "
     "problem persists contact your data supplier."},
    {-63, "Aborted by user."},
    {-64, "Format error loading chart database status file."},
    {-65, "Format error loading list of S57 outdated charts."},
};

struct DataServer {
    const char* code;
    const char* name;  // code page 1252
};

constexpr std::array<DataServer, 32> kDataServers{{
    {"PM", "Primar"},
    {"GB", "United Kingdom Hydrographic Office (AVCS)"},
    {"AU", "Australian Hydrographic Service"},
    {"AZ", "Azerbaijan Navy, Service of Navigation and Okeanography Service"},
    {"86", "Beijing Situo Ocean Information Technology Co., Ltd"},
    {"49", "ChartWorld GmbH & Co KG"},
    {"CL", "Chilean Hydrographic Office (SHOA)"},
    {"C1", "China Navigation Publications Press (NGD of the Chinese Navy)"},
    {"48", "Z-Ivi Norway AS / Z-Ivi India Pvt. Ltd."},
    {"31", "Datema Delfzijl"},
    {"PE",
     "Direcci\xf3n de Hidrograf\xed"
     "a y Navegaci\xf3n de la Marina"},
    {"RO", "Directia Hidrografica Maritima"},
    {"47", "ECC AS"},
    {"CN", "Electronic Navigational Chart Centre, China MSA"},
    {"IN", "Indian National Hydrographic Office (INHO)"},
    {"ID", "Indonesian Hydro-Oceanographic Office"},
    {"JP", "Japan Hydrographic & Oceanographic Dept."},
    {"81", "Japan Hydrographic Association"},
    {"44", "Kelvin Hughes"},
    {"50", "Maris"},
    {"MY", "National Hydrographic Centre"},
    {"KR", "National Oceanographic Research Institute (NORI)"},
    {"NO", "Norwegian Hydrographic Service"},
    {"TR", "Office of Navigation, Hydrography and Oceanography, Turkey"},
    {"PT", "Portuguese Hydrographic Office "},
    {"34", "Satlink"},
    {"7C", "SevenCs AG & Co KG"},
    {"TH", "Thailand Hydrographic Office"},
    {"2T", "Transas"},
    {"UA", "Ukraine State Hydrographic Service"},
    {"J7", "ChartCo OCEANS ENC Service"},
    {"6N", "Razava"},
}};

}  // namespace

const char* S63StatusText(int32_t status) {
    for (const StatusRow& row : kStatusTexts)
        if (row.code == status) return row.text;
    return "Unknown";
}

int DataServerCount() { return static_cast<int>(kDataServers.size()); }

std::string DataServerCode(int index) {
    if (index < 0 || index >= DataServerCount()) return {};
    return kDataServers[static_cast<size_t>(index)].code;
}

std::string DataServerName(int index) {
    if (index < 0 || index >= DataServerCount()) return {};
    return kDataServers[static_cast<size_t>(index)].name;
}

int FindDataServer(const std::string& code) {
    if (code.empty()) return -1;
    for (int i = 0; i < DataServerCount(); ++i)
        if (DataServerCode(i) == code) return i;
    return -1;
}

}  // namespace s63loader
