#pragma once
// The three fonts the chart manager hands to the windows that show kernel
// data in controls of their own (object inspector, manual updates, chart
// catalogue, weather), so that they all look alike.
#include <QFont>

namespace chart::manager {

struct ControlFonts {
    QFont font1{"Arial Narrow", 12, QFont::Normal};
    QFont font2{"Haettenschweiler", 16, QFont::Normal};
    QFont font3{"Haettenschweiler", 18, QFont::Bold};
};

// A control that takes the fonts; false when it refuses them.
class IControlAppearance {
public:
    virtual bool SetFonts(const QFont& font3, const QFont& font2, const QFont& font1) = 0;

protected:
    ~IControlAppearance() = default;
};

}  // namespace chart::manager
