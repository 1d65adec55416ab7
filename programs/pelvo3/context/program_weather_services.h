#pragma once

// The weather as the chart shows it.

namespace weather {
class WeatherWindow;
}

namespace pelvo3 {

// The weather window and the weather overlay.
class WeatherPresentation {
public:
    virtual bool WeatherWindowShown() const = 0;
    // The weather window, once made.
    virtual weather::WeatherWindow* Window() = 0;
    // The Weather button: the weather window shown, or hidden when it shows;
    // true when it ends shown.
    virtual bool WeatherButton() = 0;
    // The weather overlay off, its window hidden and its buttons up.
    virtual void OverlayOff() = 0;
    // A route's table was filled again; `resample` when its times changed.
    virtual void RouteTableRefreshed(int route, bool resample) = 0;
    // The display's reset: the weather and NAVTEX windows hidden, their buttons released.
    virtual void CloseWindows() = 0;

protected:
    virtual ~WeatherPresentation() = default;
};

}  // namespace pelvo3
