#include "bridge/screenshot_list.h"

#include <algorithm>
#include <cctype>

#include "bridge/sprintf.h"
#include "shell/text/socket_errors.h"
#include "platform/win/ole_date.h"

namespace bridge {

std::vector<ScreenshotEntry> ListScreenshots(const std::filesystem::path& folder) {
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::vector<ScreenshotEntry> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        const auto digits = [](auto from, auto to) {
            return std::all_of(from, to, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
        };
        if (name.size() < 16 || name.substr(name.size() - 4) != ".jpg" || !digits(name.begin(), name.begin() + 12))
            continue;
        // A further screenshot of the same second: "_n" before the extension.
        if (name.size() > 16 && (name[12] != '_' || name.size() < 18 || !digits(name.begin() + 13, name.end() - 4)))
            continue;
        int v[6];
        for (int i = 0; i < 6; ++i) v[i] = (name[2 * i] - '0') * 10 + (name[2 * i + 1] - '0');
        double t = 0;
        if (!win::EncodeDateTime(2000 + v[0], v[1], v[2], v[3], v[4], v[5], 0, &t)) continue;
        out.push_back({name, Sprintf("%02d.%s %02d\t%02d:%02d:%02d", v[2], kMonths[v[1] - 1], v[0], v[3], v[4], v[5])});
    }
    if (out.size() > 100) out.erase(out.begin(), out.end() - 100);
    return out;
}

ScreenLayout LayoutScreenDialog(std::size_t n, bool listShown, int formHeight) {
    ScreenLayout l;
    if (n == 0) {
        l.shotTop = 0;
        l.closeTop = 28;
        l.panelHeight = 55;
        listShown = false;
    } else {
        l.listButton = true;
        if (!listShown) {
            l.panelHeight = 81;
            l.shotTop = 28;
            l.closeTop = 55;
        } else {
            l.panelHeight = 109;
            l.showTop = 28;
            l.shotTop = 55;
            l.closeTop = 83;
        }
    }
    l.listBox = l.showButton = listShown;
    l.formHeight = l.panelHeight + 33;
    if (listShown) {
        l.shotCaption = "Export";
        l.formHeight = formHeight > l.panelHeight + 33
                           ? formHeight
                           : l.panelHeight + 33 + std::min(22 * static_cast<int>(n) + 4, 500);
    }
    return l;
}

ExportResult ExportScreenshots(const std::filesystem::path& folder, const std::vector<std::string>& selected,
                               const std::filesystem::path& target) {
    ExportResult r;
    for (const std::string& name : selected) {
        // Names come from our own listing: a bare file name, never a path.
        if (name.find('/') != std::string::npos || name == ".." || name.empty()) continue;
        const auto to = selected.size() < 2 ? target : target.parent_path() / name;
        std::error_code ec;
        std::filesystem::copy_file(folder / name, to, std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) {
            shell::text::SystemErrorText(ec.value(), r.error);
            break;
        }
        ++r.copied;
    }
    return r;
}

}  // namespace bridge
