#include "chartinstall/installer_edges.h"

namespace chartinstall {

win::EdgeFailures& InstallerEdges() {
    static win::EdgeFailures edges("chart installer");
    return edges;
}

const win::FailureCounts& InstallerFailures() { return InstallerEdges().Counts(); }

}  // namespace chartinstall
