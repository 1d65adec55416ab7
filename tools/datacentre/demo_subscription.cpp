#include "tools/datacentre/demo_subscription.h"

#include <memory>

#include "weather/download/document_text.h"

namespace datacentre {

using gribgen::Field;
using weatherdl::Dup;

const std::vector<DemoParameter>& DemoParameters() {
    static const std::vector<DemoParameter> parameters = {
        {1, "Pressure", "Mean sea level pressure", 420.0, 180.0, {Field::Pressure}},
        {2, "Wind", "Wind at 10 m", 840.0, 360.0, {Field::WindU, Field::WindV}},
        {3, "Air temperature", "Temperature at 2 m", 420.0, 180.0, {Field::Temperature}},
        {4, "Waves", "Significant wave height", 420.0, 180.0, {Field::WaveHeight}},
        {5, "Clouds", "Total cloud cover", 420.0, 180.0, {Field::CloudCover}},
        {kCycloneTracks, "Cyclone tracks", "Tracks of the depressions", 0.0, 2048.0, {}},
        // Parameters the program never offers.
        {16, "Header", "Forecast header", 0.0, 512.0, {}},
        {17, "Reserved", "Reserved", 0.0, 0.0, {}},
    };
    return parameters;
}

const std::vector<DemoProduct>& DemoProducts() {
    static const std::vector<DemoProduct> products = {
        {9, "GFS", "Global model, half-degree grid", 0, 0, 0, 0, 2500.0, 0.5, {1, 2, 3, 5, kCycloneTracks, 16}},
        {1, "HIRLAM", "Skagerrak and Kattegat, fine grid", 62.0, 55.0, 3.0, 17.0, 100.0, 0.1, {1, 2, 3, 17}},
        {5, "WAM", "Waves of the North Sea and the Baltic", 66.0, 51.0, -4.0, 30.0, 600.0, 0.25, {2, 4}},
    };
    return products;
}

const DemoProduct* FindProduct(int32_t id) {
    for (const DemoProduct& p : DemoProducts())
        if (p.id == id) return &p;
    return nullptr;
}

const DemoParameter* FindParameter(int32_t id) {
    for (const DemoParameter& p : DemoParameters())
        if (p.id == id) return &p;
    return nullptr;
}

std::string SubscriptionDocument(double validFrom) {
    WeatherxmlFactory* f = weatherdl::Factory();
    std::unique_ptr<Weather_Sub_Main> root(f->CreateWeather_Sub_Main(nullptr));
    root->SetProlog(Dup(std::string(weatherdl::kXmlDeclaration) + "\r\n"));
    root->SetXmlnsXsi(Dup(weatherdl::kSchemaInstance));
    root->SetNoNamespaceSchemaLocation(Dup("Subscription.xsd"));
    Weather_Sub* list = f->CreateWeather_Sub(nullptr);
    root->SetWeatherSubscription(list);
    for (const DemoProduct& p : DemoProducts()) {
        Weather_Sub_Product* product = f->CreateWeather_Sub_Product(nullptr);
        product->SetName(Dup(p.name));
        product->SetDescription(Dup(p.description));
        product->Valid = validFrom + 365.0;
        product->id = p.id;
        product->history_days = 3;
        Weather_Sub_Coverage* coverage = f->CreateWeather_Sub_Coverage(nullptr);
        coverage->SetName(Dup(p.north == 0.0 ? "World" : p.name));
        coverage->Area = p.area;
        if (p.north == 0.0) coverage->SetGUID(Dup("{00000000-0000-0000-0000-000000000001}"));
        coverage->North = p.north;
        coverage->South = p.south;
        coverage->West = p.west;
        coverage->East = p.east;
        coverage->width = p.east - p.west;
        coverage->height = p.north - p.south;
        product->SetCoverage(coverage);
        for (int32_t id : p.parameters) {
            const DemoParameter* d = FindParameter(id);
            Weather_Sub_Object* object = f->CreateWeather_Sub_Object(nullptr);
            object->SetName(Dup(d->name));
            object->SetDescription(Dup(d->description));
            object->Weight = d->weight;
            object->HeaderWeight = d->headerWeight;
            object->id = d->id;
            product->AddObject(object);
        }
        for (int step : {3, 6, 12}) {
            Weather_Sub_TimeStep* t = f->CreateWeather_Sub_TimeStep(nullptr);
            t->Value = step;
            product->AddTimeStep(t);
        }
        for (int days : {1, 2, 3, 5}) {
            Weather_Sub_Period* t = f->CreateWeather_Sub_Period(nullptr);
            t->Value = days;
            product->AddPeriod(t);
        }
        list->AddProduct(product);
    }
    return weatherdl::BreakAfterTags(weatherdl::PrintElement(*root));
}

}  // namespace datacentre
