#include "shell/text/text_file.h"

#include "platform/win/text_files.h"

namespace shell::text {

bool ReadTextFileAnyEncoding(const std::filesystem::path& file, std::string& text) {
    text.clear();
    return win::ReadTextFileAnyEncoding(file, &text);
}

}  // namespace shell::text
