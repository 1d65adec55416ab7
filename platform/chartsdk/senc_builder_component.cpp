#include "platform/chartsdk/senc_builder_component.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>

#include "platform/chartsdk/senc_workspaces.h"

namespace chartsdk {

namespace fs = std::filesystem;

namespace {

// A folder path from the variant: 8-bit text, either slash.
std::optional<fs::path> FolderOf(const SDKAny* path) {
    if (!path || path->tag != sdk::anytag::kString) return std::nullopt;
    std::string text = sdk::SDKStringToText(sdk::AnyStringPointer(*path));
    std::replace(text.begin(), text.end(), '\\', '/');
    std::error_code ec;
    if (text.empty() || !fs::is_directory(text, ec)) return std::nullopt;
    return fs::path(text);
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The serial file of the folder or of its ENC_ROOT.
std::optional<fs::path> SerialFile(const fs::path& folder) {
    for (const fs::path& dir : {folder, folder / "ENC_ROOT"}) {
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = Upper(it->path().filename().string());
            if ((name == "SERIAL.ENC" || name == "SERIAL.AIO") && it->is_regular_file(ec)) return it->path();
        }
    }
    return std::nullopt;
}

// The name of the first S-57 base cell below the folder, in name order
// ("XX123456.000"); at most a few thousand entries are looked at.
std::optional<std::string> FirstCell(const fs::path& folder) {
    std::optional<std::string> first;
    std::error_code ec;
    int looked = 0;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end && ++looked < 20000; it.increment(ec)) {
        const std::string name = Upper(it->path().filename().string());
        if (name.size() == 12 && name[8] == '.' && name.compare(9, 3, "000") == 0 && (!first || name < *first))
            first = name;
    }
    return first;
}

class SencBuilderObject final : public sdk::SDKObject<SencBuilderObject, sdk::gdb::senc::ISENCBuilder> {
public:
    SDKResult FindSourceDatabase(const SDKAny* path, bool* found, uint64_t* flags) override {
        if (!found || !flags) return sdk::SDK_E_BAD_ARGUMENT;
        *found = false;
        const auto folder = FolderOf(path);
        if (!folder) return SDK_OK;
        *found = SerialFile(*folder).has_value() || FirstCell(*folder).has_value();
        if (*found) *flags = 0;
        return SDK_OK;
    }

    SDKResult GetDataServerId(const SDKAny* path, char code[2]) override {
        if (!code) return sdk::SDK_E_BAD_ARGUMENT;
        const auto folder = FolderOf(path);
        if (!folder) return sdk::SDK_E_NOTHING_FOUND;
        std::string text;
        if (const auto serial = SerialFile(*folder)) {
            std::ifstream in(*serial, std::ios::binary);
            char head[2] = {0, 0};
            if (in.read(head, 2)) text.assign(head, 2);
        }
        if (text.size() != 2)
            if (const auto cell = FirstCell(*folder)) text = cell->substr(0, 2);
        if (text.size() != 2) return sdk::SDK_E_NOTHING_FOUND;
        code[0] = text[0];
        code[1] = text[1];
        return SDK_OK;
    }

    SDKResult InspectNavStick(const SDKAny* path, bool* found, uint64_t* flags) override {
        if (!found || !flags) return sdk::SDK_E_BAD_ARGUMENT;
        *found = false;
        *flags = 0;
        const auto folder = FolderOf(path);
        if (!folder) return SDK_OK;
        std::error_code ec;
        const fs::path enc = *folder / "ENC_ROOT";
        if (fs::is_directory(enc, ec) && (SerialFile(enc) || FirstCell(enc))) *flags |= 1;
        SencWorkspaceInfo senc;
        if (ReadSencWorkspace((*folder / "INFO" / "SENC").string(), &senc)) *flags |= 4;
        *found = *flags != 0;
        return SDK_OK;
    }
};

SDKResult MakeSencBuilder(sdk::ISDKComponent** out) {
    auto builder = SencBuilderObject::Make();
    return sdk::HandOut(static_cast<sdk::ISDKComponent*>(builder.Get()), out);
}

}  // namespace

void RegisterSencBuilderComponent() {
    static std::once_flag once;
    std::call_once(once, [] { sdk::RegisterSDKComponent("SENCBuilderCID", &MakeSencBuilder); });
}

}  // namespace chartsdk
