#pragma once
// Decides when a new install counts as an active user and then reports it ("TrackingClient",
// the attribution start, the user report). It also fixes the install's user token and
// advertising id, starts the analytics ("APP_Active") and loads the IP information from the
// store or from the IP geolocation service. The UI, the board and the level feed its counters.
#include <memory>
#include <string>

#include "engine/Routine.h"
#include "game/core/Singleton.h"
#include "game/services/report/IPInfoData.h"

class GameReportManager : public Singleton<GameReportManager> {
public:
    static constexpr const char* IPInfoKey = "ipinfo";
    static constexpr const char* AdvertisingIdClass = "com.google.android.gms.ads.identifier.AdvertisingIdClient";
    static constexpr const char* EmptyAdvertisingId = "00000000-0000-0000-0000-000000000000";
    // The IP service's address setting; empty (the desktop default) fetches nothing.
    static constexpr const char* IPServiceSetting = "TILEGAME_IPINFO_URL";
    static constexpr double IPFetchTimeoutSeconds = 30;

    GameReportManager();

    int ClickCount = 0;
    int MergeCount = 0;
    int LevelUpCount = 0;
    int CheckScore = 0;
    bool IsInit = false;
    bool NeedTracking = false;
    std::shared_ptr<IPInfoData> IPInfo;
    std::string thegaid;
    std::string usertoken;
    std::string IPServiceAddress;

    // Once per run: the start (isfirstinstall: a new install that has not played yet).
    void Init(bool isfirstinstall);
    // The advertising id, or the device's id when there is none, becomes the game's.
    void GetDeviceId();
    void AddClick(const std::string& buttonname);
    void AddMerge();
    void AddLevel();
    void GuideFinish();
    void AddRevenue(double value);
    void CheckActive(bool isguidefinish);
    void LateActivate();
    void DoAdjust();
    void LoadIpInfoEnd(const std::string& text);

    const std::string& UserToken() const { return usertoken; }
    void SetUserToken(const std::string& token) { usertoken = token; }
    // True without a player record.
    bool HaveNoActionUser() const;
    void SetHaveNoActionUser(bool value);
    const std::string& UserGaid() const { return thegaid; }
    void SetUserGaid(const std::string& id);
    std::string UserChanner() const;
    void SetUserChanner(const std::string& channel);

private:
    void onDevideIdRead(const std::string& id);
    // Counts one action of a not yet activated install and checks again.
    void Count(int& counter);
    // The stored text when it reads as IP information, else none.
    static std::shared_ptr<IPInfoData> ReadIpInfo(const std::string& text);
    engine::Routine FetchIpInfo();
};
