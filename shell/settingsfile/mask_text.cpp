#include "shell/settingsfile/mask_text.h"

#include "shell/navtex/navtex_mask.h"

namespace settingsfile {

void MaskTextToFlags(const std::string& text, const FieldRef& flags) {
    bool work[shell::navtex::kNavtexMaskFlags] = {};
    for (int i = 0; i < shell::navtex::kNavtexMaskFlags; ++i) work[i] = flags.flag(static_cast<std::size_t>(i));
    shell::navtex::NavtexMaskToFlags(text, work, true);
    for (int i = 0; i < shell::navtex::kNavtexMaskFlags; ++i) flags.setFlag(static_cast<std::size_t>(i), work[i]);
}

std::string FlagsToMaskText(const FieldRef& flags) {
    bool work[shell::navtex::kNavtexMaskFlags] = {};
    for (int i = 0; i < shell::navtex::kNavtexMaskFlags; ++i) work[i] = flags.flag(static_cast<std::size_t>(i));
    return shell::navtex::NavtexFlagsToMask(work, shell::navtex::kNavtexMaskFlags);
}

}  // namespace settingsfile
