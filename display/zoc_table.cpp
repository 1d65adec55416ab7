#include "display/zoc_table.h"

#include <cstdio>

namespace display {

namespace {

const char* const kCells[kZocRows][kZocColumns] = {
    {"ZOC", "Pos. Accuracy", "Dpt. Accuracy", "Seafloor Coverage", "Typical Survey Characteristics"},
    {"A1", "\u00b15m + 5% depth", "= 0.50 + 1%d",
     "Full area search undertaken. Significant seafloor features detected and depths measured.\n",
     "Controlled, systematic survey high position and depth accuracy achieved using DGPS or a minimum three high "
     "quality lines of position (LOP) and a multibeam, channel or mechanical sweep system.\n"},
    {"A2", "\u00b1 20 m", "= 1.00 + 2%d",
     "Full area search undertaken. Significant seafloor features detected and depths measured.\n",
     "Controlled, systematic survey achieving position and depth accuracy less than ZOC A1 and using a modern "
     "survey echosounder and a sonar or mechanical sweep system.\n"},
    {"B", "\u00b1 50 m", "= 1.00 + 2%d",
     "Full area search not achieved; uncharted features, hazardous to surface navigation are not expected but may "
     "exist.\n",
     "Controlled, systematic survey achieving similar depth but lesser position accuracies than ZOC A2, using a "
     "modern survey echosounder, but no sonar or mechanical sweep system.\n"},
    {"C", "\u00b1 500 m", "= 2.00 + 5%d", "Full area search not achieved, depth anomalies may be expected.\n",
     "Low accuracy survey or data collected on an opportunity basis such as soundings on passage.\n"},
    {"D", "worse than ZOC C\n", "worse than ZOC C\n",
     "Full area search not achieved, large depth anomalies may be expected.\n",
     "Poor quality data or data that cannot be quality assessed due to lack of information.\n"},
    {"U", "Unassessed", "Unassessed", "Unassessed",
     "Unassessed - The quality of the bathymetric data has yet to be assessed.\n"},
};

const char* kZocNote =
    "ZOC:\nZOC categories reflect a charting standard and not just a hydrographic survey standard. Depth and "
    "position accuracies specified for each ZOC category refer to the errors of the final depicted soundings and "
    "include not only survey errors but also other errors introduced in the chart production process. Data may be "
    "further qualified by the positional and sounding accuracy sub-attributes of the Quality of Data object "
    "(M_QUAL), by the depth range value of swept areas, and by the survey start and end dates and the technique "
    "of sounding measurement.";
const char* kPositionNote =
    "Position Accuracy:\nPosition accuracy of depicted soundings at 95% CI (2.45 sigma) with respect to the given "
    "datum. It is the cumulative error and includes survey, transformation and digitizing errors etc. Position "
    "accuracy need not be rigorously computed for ZOCs B, C and D but may be estimated based on type of equipment, "
    "calibration regime, historical accuracy etc.";
const char* kDepthNote =
    "Depth Accuracy:\nDepth accuracy of depicted soundings = a + (b*d)/100 at 95% CI (2.00 sigma), where d = depth "
    "in metres at the critical depth. Depth accuracy need not be rigorously computed for ZOCs B, C and D but may "
    "be estimated based on type of equipment, calibration regime, historical accuracy etc.";
const char* kSurveyNote =
    "Typical Survey Characteristics:\nThese descriptions should be seen as indicative examples only.";
const char* kFeaturesNote =
    "Significant seafloor features:\nSignificant seafloor features are defined as those rising above depicted "
    "depths by more than:\nDepth\tSignificant Feature\n< 10 m\t> 0.1 x depth\n10 to 30 m\t> 1.0 m\n> 30 m\t(0.1 x "
    "depth) minus 2.0 m\nA full seafloor search indicates that a systematic method of exploring the seafloor has "
    "been undertaken to detect most significant features.";
const char* kControlledNote =
    "Controlled, systematic surveys:\nControlled, systematic (high accuracy) surveys are surveys comprising "
    "planned survey lines, on a geodetic datum that can be transformed to WGS 84.";
const char* kEchosounderNote =
    "Modern survey echosounder:\nA high precision, single beam, depth measuring equipment, generally including "
    "all survey echosounders designed post 1970.";

}  // namespace

std::string ZocCell(int column, int row) {
    if (column < 0 || column >= kZocColumns || row < 0 || row >= kZocRows) return {};
    return kCells[row][column];
}

std::string ZocDepthExamples(int row) {
    struct Rule {
        const char* title;
        double p, q;
    };
    static const Rule kRules[] = {{"ZOC A1:", 0.5, 1}, {"ZOC A2:", 1.0, 2}, {"ZOC B:", 1.0, 2}, {"ZOC C:", 2.0, 5}};
    if (row < 1 || row > 4) return {};
    const Rule& r = kRules[row - 1];
    std::string text = std::string(r.title) + "\nDepth\t(Accuracy)\n";
    for (int depth : {10, 30, 100, 1000}) {
        char line[64];
        std::snprintf(line, sizeof line, "%d m\t(\u00b1 %.1f m)\n", depth, r.p + r.q * depth / 100.0);
        text += line;
    }
    return text;
}

std::string ZocExplanation(int column, int row) {
    if (row == 0) {
        switch (column) {
            case 0: return kZocNote;
            case 1: return kPositionNote;
            case 2: return kDepthNote;
            case 4: return kSurveyNote;
            default: return {};
        }
    }
    if (column == 2) return ZocDepthExamples(row);
    if (column == 3 && (row == 1 || row == 2)) return kFeaturesNote;
    if (column == 4 && row == 1) return kControlledNote;
    if (column == 4 && (row == 2 || row == 3)) return std::string(kControlledNote) + "\n\n" + kEchosounderNote;
    return {};
}

ZocFixedColumn ZocFixedColumnFor(int w) {
    if (w >= 1090) return {3, 400};
    if (w >= 877) return {4, 420};
    if (w >= 651) return {3, 185};
    if (w >= 576) return {4, 192};
    return {3, 115};
}

}  // namespace display
