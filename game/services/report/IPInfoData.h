#pragma once
// The IP geolocation reply, kept unchanged under "ipinfo"; the user report takes its ip, city
// and region.
#include <string>
#include <tuple>

#include "engine/JsonRecord.h"
#include "game/data/JsonData.h"

class IPInfoData : public JsonData {
public:
    std::string ip, city, region, country, loc, org, timezone, readme;

    static auto JsonFields() {
        using engine::JsonField;
        using I = IPInfoData;
        return std::make_tuple(JsonField("ip", &I::ip), JsonField("city", &I::city), JsonField("region", &I::region),
                               JsonField("country", &I::country), JsonField("loc", &I::loc), JsonField("org", &I::org),
                               JsonField("timezone", &I::timezone), JsonField("readme", &I::readme));
    }
};
