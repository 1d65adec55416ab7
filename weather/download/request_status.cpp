#include "weather/download/document_text.h"
#include "weather/download/weather_requests.h"

namespace weatherdl {

namespace {

// A second-dialect answer may carry either root name; both are read as
// DataCenter_Requests.
std::unique_ptr<Weather_Req_Main_New> ParseSecondDialect(std::string* text) {
    *text = ReplaceAll(*text, "DARA_Requests", "DataCenter_Requests");
    return ParseRoot(*text, &WeatherxmlAcceptor_::AcceptDataCenterRequests);
}

double OptionalRequestTime(const char* text) { return text ? ParseRequestTime(text) : kNoTime; }

template <typename ProductElement>
void AppendProduct(const ProductElement* element, std::vector<WeatherRequestProduct>* products) {
    if (!element || !element->Coverage) return;
    WeatherRequestProduct p;
    p.period = element->Period;
    p.timeStep = element->TimeStep;
    p.productId = element->id;
    p.north = element->Coverage->North;
    p.south = element->Coverage->South;
    p.west = element->Coverage->West;
    p.east = element->Coverage->East;
    for (int i = 0; i < element->GetObjectCount(); ++i)
        if (const Weather_Req_Object* o = element->GetObject(i)) p.objects.push_back(o->id);
    products->push_back(std::move(p));
}

}  // namespace

// ---- subscription status ----

bool WeatherSubRequest::ParseXml(std::string* text) { return SecondDialect() ? ParseXml45(text) : ParseXml42(text); }

bool WeatherSubRequest::ParseXml42(std::string* text) {
    parsed = false;
    if (!text || text->empty()) return false;
    std::unique_ptr<Weather_Sub_Req_Main> root = ParseRoot(*text, &WeatherxmlAcceptor_::AcceptSubscription);
    if (!root) return false;
    if (root->DARA_State_present) state = root->DARA_State;
    if (root->Percentage_present) percentage = root->Percentage;
    if (root->Error) error = root->Error;
    parsed = true;
    return true;
}

bool WeatherSubRequest::ParseXml45(std::string* text) {
    parsed = false;
    if (!text || text->empty()) return false;
    std::unique_ptr<Weather_Req_Main_New> root = ParseSecondDialect(text);
    const Weather_Req_SentRequest_New* r = root ? root->GetSentRequest(0) : nullptr;
    if (!r) return false;
    state = r->State_present ? r->State : -1;
    percentage = r->Percentage_present ? r->Percentage : -1;
    error = Text(r->Error);
    id = Text(r->id);
    sendTime = ParseRequestTime(Text(r->SendTime));
    startDate = OptionalRequestTime(r->StartDate);
    scheduledTime = OptionalRequestTime(r->ScheduledTime);
    parsed = true;
    return true;
}

// ---- data request status ----

bool WeatherRequest::ParseXml(std::string* text) { return SecondDialect() ? ParseXml45(text) : ParseXml42(text); }

bool WeatherRequest::ParseXml42(std::string* text) {
    parsed = false;
    if (!text || text->empty()) return false;
    std::unique_ptr<Weather_Req_Main> root = ParseRoot(*text, &WeatherxmlAcceptor_::AcceptDARARequests);
    const Weather_Req_SentRequest* r = root ? root->SentRequest : nullptr;
    if (!r) return false;
    id = Text(r->id);
    double value = 0.0;
    if (FromAutomationDate(r->SendTime, &value)) sendTime = value;
    if (r->Percentage_present) percentage = r->Percentage;
    if (r->RequestID_present) requestId = r->RequestID;
    if (r->Error) error = r->Error;
    if (r->DARA_State_present) state = r->DARA_State;
    if (r->StartDate_present && FromAutomationDate(r->StartDate, &value)) startDate = value;
    if (r->ScheduledTime_present && FromAutomationDate(r->ScheduledTime, &value)) scheduledTime = value;
    for (int i = 0; i < r->GetSentProductCount(); ++i) AppendProduct(r->GetSentProduct(i), &products);
    parsed = true;
    return true;
}

bool WeatherRequest::ParseXml45(std::string* text) {
    Reset();
    if (!text || text->empty()) return false;
    std::unique_ptr<Weather_Req_Main_New> root = ParseSecondDialect(text);
    const Weather_Req_SentRequest_New* r = root ? root->GetSentRequest(0) : nullptr;
    if (!r) return false;
    id = Text(r->id);
    sendTime = ParseRequestTime(Text(r->SendTime));
    if (r->Percentage_present) percentage = r->Percentage;
    if (r->RequestID_present) requestId = r->RequestID;
    if (r->Error) error = r->Error;
    if (r->Format) format = r->Format;
    if (r->State_present) state = r->State;
    startDate = OptionalRequestTime(r->StartDate);
    scheduledTime = OptionalRequestTime(r->ScheduledTime);
    historicalDate = OptionalRequestTime(r->HistoricalDate);
    for (int i = 0; i < r->GetProductCount(); ++i) AppendProduct(r->GetProduct(i), &products);
    parsed = true;
    return true;
}

}  // namespace weatherdl
