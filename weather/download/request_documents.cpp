#include <filesystem>
#include <memory>

#include "platform/chartsdk/chart_versions.h"
#include "platform/win/guid.h"
#include "platform/win/ole_date.h"
#include "platform/win/text_files.h"
#include "weather/download/document_text.h"
#include "weather/download/weather_requests.h"

namespace weatherdl {

bool SecondDialect() { return ChartKernelVersion >= kSecondDialectVersion; }
bool DatabaseFormat() { return ChartKernelVersion >= kDatabaseVersion; }

namespace {

// The record's id, made when it has none yet.
bool EnsureId(std::string* id) { return !id->empty() || win::NewGuidText(id); }

// The first dialect sends local time.
void EnsureLocalSendTime(double* sendTime) {
    if (*sendTime == kNoTime) *sendTime = win::NowLocalDateTime();
}

// The second dialect marks its times as UTC, so the send time is UTC.
void EnsureUtcSendTime(double* sendTime) {
    if (*sendTime == kNoTime) *sendTime = win::NowUtcDateTime();
}

bool SetAutomationDate(double dateTime, double* attribute) { return ToAutomationDate(dateTime, attribute); }

void SetFlaggedDate(double dateTime, double* attribute, int* present) {
    if (dateTime > kNoTime && ToAutomationDate(dateTime, attribute)) *present = 1;
}

void SetFlaggedText(double dateTime, Weather_Req_SentRequest_New* element,
                    void (Weather_Req_SentRequest_New::*set)(char*), int* present) {
    if (dateTime <= kNoTime) return;
    (element->*set)(Dup(RequestTimeText(dateTime)));
    *present = 1;
}

Weather_Req_Coverage* MakeCoverage(WeatherxmlFactory* f, const WeatherRequestProduct& p) {
    Weather_Req_Coverage* coverage = f->CreateWeather_Req_Coverage(nullptr);
    if (!coverage) return nullptr;
    coverage->East = p.east;
    coverage->North = p.north;
    coverage->South = p.south;
    coverage->West = p.west;
    return coverage;
}

template <typename ProductElement>
void FillProduct(WeatherxmlFactory* f, const WeatherRequestProduct& p, ProductElement* element) {
    element->Period = p.period;
    element->TimeStep = p.timeStep;
    element->id = p.productId;
    for (int32_t objectId : p.objects) {
        Weather_Req_Object* object = f->CreateWeather_Req_Object(nullptr);
        if (!object) continue;
        object->id = objectId;
        element->AddObject(object);
    }
}

void SetFlaggedInt(int32_t value, int* attribute, int* present) {
    if (value < 0) return;
    *attribute = value;
    *present = 1;
}

// The attributes every second-dialect request begins with; the id and the
// send time are made first when the record has none.
std::unique_ptr<Weather_Req_SentRequest_New> SecondDialectRequest(WeatherxmlFactory* f, std::string* id,
                                                                  double* sendTime, int32_t percentage,
                                                                  const std::string& error, int32_t state,
                                                                  double scheduledTime, double startDate) {
    std::unique_ptr<Weather_Req_SentRequest_New> request(f->CreateWeather_Req_SentRequest_New(nullptr));
    if (!request || !EnsureId(id)) return nullptr;
    EnsureUtcSendTime(sendTime);
    request->SetType(Dup("Weather"));
    request->SetSendTime(Dup(RequestTimeText(*sendTime)));
    request->SetId(Dup(*id));
    SetFlaggedInt(percentage, &request->Percentage, &request->Percentage_present);
    if (!error.empty()) request->SetError(Dup(error));
    SetFlaggedInt(state, &request->State, &request->State_present);
    SetFlaggedText(scheduledTime, request.get(), &Weather_Req_SentRequest_New::SetScheduledTime,
                   &request->ScheduledTime_present);
    SetFlaggedText(startDate, request.get(), &Weather_Req_SentRequest_New::SetStartDate, &request->StartDate_present);
    return request;
}

// A pending request stored as its document of the current dialect.
template <typename Record>
bool SaveRecord(Record* record, const std::string& path) {
    std::string text;
    return record->GenerateXml(&text) && win::WriteUtf16File(path, text);
}

// A missing file leaves the record as it was.
template <typename Record>
bool LoadRecord(Record* record, const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;
    record->parsed = false;
    std::string text;
    return win::ReadTextFileAnyEncoding(path, &text) && record->ParseXml(&text);
}

// Every product of the request as a child element: SentProduct in the
// first dialect, Product in the second. A product whose elements cannot be
// made is left out.
template <typename ProductElement, typename RequestElement>
void AddProducts(WeatherxmlFactory* f, const std::vector<WeatherRequestProduct>& products, RequestElement* request,
                 ProductElement* (WeatherxmlFactory::*create)(WeatherxmlAcceptor_*),
                 void (RequestElement::*add)(ProductElement*)) {
    for (const WeatherRequestProduct& p : products) {
        std::unique_ptr<ProductElement> product((f->*create)(nullptr));
        Weather_Req_Coverage* coverage = product ? MakeCoverage(f, p) : nullptr;
        if (!coverage) continue;
        product->SetCoverage(coverage);
        FillProduct(f, p, product.get());
        (request->*add)(product.release());
    }
}

// The second-dialect frame around one request element.
bool FinishSecondDialect(std::unique_ptr<Weather_Req_Main_New> root, Weather_Req_SentRequest_New* request,
                         std::string* text) {
    root->SetProlog(Dup(kXmlDeclaration));
    root->AddSentRequest(request);
    *text = BreakAfterTags(ReplaceAll(PrintElement(*root), "DataCenter_Requests", "DARA_Requests"));
    return true;
}

}  // namespace

// ---- subscription request ----

bool WeatherSubRequest::GenerateXml(std::string* text) {
    return SecondDialect() ? GenerateXml45(text) : GenerateXml42(text);
}

bool WeatherSubRequest::GenerateXml42(std::string* text) {
    WeatherxmlFactory* f = Factory();
    if (!f || !text) return false;
    std::unique_ptr<Weather_Sub_Req_Main> root(f->CreateWeather_Sub_Req_Main(nullptr));
    if (!root) return false;
    root->SetProlog(Dup(std::string(kXmlDeclaration) + "\n"));
    SetFlaggedInt(state, &root->DARA_State, &root->DARA_State_present);
    SetFlaggedInt(percentage, &root->Percentage, &root->Percentage_present);
    if (!error.empty()) root->SetError(Dup(error));
    root->SetXmlnsXsi(Dup(kSchemaInstance));
    root->SetNoNamespaceSchemaLocation(Dup("SubscriptionRequest.xsd"));
    *text = PrintElement(*root);
    return true;
}

bool WeatherSubRequest::GenerateXml45(std::string* text) {
    WeatherxmlFactory* f = Factory();
    if (!f || !text) return false;
    std::unique_ptr<Weather_Req_Main_New> root(f->CreateWeather_Req_Main_New(nullptr));
    std::unique_ptr<Weather_Req_SentRequest_New> request =
        SecondDialectRequest(f, &id, &sendTime, percentage, error, state, scheduledTime, startDate);
    if (!root || !request) return false;
    if (DatabaseFormat()) {
        request->SetFormat(Dup("cm93v3"));
        request->Format_present = 1;
    }
    return FinishSecondDialect(std::move(root), request.release(), text);
}

bool WeatherSubRequest::SaveToFile(const std::string& path) { return SaveRecord(this, path); }

bool WeatherSubRequest::LoadFromFile(const std::string& path) { return LoadRecord(this, path); }

// ---- data request ----

void WeatherRequest::Reset() {
    percentage = -1;
    requestId = -1;
    error.clear();
    state = -1;
    sendTime = kNoTime;
    startDate = kNoTime;
    scheduledTime = kNoTime;
    historicalDate = kNoTime;
    format = DatabaseFormat() ? "cm93v3" : "grib";
    id.clear();
    products.clear();
    parsed = false;
}

bool WeatherRequest::GenerateXml(std::string* text) {
    return SecondDialect() ? GenerateXml45(text) : GenerateXml42(text);
}

bool WeatherRequest::GenerateXml42(std::string* text) {
    WeatherxmlFactory* f = Factory();
    if (!f || !text) return false;
    std::unique_ptr<Weather_Req_Main> root(f->CreateWeather_Req_Main(nullptr));
    Weather_Req_SentRequest* request = f->CreateWeather_Req_SentRequest(nullptr);
    if (!root || !request) {
        delete request;
        return false;
    }
    root->SetSentRequest(request);
    if (!EnsureId(&id)) return false;
    EnsureLocalSendTime(&sendTime);
    root->SetProlog(Dup(kXmlDeclaration));
    root->SetXmlnsXsi(Dup(kSchemaInstance));
    root->SetNoNamespaceSchemaLocation(Dup("Request.xsd"));
    SetFlaggedInt(percentage, &request->Percentage, &request->Percentage_present);
    SetFlaggedInt(requestId, &request->RequestID, &request->RequestID_present);
    if (!error.empty()) request->SetError(Dup(error));
    SetFlaggedInt(state, &request->DARA_State, &request->DARA_State_present);
    SetAutomationDate(sendTime, &request->SendTime);
    SetFlaggedDate(startDate, &request->StartDate, &request->StartDate_present);
    SetFlaggedDate(scheduledTime, &request->ScheduledTime, &request->ScheduledTime_present);
    request->SetId(Dup(id));
    AddProducts(f, products, request, &WeatherxmlFactory::CreateWeather_Req_SentProduct,
                &Weather_Req_SentRequest::AddSentProduct);
    *text = BreakAfterTags(PrintElement(*root));
    return true;
}

bool WeatherRequest::GenerateXml45(std::string* text) {
    WeatherxmlFactory* f = Factory();
    if (!f || !text) return false;
    std::unique_ptr<Weather_Req_Main_New> root(f->CreateWeather_Req_Main_New(nullptr));
    std::unique_ptr<Weather_Req_SentRequest_New> request =
        SecondDialectRequest(f, &id, &sendTime, percentage, error, state, scheduledTime, startDate);
    if (!root || !request) return false;
    SetFlaggedInt(requestId, &request->RequestID, &request->RequestID_present);
    SetFlaggedText(historicalDate, request.get(), &Weather_Req_SentRequest_New::SetHistoricalDate,
                   &request->HistoricalDate_present);
    if (!format.empty()) {
        request->SetFormat(Dup(format));
        request->Format_present = 1;
    }
    AddProducts(f, products, request.get(), &WeatherxmlFactory::CreateWeather_Req_Product,
                &Weather_Req_SentRequest_New::AddProduct);
    return FinishSecondDialect(std::move(root), request.release(), text);
}

bool WeatherRequest::SaveToFile(const std::string& path) { return SaveRecord(this, path); }

bool WeatherRequest::LoadFromFile(const std::string& path) { return LoadRecord(this, path); }

}  // namespace weatherdl
