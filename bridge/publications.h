#pragma once

// The publication windows link: five outside publication programs driven
// through an automation object each (a readable and writable visibility),
// their windows raised over the chart, placed at the chart area's lower left
// at their first showing, kept inside the chart area, and hidden when the
// display leaves the day palette or an alarm wants attention. In the program
// nothing provides the automation objects, so the link stays inert; tests
// give it fakes. Main thread only. The automation and desktop calls report
// failure by their results and never throw; a failed call counts and is
// logged, and the publication is then taken as not shown.

#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bridge {

inline constexpr int kPublications = 5;
extern const std::array<const char*, kPublications> kPublicationTitles;

class PublicationAutomation {
public:
    virtual ~PublicationAutomation() = default;
    virtual bool Visible(bool* out) noexcept = 0;   // false when the property cannot be read
    virtual bool SetVisible(bool on) noexcept = 0;  // false when it cannot be written
};

// A top-level window of a publication program.
struct PublicationWindow {
    enum State { kNormal, kMinimised, kMaximised, kHidden };
    QRect normal;  // the normal rectangle, screen pixels (right and bottom exclusive)
    State state = kNormal;
};

class PublicationDesktop {
public:
    virtual ~PublicationDesktop() = default;
    // The window titled exactly so; false when there is none.
    virtual bool Find(const std::string& title) noexcept = 0;
    virtual void Raise(const std::string& title) noexcept = 0;
    // The visible root windows of the program that owns the titled window
    // (none when they cannot be listed).
    virtual std::vector<PublicationWindow*> Windows(const std::string& title) noexcept = 0;
};

class ADPManager {
public:
    // Ready once the automation objects are there; an empty slot is unavailable.
    void SetObjects(std::array<std::unique_ptr<PublicationAutomation>, kPublications> objects,
                    PublicationDesktop* desktop);
    void ReleaseObjects();

    bool ShowPublication(int index, bool show);
    bool HideAll();
    void HideEach();
    void SetShowAllowed(bool allowed);
    bool IsShowAllowed() const { return allowed_; }
    bool IsAvailable(int index) const;  // 0-4, -1 all, -2 any
    void SetChartArea(const QRect& area);
    void SetPlacementPoint(int x, int y);
    void KeepShownInChartArea();
    bool Shown(int i) const { return i >= 0 && i < kPublications && shown_[i]; }

    // Automation calls that failed, and where each is written.
    uint64_t Failures() const { return failures_; }
    std::function<void(const std::string&)> log;

private:
    bool Step(int i, bool show);
    void Fail(int i, const char* what);
    uint64_t failures_ = 0;
    bool ready_ = false, allowed_ = false;
    std::array<bool, kPublications> available_{}, shown_{}, placed_{};
    std::array<std::unique_ptr<PublicationAutomation>, kPublications> objects_;
    PublicationDesktop* desktop_ = nullptr;
    QRect area_{QPoint(100, 100), QPoint(1599, 999)};
    QPoint placement_{100, 1000};
};

// The rectangle moved (and clipped) into the area, by the order of the rules.
QRect KeepInArea(QRect r, const QRect& area);

}  // namespace bridge
