#include "weather/download/weather_subscription.h"

#include <algorithm>
#include <filesystem>

#include "platform/win/ole_date.h"
#include "platform/win/text_files.h"
#include "weather/download/document_text.h"
#include "weather/download/weather_requests.h"

namespace weatherdl {

namespace {

// The order in which the data centre's products are offered; any other
// product follows in ascending id order.
constexpr int32_t kListOrder[] = {9, 1, 5, 12, 7, 8, 11, 13, 14, 6, 10};

bool TakeProduct(const Weather_Sub_Product& element, WeatherSub_Product* product) {
    product->name = Text(element.Name);
    product->description = Text(element.Description);
    product->id = element.id;
    win::SystemTime valid;
    if (!win::VariantTimeToSystemTime(element.Valid, &valid) ||
        !win::EncodeDateTime(valid.year, valid.month, valid.day, valid.hour, valid.minute, valid.second, 0,
                             &product->validUntil))
        return false;
    const Weather_Sub_Coverage* c = element.Coverage;
    if (!c) return false;
    product->coverageName = Text(c->Name);
    product->coverageArea = c->Area;
    product->coverageGuid = Text(c->GUID);
    product->north = c->North;
    product->south = c->South;
    if (product->north == 0.0 && product->south == 0.0) {
        product->north = 80.0;
        product->south = -80.0;
    }
    product->west = c->West;
    product->east = c->East;
    if (product->west == 0.0 && product->east == 0.0) {
        product->east = 180.0;
        product->west = -180.0;
    }
    if (SecondDialect()) {
        product->width = c->width;
        product->height = c->height;
        product->historyDays = element.history_days;
    }
    for (int i = 0; i < element.GetObjectCount(); ++i) {
        const Weather_Sub_Object* o = element.GetObject(i);
        if (!o || o->id == kHiddenObjectA || o->id == kHiddenObjectB) continue;
        WeatherSub_Object& entry = product->objects[o->id];
        entry.name = Text(o->Name);
        entry.description = Text(o->Description);
        entry.weight = o->Weight;
        entry.headerWeight = o->HeaderWeight;
        entry.id = o->id;
    }
    for (int i = 0; i < element.GetTimeStepCount(); ++i)
        if (const Weather_Sub_TimeStep* t = element.GetTimeStep(i)) product->timeSteps.push_back(t->Value);
    for (int i = 0; i < element.GetPeriodCount(); ++i)
        if (const Weather_Sub_Period* p = element.GetPeriod(i)) product->periods.push_back(p->Value);
    return true;
}

}  // namespace

bool LoadSubscriptionFile(WeatherSub* subscription, const std::string& path) {
    std::error_code ec;
    if (!subscription || !std::filesystem::exists(path, ec)) return false;
    subscription->loaded = false;
    std::string text;
    if (!win::ReadTextFileAnyEncoding(path, &text)) return false;
    subscription->products.clear();
    subscription->productOrder.clear();
    std::unique_ptr<Weather_Sub_Main> root =
        ParseRoot(text, &WeatherxmlAcceptor_::AcceptSavedWeatherDownloadSubscription);
    if (!root || !root->Weather_Subscription) return false;
    const Weather_Sub& list = *root->Weather_Subscription;
    for (int i = 0; i < list.GetProductCount(); ++i) {
        const Weather_Sub_Product* element = list.GetProduct(i);
        WeatherSub_Product product;
        if (element && TakeProduct(*element, &product)) subscription->products[product.id] = std::move(product);
    }
    std::vector<int32_t>& order = subscription->productOrder;
    for (int32_t id : kListOrder)
        if (subscription->products.count(id)) order.push_back(id);
    if (order.size() < subscription->products.size())
        for (const auto& [id, product] : subscription->products)
            if (std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
    subscription->loaded = true;
    return true;
}

}  // namespace weatherdl
