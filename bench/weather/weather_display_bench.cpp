// The weather display over a large forecast: 10 days every 3 hours at half
// a degree over 60 x 40 degrees, six fields (five classes). Goals: the load
// under 3 s off the main thread, one layer pass at 1920 x 1080 under 40 ms,
// a cursor read-out under 1 ms.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/weatherservice/weather_classes.h"
#include "platform/weatherservice/weather_layer.h"
#include "tools/gribgen/grib_forecast.h"
#include "weather/weather_manager2.h"

namespace {

namespace ws = weatherservice;

class NoView : public weather::WeatherView {
public:
    bool IsInitialised() const override { return true; }
    void Redraw() override {}
    void SetWeatherProperty(int32_t, int32_t) override {}
    bool Centre(GeoPoint*) const override { return false; }
    bool OwnShipPosition(GeoPoint*) const override { return false; }
};

const std::string& ForecastFile() {
    static const std::string path = [] {
        gribgen::ForecastPlan plan;
        plan.north = 75.0;
        plan.south = 35.0;
        plan.west = -20.0;
        plan.east = 40.0;
        plan.resolution = 0.5;
        plan.periodHours = 240;
        plan.stepHours = 3;
        plan.fields = {gribgen::Field::Pressure,    gribgen::Field::WindU,      gribgen::Field::WindV,
                       gribgen::Field::Temperature, gribgen::Field::WaveHeight, gribgen::Field::CloudCover};
        std::string bytes, error;
        gribgen::WriteForecast(plan, &bytes, &error);
        const auto file = std::filesystem::temp_directory_path() / "pelvo_weather_bench.grb";
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }();
    return path;
}

NoView view;

weather::WeatherManager2& Loaded() {
    static weather::WeatherManager2 manager;
    static bool once = [] {
        manager.Init(&view);
        manager.LoadWeatherFile(ForecastFile());
        for (int32_t c : {1, 4, 10, 15}) manager.SetClassActive(c, 1);
        manager.SetClassMetrics(1, 2 | 4);
        manager.SetClassMetrics(4, 1);
        manager.SetClassPointSymbol(4, 2);
        manager.SetClassMetrics(10, 0);
        manager.SetClassMetrics(15, 4);
        auto& alarms = manager.GetAlarmCondition();
        weather::TWAlarmSet set(&alarms);
        set.enabled = true;
        weather::TWAlarmTerm term(&alarms);
        term.attribute = *alarms.FindAttribute(4, 15);
        term.value = 15;
        term.units = 128;
        set.terms.push_back(term);
        alarms.sets.push_back(set);
        alarms.ValidateAllSets();
        manager.UpdateAlarmExpression(false);
        manager.SetCurrentTime(manager.GetCurrentTimeValue() + 2.3, false);
        manager.Show();
        return true;
    }();
    (void)once;
    return manager;
}

void BM_LoadOffTheMainThread(benchmark::State& state) {
    ForecastFile();
    for (auto _ : state) {
        weather::WeatherManager2 manager;
        manager.StartLoad(ForecastFile());
        manager.WaitForLoad();
        benchmark::DoNotOptimize(manager.ParamCount());
    }
}
BENCHMARK(BM_LoadOffTheMainThread)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LayerPass1920x1080(benchmark::State& state) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    const auto input = Loaded().LayerSnapshot();
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    // A plain equirectangular view of 40 x 22.5 degrees around 55N 10E.
    ws::LayerFrame frame;
    frame.size = image.size();
    const double degPerPixel = 40.0 / 1920.0;
    frame.toPixel = [&](double lat, double lon, QPointF* out) {
        *out = QPointF((lon + 10.0) / degPerPixel, (66.25 - lat) / degPerPixel);
        return true;
    };
    frame.toGeo = [&](double x, double y, double* lat, double* lon) {
        *lon = -10.0 + x * degPerPixel;
        *lat = 66.25 - y * degPerPixel;
        return true;
    };
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        benchmark::DoNotOptimize(ws::DrawWeatherLayer(painter, frame, *input));
    }
}
BENCHMARK(BM_LayerPass1920x1080)->Unit(benchmark::kMillisecond);

void BM_CursorReadOut(benchmark::State& state) {
    auto& manager = Loaded();
    std::vector<weather::TWValue> values;
    int i = 0;
    for (auto _ : state) {
        const GeoPoint at{deg2nrm(5.0 + (i % 100) * 0.13), deg2nrm(55.0 + (i % 37) * 0.11)};
        manager.GetPointValues(&at, &values);
        benchmark::DoNotOptimize(values.data());
        ++i;
    }
}
BENCHMARK(BM_CursorReadOut)->Unit(benchmark::kMicrosecond);

}  // namespace
