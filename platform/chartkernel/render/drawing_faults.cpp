#include "platform/chartkernel/render/drawing_faults.h"

namespace chartkernel {

DrawingFaults& SharedDrawingFaults() {
    static DrawingFaults faults;
    return faults;
}

}  // namespace chartkernel
