#pragma once
// The IP geolocation reply, kept unchanged under "ipinfo"; the user report takes its ip, city
// and region.
#include <string>
#include <tuple>

#include "engine/JsonRecord.h"
#include "game/data/JsonData.h"

class IPInfoData : public JsonData {
public:
    std::string ip;
    std::string city;
    std::string region;
    std::string country;
    std::string loc;
    std::string org;
    std::string timezone;
    std::string readme;

    static auto JsonFields() {
        using D = IPInfoData;
        return std::make_tuple(engine::JsonField("ip", &D::ip), engine::JsonField("city", &D::city),
                               engine::JsonField("region", &D::region), engine::JsonField("country", &D::country),
                               engine::JsonField("loc", &D::loc), engine::JsonField("org", &D::org),
                               engine::JsonField("timezone", &D::timezone), engine::JsonField("readme", &D::readme));
    }
};
