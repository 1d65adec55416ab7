#include "weather/download/weather_file_info.h"

#include <filesystem>

#include "platform/win/text_files.h"
#include "weather/download/document_text.h"

namespace weatherdl {

bool WeatherInfoTimeGreater(const WeatherFileInfo& a, const WeatherFileInfo& b) { return a.sendTime > b.sendTime; }

bool WeatherFileInfo::WriteXml(std::string* text) const {
    WeatherxmlFactory* f = Factory();
    if (!f || !text) return false;
    std::unique_ptr<Weather_File_Info> root(f->CreateWeather_File_Info(nullptr));
    if (!root) return false;
    root->SetProlog(Dup(kXmlDeclaration));
    root->SetFileName(Dup(fileName));
    root->SetName(Dup(name));
    root->SetDescription(Dup(description));
    root->Period = period;
    root->TimeStep = timeStep;
    ToAutomationDate(startDate, &root->StartDate);
    ToAutomationDate(sendTime, &root->SendTime);
    Weather_Req_Coverage* coverage = f->CreateWeather_Req_Coverage(nullptr);
    if (!coverage) return false;
    root->SetCoverage(coverage);
    coverage->North = north;
    coverage->South = south;
    coverage->West = west;
    coverage->East = east;
    for (const WeatherSub_Object& o : objects) {
        Weather_Sub_Object* element = f->CreateWeather_Sub_Object(nullptr);
        if (!element) continue;
        root->AddObject(element);
        element->SetName(Dup(o.name));
        element->SetDescription(Dup(o.description));
        element->HeaderWeight = o.headerWeight;
        element->Weight = o.weight;
        element->id = o.id;
    }
    *text = BreakAfterTags(PrintElement(*root));
    return true;
}

bool WeatherFileInfo::SaveFile(const std::string& path) const {
    std::string text;
    return WriteXml(&text) && win::WriteUtf16File(path, text);
}

bool WeatherFileInfo::ReadXml(const std::string& text) {
    loaded = false;
    if (text.empty()) return false;
    std::unique_ptr<Weather_File_Info> root = ParseRoot(text, &WeatherxmlAcceptor_::AcceptWeatherFileInfo);
    if (!root || !root->Coverage) return false;
    fileName = Text(root->FileName);
    name = Text(root->Name);
    description = Text(root->Description);
    period = root->Period;
    timeStep = root->TimeStep;
    double value = 0.0;
    if (FromAutomationDate(root->SendTime, &value)) sendTime = value;
    if (FromAutomationDate(root->StartDate, &value)) startDate = value;
    north = root->Coverage->North;
    south = root->Coverage->South;
    west = root->Coverage->West;
    east = root->Coverage->East;
    for (int i = 0; i < root->GetObjectCount(); ++i) {
        const Weather_Sub_Object* o = root->GetObject(i);
        if (!o) continue;
        objects.push_back({Text(o->Name), Text(o->Description), o->Weight, o->HeaderWeight, o->id});
    }
    loaded = true;
    return true;
}

bool WeatherFileInfo::LoadFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;
    loaded = false;
    std::string text;
    return win::ReadTextFileAnyEncoding(path, &text) && ReadXml(text);
}

}  // namespace weatherdl
