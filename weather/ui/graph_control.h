#pragma once

// The weather graph: curves of weather quantities over time, from a time
// series provider, in the units of its unit converter, with a marker at the
// display time and a time cursor that follows the mouse. Curves are named
// by (class, metric). Shared by the weather window and the weather routing.
//
// Properties. Graph: 0 the days shown from the first time (1 to 15), 21
// the date labels' format (strftime's %a %d %m %H %M), 29 true while the
// display time is being synchronised (no mouse action then); any other
// number is kept. Curve: 0 visible (bool), 1 the printf format of
// one value (read only), any other number kept.

#include <QVariant>
#include <QWidget>
#include <map>
#include <memory>
#include <string>

#include "weather/ui/time_series_provider.h"

class QChart;
class QChartView;
class QDateTimeAxis;
class QLineSeries;
class QValueAxis;
class QGraphicsLineItem;

namespace weather {

class WeatherGraph : public QWidget {
    Q_OBJECT
public:
    explicit WeatherGraph(QWidget* parent = nullptr);
    ~WeatherGraph() override;

    // Null for none. False when the provider has no curve at all: the caller
    // may fall back to another graph.
    bool SetDataProvider(std::shared_ptr<const TimeSeriesProvider> provider);
    void SetUnitConverter(std::shared_ptr<UnitConverter> converter);
    std::shared_ptr<UnitConverter> GetUnitConverter() const { return converter_; }
    void SetCurrentTime(double oleDate);
    double CurrentTime() const { return currentTime_; }
    void SetTimeSeriesEnabled(int32_t paramClass, int32_t metric, bool enabled);
    void SetGraphProperty(int32_t property, const QVariant& value);
    QVariant GraphProperty(int32_t property) const;
    void SetTimeSeriesProperty(int32_t paramClass, int32_t metric, int32_t property, const QVariant& value);
    // Property 1: the value format, e.g. "%.1f"; an invalid variant otherwise.
    QVariant GetTimeSeriesProperty(int32_t paramClass, int32_t metric, int32_t property) const;
    // The curve's value at the time cursor in its display unit; false (and
    // 1e10) when there is none.
    bool GetValueUnderCursor(int32_t paramClass, int32_t metric, double* value) const;
    // The curve's legend sample: a short line in its colour.
    void DrawLegend(int32_t paramClass, int32_t metric, const QRect& rect, QPainter& painter) const;
    // Moves the time cursor (what the mouse does); a value above 1.797e300
    // takes it away.
    void SetCursorTime(double oleDate);
    double CursorTime() const { return cursorTime_; }
    // Curves drawn now, for tests.
    int VisibleCurveCount() const;
    QChart* chart() const { return chart_; }

signals:
    // The time under the mouse, or above 1.797693134862316e300 when the mouse
    // is not over a time of the graph.
    void mouseAction(double oleDate);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Curve {
        QLineSeries* series = nullptr;
        bool enabled = false;
        bool visible = true;
        std::map<int32_t, QVariant> properties;
    };
    void Rebuild();
    // Shows the value axis of the first visible curve, with its unit.
    void LabelAxes();
    void PlaceMarkers();
    QColor ColourOf(int32_t paramClass, int32_t metric) const;

    QChart* chart_ = nullptr;
    QChartView* view_ = nullptr;
    QDateTimeAxis* timeAxis_ = nullptr;
    std::map<int32_t, QValueAxis*> valueAxes_;  // by metric
    QGraphicsLineItem* nowMarker_ = nullptr;
    QGraphicsLineItem* cursorMarker_ = nullptr;
    std::shared_ptr<const TimeSeriesProvider> provider_;
    std::shared_ptr<UnitConverter> converter_;
    std::map<SeriesKey, Curve> curves_;
    std::map<int32_t, QVariant> graphProperties_;
    double currentTime_ = 0.0;
    double cursorTime_ = 1.7976931348623157e308;
};

// OLE date to and from Qt's date-time (UTC).
QDateTime OleToDateTime(double oleDate);
double DateTimeToOle(const QDateTime& time);
// An OLE date in the workstation's short date and long time forms.
std::string WorkstationShortDate(double oleDate);
std::string WorkstationLongTime(double oleDate);

}  // namespace weather
