#include "bridge/publications.h"

#include <algorithm>

namespace bridge {

const std::array<const char*, kPublications> kPublicationTitles = {
    "ADMIRALTY TotalTide", "ADMIRALTY Digital List of Lights", "ADMIRALTY Digital Radio Signals 2",
    "ADMIRALTY Digital Radio Signals 6", "ADMIRALTY Digital Radio Signals 1,3,4,5"};

void ADPManager::SetObjects(std::array<std::unique_ptr<PublicationAutomation>, kPublications> objects,
                            PublicationDesktop* desktop) {
    objects_ = std::move(objects);
    desktop_ = desktop;
    for (int i = 0; i < kPublications; ++i) available_[i] = objects_[i] != nullptr;
    ready_ = true;
}

void ADPManager::ReleaseObjects() {
    if (!ready_) return;
    for (auto& o : objects_) o.reset();
    available_ = {};
    ready_ = false;
}

void ADPManager::Fail(int i, const char* what) {
    ++failures_;
    const std::string text = std::string(kPublicationTitles[i]) + ": " + what;
    if (log) log(text);
}

bool ADPManager::Step(int i, bool show) {
    bool result = false;
    PublicationAutomation* o = objects_[i].get();
    if (ready_ && available_[i] && o && (allowed_ || !show)) {
        bool visible = false;
        if (!o->Visible(&visible)) {
            // The publication program went away: reported as not shown.
            Fail(i, "visibility cannot be read");
        } else if (!visible && show) {
            result = o->SetVisible(true);
            if (!result) Fail(i, "cannot be shown");
            const std::string title = kPublicationTitles[i];
            if (result && desktop_ && desktop_->Find(title)) {
                desktop_->Raise(title);
                if (!placed_[i]) {
                    for (PublicationWindow* w : desktop_->Windows(title)) {
                        w->normal.moveBottomLeft(QPoint(placement_.x(), placement_.y() - 1));
                        break;
                    }
                    placed_[i] = true;
                }
            }
        } else if (visible && show) {
            const std::string title = kPublicationTitles[i];
            result = desktop_ && desktop_->Find(title);
            if (result) desktop_->Raise(title);
        } else if (visible && !show) {
            if (!o->SetVisible(false)) Fail(i, "cannot be hidden");
        }
    }
    shown_[i] = result;
    return result;
}

bool ADPManager::ShowPublication(int index, bool show) {
    if (!ready_ || (show && !allowed_)) return false;
    if (index == -1 && !show) {
        bool any = false;
        for (int i = 0; i < kPublications; ++i) any = Step(i, false) || any;
        return any;
    }
    if (index < 0 || index >= kPublications) return false;
    return Step(index, show);
}

bool ADPManager::HideAll() { return ready_ && ShowPublication(-1, false); }

void ADPManager::HideEach() {
    for (int i = 0; i < kPublications; ++i) ShowPublication(i, false);
}

void ADPManager::SetShowAllowed(bool allowed) {
    if (allowed_ && !allowed) HideAll();
    allowed_ = allowed;
}

bool ADPManager::IsAvailable(int index) const {
    if (!ready_ || !allowed_) return false;
    if (index == -1) return std::all_of(available_.begin(), available_.end(), [](bool b) { return b; });
    if (index == -2) return std::any_of(available_.begin(), available_.end(), [](bool b) { return b; });
    return index >= 0 && index < kPublications && available_[index];
}

void ADPManager::SetChartArea(const QRect& area) {
    area_ = area;
    KeepShownInChartArea();
}

void ADPManager::SetPlacementPoint(int x, int y) { placement_ = QPoint(x, y); }

QRect KeepInArea(QRect r, const QRect& a) {
    int l = r.left(), t = r.top(), rr = r.left() + r.width(), b = r.top() + r.height();
    const int al = a.left(), at = a.top(), ar = a.left() + a.width(), ab = a.top() + a.height();
    if (l < al) {
        rr = std::min(rr + (al - l), ar);
        l = al;
    }
    if (t < at) {
        b = std::min(b + (at - t), ab);
        t = at;
    }
    if (rr > ar) {
        l = std::max(l - (rr - ar), al);
        rr = ar;
    }
    if (b > ab) {
        t = std::max(t - (b - ab), at);
        b = ab;
    }
    return QRect(l, t, rr - l, b - t);
}

void ADPManager::KeepShownInChartArea() {
    if (!ready_ || !allowed_ || !desktop_) return;
    for (int i = 0; i < kPublications; ++i) {
        if (!shown_[i]) continue;
        const std::string title = kPublicationTitles[i];
        // A window that vanished is no longer shown; the next second finds the rest.
        if (!desktop_->Find(title)) {
            shown_[i] = false;
            continue;
        }
        for (PublicationWindow* w : desktop_->Windows(title)) {
            if (w->state == PublicationWindow::kHidden) continue;
            w->state = PublicationWindow::kNormal;
            w->normal = KeepInArea(w->normal, area_);
        }
    }
}

}  // namespace bridge
