#pragma once
// The analytics event catalogue: one method per game event. Every event name, property key and
// value source is fixed here; screens and models only call these with a source text.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/Singleton.h"
#include "game/level/models/GameItem.h"
#include "game/level/models/GuideID.h"

class SpriteManager : public BehaviourSingleton<SpriteManager> {
public:
    using Table = nlohmann::ordered_json;

    // The source of the last "Buy_Click" sent: an immediate repeat is dropped.
    std::string BuyClickSource;

    void SendAppActiveEvent(const std::string& token);
    void SendTrackingEvent(const std::string& gaid, const std::string& appname);
    void SendGuideFinishEvent();
    void SendRemoteConfigFailedEvent(const std::string& source);
    void SendLevelStartEvent();
    void SendLevelFinishEvent(int level, int spendsecond, int totalseconds, int leftpaircount, int totalpaircount);
    void SendLevelUpEvent(int level);
    void SendLevelUpButtonEvent(const std::string& buttonname);
    void SendRemoteMessageEvent(const std::string& eventtype, int messageid);
    void SendGameOverEvent(int level, const std::string& source, int spendsecond, int totalseconds, int leftpaircount,
                           int totalpaircount);
    void SendGetCoinEvent(int changecount, int totalafterchange, const std::string& source);
    void SendSpendCoinEvent(int changecount, int totalafterchange, const std::string& source);
    void SendGetStarEvent(int changecount, int totalafterchange, int times, const std::string& source);
    void SendSpendStarEvent(int changecount, int totalafterchange, const std::string& source);
    void SendGetToolEvent(int changecount, int totalafterchange, const std::string& type, const std::string& source);
    void SendSpendToolEvent(int changecount, int totalafterchange, const std::string& type, const std::string& source);
    void SendBuyShowEvent(const std::string& source);
    void SendBuyCloseEvent(const std::string& source);
    void SendBuyClickEvent(const std::string& source);
    void SendFailedClickContinueEvent(const std::string& source);
    void SendFailedClickFreeCoinEvent(const std::string& source);
    void SendFailedClickCloseEvent(const std::string& source);
    void SendLevelSelectEvent();
    void SendUnlockPackEvent();
    void SendNormalEvent(const std::string& eventtype, const std::string& source);
    void SendLevelChestEvent(const std::string& source);
    void SendStarChestEvent(const std::string& source);
    void SendGuideEvent(const std::string& eventtype, GuideID guideid);
    void SendServerFailedEvent(const std::string& api_name, const std::string& error_type, const std::string& error_msg);
    void SendDeleteObjectsEvent();
    void SendSpreadInfoEvent(const Table& dic);
    void SetUserLevelProperty();

    // The "installed_time" form: "yyyyMMdd-hh:mm:ss", a 12-hour clock without AM/PM, as the
    // collector reads it.
    static std::string InstalledTimeText(std::int64_t ticks);

private:
    static void AddItemBlock(Table& table);
};
