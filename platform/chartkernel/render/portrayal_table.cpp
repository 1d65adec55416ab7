#include "platform/chartkernel/render/portrayal_table.h"

#include <algorithm>
#include <array>

namespace chartkernel {

namespace {

using C = Colour;
using D = DisplayCategory;
using R = DrawRule;

// Sorted by code.
constexpr ClassPortrayal kRows[] = {
    {1, "ADMARE", D::Other, 36050, R::AreaDashed, 3, C::CHGRF},
    {2, "AIRARE", D::Other, 32240, R::AreaPlain, 3, C::CHBRN},
    {3, "ACHBRT", D::Standard, 26220, R::AreaDashed, 3, C::CHMGF},
    {4, "ACHARE", D::Standard, 26220, R::AreaDashed, 3, C::CHMGF},
    {5, "BCNCAR", D::Standard, 27020, R::Beacon, 8, C::CHBLK},
    {6, "BCNISD", D::Standard, 27020, R::Beacon, 8, C::CHBLK},
    {7, "BCNLAT", D::Standard, 27020, R::Beacon, 8, C::CHBLK},
    {8, "BCNSAW", D::Standard, 27020, R::Beacon, 8, C::CHBLK},
    {9, "BCNSPP", D::Standard, 27020, R::Beacon, 8, C::CHBLK},
    {10, "BERTHS", D::Other, 32440, R::AreaPlain, 5, C::CHGRD},
    {11, "BRIDGE", D::Base, 12210, R::Line, 8, C::CHGRD},
    {12, "BUISGL", D::Other, 32220, R::Landmark, 5, C::CHBLK},
    {13, "BUAARE", D::Standard, 22240, R::AreaFilled, 3, C::CHBRN},
    {14, "BOYCAR", D::Standard, 27010, R::Buoy, 8, C::CHBLK},
    {15, "BOYINB", D::Standard, 27010, R::Buoy, 8, C::CHBLK},
    {16, "BOYISD", D::Standard, 27010, R::Buoy, 8, C::CHBLK},
    {17, "BOYLAT", D::Standard, 27010, R::Buoy, 8, C::CHBLK},
    {18, "BOYSAW", D::Standard, 27010, R::Buoy, 8, C::CHBLK},
    {19, "BOYSPP", D::Standard, 27010, R::Buoy, 8, C::CHBLK},
    {20, "CBLARE", D::Other, 34030, R::AreaDashed, 3, C::CHMGD},
    {21, "CBLOHD", D::Base, 12210, R::LineDashed, 6, C::CHGRD},
    {22, "CBLSUB", D::Other, 34070, R::LineDashed, 5, C::CHMGD},
    {23, "CANALS", D::Base, 12420, R::AreaFilled, 2, C::DEPVS},
    {26, "CAUSWY", D::Standard, 22010, R::Line, 6, C::CSTLN},
    {27, "CTNARE", D::Standard, 26150, R::AreaDashed, 3, C::CHMGD},
    {30, "COALNE", D::Base, 12410, R::Coastline, 7, C::CSTLN},
    {34, "CONVYR", D::Base, 12210, R::Line, 8, C::CHGRD},
    {39, "DAYMAR", D::Standard, 27025, R::Beacon, 8, C::CHBLK},
    {42, "DEPARE", D::Base, 13030, R::DepthArea, 1, C::DEPDW},
    {43, "DEPCNT", D::Other, 33020, R::DepthContour, 5, C::DEPCN},
    {46, "DRGARE", D::Base, 13030, R::DepthArea, 1, C::DEPDW},
    {48, "DMPGRD", D::Standard, 26240, R::AreaDashed, 3, C::CHMGF},
    {51, "FAIRWY", D::Standard, 26050, R::AreaDashed, 3, C::CHGRD},
    {53, "FERYRT", D::Standard, 25030, R::LineDashed, 4, C::CHMGD},
    {55, "FSHFAC", D::Standard, 26210, R::PointGeneric, 5, C::CHGRD},
    {58, "FOGSIG", D::Standard, 27080, R::Hidden, 8, C::CHMGD},
    {63, "HRBARE", D::Other, 36020, R::AreaDashed, 3, C::CHGRF},
    {64, "HRBFAC", D::Other, 32410, R::PointGeneric, 5, C::CHBLK},
    {65, "HULKES", D::Base, 12410, R::AreaFilled, 6, C::CHBRN},
    {69, "LAKARE", D::Standard, 22010, R::AreaFilled, 2, C::DEPVS},
    {71, "LNDARE", D::Base, 12010, R::Land, 2, C::LANDA},
    {72, "LNDELV", D::Other, 32010, R::Hidden, 5, C::LANDF},
    {73, "LNDRGN", D::Standard, 21060, R::Hidden, 3, C::CHBLK},
    {74, "LNDMRK", D::Standard, 22220, R::Landmark, 8, C::CHBLK},
    {75, "LIGHTS", D::Standard, 27070, R::Light, 8, C::LITYW},
    {76, "LITFLT", D::Standard, 27010, R::Buoy, 8, C::CHBLK},
    {77, "LITVES", D::Standard, 27011, R::Buoy, 8, C::CHBLK},
    {84, "MORFAC", D::Other, 32440, R::PointGeneric, 7, C::CHBLK},
    {85, "NAVLNE", D::Standard, 25010, R::LineDashed, 4, C::CHGRD},
    {86, "OBSTRN", D::Other, 34050, R::Obstruction, 5, C::CHBLK},
    {90, "PILPNT", D::Base, 12410, R::PointGeneric, 7, C::CHBLK},
    {92, "PIPARE", D::Other, 34030, R::AreaDashed, 3, C::CHGRD},
    {94, "PIPSOL", D::Other, 34070, R::LineDashed, 5, C::CHGRD},
    {95, "PONTON", D::Base, 12410, R::AreaFilled, 6, C::CHBRN},
    {102, "RADSTA", D::Other, 38010, R::PointGeneric, 8, C::CHMGD},
    {103, "RTPBCN", D::Standard, 27210, R::Hidden, 8, C::CHMGD},
    {109, "RECTRC", D::Standard, 25020, R::Line, 4, C::CHGRD},
    {112, "RESARE", D::Standard, 26010, R::AreaDashed, 3, C::CHMGD},
    {114, "RIVERS", D::Base, 12420, R::AreaFilled, 2, C::DEPVS},
    {119, "SEAARE", D::Standard, 21060, R::Hidden, 3, C::CHBLK},
    {121, "SBDARE", D::Other, 34010, R::Hidden, 4, C::CHGRD},
    {122, "SLCONS", D::Base, 12410, R::Coastline, 7, C::CSTLN},
    {129, "SOUNDG", D::Other, 33010, R::Soundings, 6, C::SNDG1},
    {144, "TOPMAR", D::Standard, 27050, R::Hidden, 8, C::CHBLK},
    {148, "TSSLPT", D::Standard, 25010, R::AreaDashed, 4, C::TRFCD},
    {153, "UWTROC", D::Other, 34050, R::Rock, 5, C::CHBLK},
    {154, "UNSARE", D::Base, 11050, R::NoDataArea, 1, C::NODTA},
    {159, "WRECKS", D::Other, 34050, R::Wreck, 5, C::CHBLK},
    // The kernel's tide and stream station classes (tidal information groups).
    {53360, "TS_PRH", D::Other, 33060, R::PointGeneric, 5, C::CHMGD},
    {53361, "TS_PNH", D::Other, 33060, R::PointGeneric, 5, C::CHMGD},
    {53362, "T_HMON", D::Other, 33050, R::PointGeneric, 5, C::CHMGD},
    {53363, "TS_PAD", D::Other, 33060, R::PointGeneric, 5, C::CHMGD},
};

constexpr ClassPortrayal kUnknown{0, "", D::Standard, vg::kUnknownObject, R::Unknown, 5, C::CHMGD};
constexpr ClassPortrayal kHidden{0, "", D::Other, 0, R::Hidden, 0, C::CHBLK};

}  // namespace

const ClassPortrayal& PortrayalOf(uint16_t classCode) {
    const auto* end = std::end(kRows);
    const auto* it = std::lower_bound(std::begin(kRows), end, classCode,
                                      [](const ClassPortrayal& row, uint16_t code) { return row.code < code; });
    if (it != end && it->code == classCode) return *it;
    return (classCode < 300 || classCode >= 17000) ? kUnknown : kHidden;
}

DisplayCategory CategoryOfGroup(int32_t viewingGroup) {
    if (viewingGroup >= 10000 && viewingGroup < 20000) return DisplayCategory::Base;
    if (viewingGroup >= 20000 && viewingGroup < 30000) return DisplayCategory::Standard;
    return DisplayCategory::Other;
}

}  // namespace chartkernel
