#pragma once

// What the manual update manager needs of the program around it: the open
// chart databases and their manual-update interfaces, redrawing and
// highlighting on the chart views, and the messages, questions and the
// respondent dialog shown over its window. The window supplies it; tests
// give a recording one.

#include <string>
#include <vector>

#include "platform/chartkernel/kernel_services.h"

namespace manualupdate {

class ManualUpdateHost {
public:
    virtual ~ManualUpdateHost() = default;
    // False while the chart manager is missing or not initialised.
    virtual bool ChartReady() const = 0;
    virtual std::vector<std::string> DatabaseNames() const = 0;
    // The manual-update interface of the named database (attached to it).
    virtual chartkernel::HRESULT GetManualUpdate(const std::string& database,
                                                 chartkernel::ComPtr<chartkernel::IManualUpdate>* out) = 0;
    virtual void RedrawCharts() = 0;
    // Highlights the object on the main chart view; null removes the highlight.
    virtual void HighlightObject(const chartkernel::GUID* key) = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    virtual bool Ask(const std::string& text) = 0;
    // Who makes the update and why; false when the mariner cancels.
    virtual bool AskRespondent(std::string* respondent, std::string* information) = 0;
    // Centres the chart views on a cell of a database; false when it cannot be shown.
    virtual bool ShowChart(const std::string& /*database*/, const chartkernel::GUID& /*cell*/) { return false; }
    // The chart the legend marks as current: database, producing agency and
    // cell name; false when none is marked.
    virtual bool CurrentChart(std::string* /*database*/, int32_t* /*agency*/, std::string* /*cell*/) const {
        return false;
    }
};

}  // namespace manualupdate
