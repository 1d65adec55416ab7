#include "display/map_config_table.h"

#include "display/map_config.h"

namespace display {

namespace {
constexpr int32_t B = vtBool, I = vtInteger, D = vtDouble;
constexpr MapConfigLinkRow V(int32_t code) { return {lkViewingGroup, code}; }
constexpr MapConfigLinkRow P(int32_t code) { return {lkDisplayParameter, code}; }
constexpr MapConfigLinkRow N(int32_t code) { return {lkInvertedDisplayParameter, code}; }
constexpr MapConfigLinkRow none{lkNone, 0};
}  // namespace

// Viewing-group ids are those of the default tree; 12 and 13 are its
// grouping nodes for cables and pipes and for all isolated dangers.
const MapConfigRow kMapConfigRows[34] = {
    {0, "dangers_shallow", B, 0, V(24020), {V(24050), P(75)}, "1", "Shallow water dangers",
     "Show isolated dangers in shallow waters"},
    {1, "dangers_all", B, 0, V(13), {}, "2", "all dangers", "Show all dangers"},
    {3, "depth_contours", B, 0, V(33020), {}, "3", "all depth contours", "Show all depth contours"},
    {2, "soundings_all", B, 0, V(33010), {}, "4", "spot soundings", "Show spot soundings"},
    {4, "cables_and_pipes", B, 0, V(12), {}, "5", "cables and pipes", "Show submarine cables and pipelines"},
    {18, "accuracy_symbols", B, 0, V(31010), {V(31011)}, "6", "accuracy",
     "Show accuracy and chart quality related symbols"},
    {5, "important_text", B, 1, V(1100), {}, "7", "important text", "Show important texts"},
    {6, "other_text", B, 0, V(1212), {V(1231), V(1232), V(1233), V(1234), V(1235)}, "8", "other text",
     "Show other texts"},
    {11, "lights_character", B, 0, V(1220), {}, "9", "light character", "Show light character texts"},
    {7, "pos_report_names", B, 0, V(1211), {}, "10", "names for pos.reports", "Show names for position reporting"},
    {9, "national_language", B, 0, V(1236), {P(60)}, "11", "national language", "Show national language texts"},
    {8, "berth_number", B, 0, V(1213), {}, "33", "berth numbers", "Show berth numbers"},
    {33, "four_shades", B, 1, N(3), {}, "34", "four", "Use shallow and deep contour to provide four depth shades"},
    {25, "shallow_contour", D, 10.0, P(0), {}, "12", "shallow", "Depth for shallow water area color"},
    {26, "deep_contour", D, 30.0, P(2), {}, "13", "deep", "Depth for deep water area color"},
    {16, "simplified_symbols", B, 0, P(5), {}, "14", "simplified symbols", "Use simplified chart symbols in S52"},
    {17, "plain_boundaries", B, 0, P(6), {}, "15", "plain boundaries", "Use plain boundaries in S52"},
    {23, "shallow_pattern", B, 0, P(4), {}, "16", "shallow pattern", "Show shallow pattern inside safety contour"},
    {10, "grid_lines", B, 0, none, {}, "17", "lat/long grid", "Show lag/lon grid lines on chart"},
    {15, "scale_min", B, 0, N(65), {}, "18", "scale min", "Hide specified chart objects when zoomed out"},
    {22, "unknown_shown", B, 0, V(21010), {P(54), P(55)}, "19", "unknown",
     "Show '?' for unknown chart objects and attributes"},
    {12, "lights_cursor", B, 0, none, {}, "20", "lights cursor info", "Show cursor tool tip for lights"},
    {13, "lights_active", B, 0, none, {}, "21", "active lights", "Show visible light character flashing on chart"},
    {14, "lights_lead_sectors", B, 0, none, {}, "22", "active lead sectors", "Show extended light lead sectors"},
    {21, "full_light_lines", B, 0, none, {}, "23", "full light lines", "Show light directional lines to visible range"},
    {19, "highlight_info", B, 0, V(31030), {}, "24", "highlight info", "Show 'i' symbol for objects with information"},
    {20, "highlight_document", B, 0, V(31031), {}, "25", "highlight document",
     "Show 'i' symbol for objects with documents"},
    {24, "highlight_date_dependent", B, 0, P(119), {}, "26", "highlight date dep.",
     "Show 'd' symbol for date dependent chart objects"},
    {27, "date_dep_index", I, 0, none, {}, "27", "date dependent", "Period for date dependent chart object visibility"},
    {28, "date_dep_date_start", D, 0, none, {}, "28", "", "First date for date dependent chart object visibility"},
    {29, "date_dep_date_stop", D, 0, none, {}, "29", "", "Last date for date dependent chart object visibility"},
    {30, "upd_rev_index", I, 0, none, {}, "30", "update review", "Highlight chart objects updated within a date period"},
    {31, "upd_rev_date_start", D, 0, none, {}, "31", "", "First date for update review period"},
    {32, "upd_rev_date_stop", D, 0, none, {}, "32", "", "Last date for update review period"},
};

}  // namespace display
