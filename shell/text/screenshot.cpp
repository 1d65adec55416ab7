#include "shell/text/screenshot.h"

#include "shell/text/ship_time.h"

#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <system_error>

namespace shell::text {

namespace {

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

}  // namespace

std::filesystem::path ScreenshotFilePath(const std::filesystem::path& screensFolder, double dateTime) {
    DateTimeParts parts;
    if (!DecodeDateTime(dateTime, parts)) return {};
    char stem[64];
    std::snprintf(stem, sizeof stem, "%02d%02d%02d%02d%02d%02d", parts.year - 2000, parts.month, parts.day, parts.hour,
                  parts.minute, parts.second);
    std::filesystem::path path = screensFolder / (std::string(stem) + ".jpg");
    std::error_code ec;
    for (int copy = 2; std::filesystem::exists(path, ec) && copy < 10000; ++copy)
        path = screensFolder / (std::string(stem) + "_" + std::to_string(copy) + ".jpg");
    return path;
}

bool SaveScreenshot(const std::filesystem::path& programFolder, std::string* error) {
    const std::filesystem::path folder = programFolder / "Screens";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        SetError(error, "Cannot create file \"" + folder.string() + "\": folder not found");
        return false;
    }
    const std::filesystem::path path = ScreenshotFilePath(folder, NowDateTime());
    if (path.empty()) {
        SetError(error, "Clock cannot be read");
        return false;
    }
    QScreen* screen =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    if (screen == nullptr) {
        SetError(error, "Screen cannot be read");
        return false;
    }
    const QPixmap picture = screen->grabWindow(0);
    if (picture.isNull()) {
        SetError(error, "Screen cannot be read");
        return false;
    }
    if (!picture.save(QFile::decodeName(path.c_str()), "JPG")) {
        SetError(error, "Cannot create file \"" + path.string() + "\"");
        return false;
    }
    return true;
}

}  // namespace shell::text
