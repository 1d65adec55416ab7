#include "chartinstall/loader_window_size.h"

namespace chartinstall {

void LoaderWindowSize::EndProgramSizing(int height) {
    currentHeight_ = height;
    inResize_ = false;
}

}  // namespace chartinstall
