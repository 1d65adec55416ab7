#include "shell/settingsfile/mask_text.h"

#include "shell/navtex/navtex_mask.h"

namespace settingsfile {

void MaskTextToFlags(const std::string& text, const FieldRef& flags) {
    bool work[kNavtexMaskFlags] = {};
    for (int i = 0; i < kNavtexMaskFlags; ++i) work[i] = flags.flag(static_cast<std::size_t>(i));
    NavtexMaskToFlags(text, work, true);
    for (int i = 0; i < kNavtexMaskFlags; ++i) flags.setFlag(static_cast<std::size_t>(i), work[i]);
}

std::string FlagsToMaskText(const FieldRef& flags) {
    bool work[kNavtexMaskFlags] = {};
    for (int i = 0; i < kNavtexMaskFlags; ++i) work[i] = flags.flag(static_cast<std::size_t>(i));
    return NavtexFlagsToMask(work, kNavtexMaskFlags);
}

}  // namespace settingsfile
