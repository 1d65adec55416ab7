#pragma once

// The legend pictures of the weather window's legend page, drawn from the
// weather layer's own colour ramps so that legend and chart agree. The
// program ships them in its "Weatherlegend" folder; this makes them.

#include <QImage>
#include <filesystem>
#include <string>

namespace weather {

// The picture for a legend file name ("pressure.png"); null for an unknown name.
QImage LegendPicture(const std::string& file);
// Every legend picture into `folder`; the count written.
int WriteLegendPictures(const std::filesystem::path& folder);

}  // namespace weather
