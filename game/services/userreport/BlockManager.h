#pragma once
// The user-report client. Whenever the install's IP information and device id are known it
// reports the install (identity, place, progress, purchase flag) to the user-report service;
// the answer's tags are held for the run and its paid total goes into the player record,
// where the interstitial rules read it. The report record is kept between runs, so the
// install's identity stays as its first report gave it. A failed report changes nothing and is
// not retried: the next trigger sends a new one. The account start and spread query are
// carried but nothing starts them.
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Object.h"
#include "game/core/Singleton.h"
#include "game/services/report/OPERATION.h"
#include "game/services/userreport/ZorrelRecords.h"
#include "game/services/userreport/ZorrelUserData.h"

namespace ThirdInnerSdk {

class ZorrelHttp;

class BlockManager : public SimpleSingleton<BlockManager> {
public:
    static BlockManager* inst() { return GetSingleton(); }

    bool isInited = false;
    bool isLogin = false;
    std::optional<ResponseSpreadInfo> SpreadInfo;
    std::int32_t SpreadCount = 10;  // spread retries left
    std::optional<ResponseUserReport> UserTagInfo;
    bool DifficultyIsChanged = false;
    static constexpr float SpreadRetrySeconds = 35;
    // The app's product name, as the report names the app.
    static inline std::string AppName = "Tile Game";

    // The user record, an empty one made when none is held.
    std::shared_ptr<ZorrelUserData> UserData();

    void Init();
    void DoUserReport();
    PostUserInfo CreatePostUser();
    template <class R>
    void SendHttpPost(OPERATION op, R& record, bool forceSend);
    void OnUserReport(const std::any& payload);
    std::string GetUserChannel() const;
    bool CheckUserTagByBit(int bitindex) const;
    bool CheckIsADUser() const;
    bool IsTypeNone() const;
    static std::string GetTimeStr(int value);
    void Login() {}

    void DoUserSpread();
    void OnUserSpread(const std::any& payload);
    void OnStartUser(const std::any& settings);

    // The HTTP component, made again when a world reset took it.
    ZorrelHttp* Http();

private:
    friend class SimpleSingleton<BlockManager>;
    BlockManager();
    void PostText(OPERATION op, const std::string& text);

    engine::Ref<ZorrelHttp> _zorrelHttp;
    std::shared_ptr<ZorrelUserData> _userData;
};

template <class R>
void BlockManager::SendHttpPost(OPERATION op, R& record, bool) {
    PostText(op, engine::JsonRecord::ToJson(record));
}

}  // namespace ThirdInnerSdk
