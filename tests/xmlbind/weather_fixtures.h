#pragma once

// Realistic weather-service documents as the data service and the weather
// download write them (declaration, comments, indentation, both quote forms).

#include <string>

namespace xmlbtest {

inline const char* const kSubscription = R"(<?xml version="1.0" encoding="UTF-16"?>
<!-- weather subscription -->
<Saved_Weather_Download_Subscription xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:noNamespaceSchemaLocation="Subscription.xsd">
  <Weather_Subscription>
    <Product Description="Global wind and waves" Name="GFS-Marine" Scheduled="1" Valid="46023.5" id="12" history_days="3">
      <Coverage Area="1" Name="North Atlantic" GUID="{0F3C9A2E-7B41-4C55-9E2B-1A2B3C4D5E6F}" East="-5.5" North="65" South="20" West="-80.25" width="74.75" height="45"/>
      <Object Description="Wind speed" HeaderWeight="1.5" Name="WIND" Weight="2.25" id="1"/>
      <Object Description="Significant wave height" HeaderWeight="1" Name="HS" Weight="1.75" id="2"/>
      <TimeStep Value="3"/>
      <TimeStep Value="6"/>
      <Period Value="72"/>
      <Period Value="120"/>
    </Product>
    <Product id='7' Valid='46024' Scheduled='1' Name='MSLP' Description='Pressure &amp; fronts'>
      <Coverage Name="World" Area="2"></Coverage>
      <Object Description="Mean sea level pressure" HeaderWeight="0.5" Name="PRMSL" Weight="1" id="3"/>
      <TimeStep Value="12"/>
      <Period Value="240"/>
    </Product>
  </Weather_Subscription>
</Saved_Weather_Download_Subscription>
)";

inline const char* const kFileInfo = R"(<?xml version="1.0" encoding="UTF-16"?>
<Weather_File_Info xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:noNamespaceSchemaLocation="WeatherFileInfo.xsd" FileName="GFS_20260112_1200.grb" SendTime="46034.5208333333" StartDate="46034.5" Description="Global wind and waves" Name="GFS-Marine" Period="72" TimeStep="3">
<Coverage East="-5.5" North="65" South="20" West="-80.25"/>
<Object Description="Wind speed" HeaderWeight="1.5" Name="WIND" Weight="2.25" id="1"/>
<Object Description="Significant wave height" HeaderWeight="1" Name="HS" Weight="1.75" id="2"/>
</Weather_File_Info>
)";

inline const char* const kDaraRequests = R"(<?xml version="1.0" encoding="UTF-16"?>
<DARA_Requests xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:noNamespaceSchemaLocation="Request.xsd">
<SentRequest Percentage="40" RequestID="5512" DARA_State="2" SendTime="46034.25" StartDate="46034.5" id="{6B1E0F4A-3C2D-4E5F-8A9B-0C1D2E3F4A5B}">
<SentProduct Period="72" TimeStep="3" id="12">
<Coverage East="10" North="60.5" South="48" West="-12"/>
<Object id="1"/>
<Object id="2"/>
</SentProduct>
<SentProduct Period="48" TimeStep="6" id="7">
<Coverage East="30" North="46" South="30" West="-6"></Coverage>
<Object id="3"/>
</SentProduct>
</SentRequest>
</DARA_Requests>
)";

inline const char* const kDataCenterRequests =
    R"(<?xml version="1.0" encoding="UTF-16" standalone="no"?><DataCenter_Requests xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:noNamespaceSchemaLocation="Request.xsd">
  <Admin>
    <SystemId>PELVO-0042</SystemId>
    <OSName>Debian GNU/Linux</OSName>
    <OSVersion>12</OSVersion>
    <SWName>pelvo3</SWName>
    <SWVersion>3.1 &amp; later</SWVersion>
    <Protocol>DARA</Protocol>
    <AttachmentMaxSize>2048</AttachmentMaxSize>
    <CreatedDate>2026-01-12T12:00:00Z</CreatedDate>
  </Admin>
  <SentRequest Type="Weather" SendTime="2026-01-12T12:30:00Z" id="{A1B2C3D4-E5F6-4789-ABCD-EF0123456789}" Percentage="100" State="4" StartDate="2026-01-12T12:00:00Z" RequestID="77" Format="GRIB2">
    <Product Period="72" TimeStep="3" id="12">
      <Coverage East="10" North="60.5" South="48" West="-12"/>
      <Object id="1"/>
      <Object id="2"/>
    </Product>
  </SentRequest>
  <SentRequest Type="Weather" SendTime="2026-01-12T13:00:00Z" id="{00000000-0000-4000-8000-000000000001}" Error="No data for area"/>
</DataCenter_Requests>)";

inline const char* const kSubscriptionRequest =
    "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\n"
    "<Subscription DARA_State=\"3\" Percentage=\"55\" Error=\"Server busy\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:noNamespaceSchemaLocation=\"SubscriptionRequest.xsd\"/>";

inline const char* const kSavedConfiguration = R"(<?xml version="1.0" encoding="UTF-16"?>
<Saved_Configuration xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <field ID="Version" caption="Version" value="4"/>
  <field ID="Protocol" caption="Transfer protocol" type="list" value="FTP">
    <item ID="0" caption="FTP" value="FTP"/>
    <item ID="1" caption="Mail" value="SMTP"/>
  </field>
  <group ID="Connection" caption="Connection" filter="">
    <field ID="Server" caption="Server" type="text" value="ftp.example.org"/>
    <field ID="Port" caption="Port" type="int" mask="99999" value="21"/>
    <group ID="Proxy" caption="Proxy" filter="Protocol=FTP">
      <field ID="ProxyHost" caption="Proxy host" value=""/>
      <group ID="ProxyAuth" caption="Proxy login" filter="">
        <field ID="ProxyUser" caption="User" value="bridge"/>
      </group>
    </group>
  </group>
  <group ID="Folders" caption="Folders" filter="">
    <field ID="Inbox" caption="Inbox" value="C:\Weather\In"></field>
  </group>
</Saved_Configuration>
)";

inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace xmlbtest
