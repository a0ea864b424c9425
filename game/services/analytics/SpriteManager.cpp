/*
 * Turns game moments into named analytics events with a property table. The usual path is to take
 * the shared scratch table through Fresh, fill it from the arguments and the player and level
 * models, and hand it to AnalyticsTool at once. Because that table is shared, one event must be
 * sent before the next is begun. The player and game models are used without a null check, so they
 * must exist before these methods are called. State changed here is small: the last purchase click
 * source and the player's play count.
 */
#include "game/services/analytics/SpriteManager.h"

#include <algorithm>
#include <cstdio>

#include "game/core/EnumRegistry.h"
#include "game/core/MathUtils.h"
#include "game/data/ConfigManager.h"
#include "game/data/Configs.h"
#include "game/data/save/RoleSetting.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/time/DateTime.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/services/analytics/AnalyticsTool.h"
#include "game/services/analytics/ThinkSDK.h"

namespace {

// Gives the empty text while the config manager or its constants are not available.
std::string AnalyticsKey() {
    ::ConfigManager* configs = ManagerMediator::ConfigManager();
    auto constants = configs ? configs->GetConfig<GameConstantsConfig>() : nullptr;
    return constants ? constants->ANALYTICS_KEY : std::string();
}

PlayerModel* Player() { return PlayerModel::Instance(); }

// Without a current level row the length is 0, so events can still be built outside a level.
int LevelSeconds() {
    const TableTemplateLevelIntegral* row = GameModel::Instance()->CurrentLevelData;
    return row ? row->Seconds : 0;
}

// The number of pairs the level begins with, from its table row; the pairs still on the board are
// in MahjongPairCount.
int LevelPairs() {
    const TableTemplateLevelIntegral* row = GameModel::Instance()->CurrentLevelData;
    return row ? row->PairCount : 0;
}

using Table = SpriteManager::Table;

// Returns the same object each time, emptied. Calling it again while filling an event would wipe
// the properties set so far.
Table& Fresh() { return AnalyticsTool::inst.GetTempDic(); }

// Common body of the events that carry just the player's current level and a source text.
void LevelAndSource(const std::string& event, const std::string& source) {
    Table& t = Fresh();
    t["vl_level"] = Player()->Level();
    t["source"] = source;
    AnalyticsTool::EventBuild(event, t);
}

}  // namespace

// Writes into the table it is given and does not call Fresh, so properties set before it stay. The
// table keeps insertion order, so the block appears where the caller places it.
void SpriteManager::AddItemBlock(Table& t) {
    PlayerModel* p = Player();
    t["vl_coin"] = p->GetItemCnt(GameItem::Coin);
    t["vl_star"] = p->GetItemCnt(GameItem::Star);
    t["vl_toolHint"] = p->GetItemCnt(GameItem::Hint);
    t["vl_toolFreeze"] = p->GetItemCnt(GameItem::Freeze);
    t["vl_toolUndo"] = p->GetItemCnt(GameItem::Undo);
    t["vl_toolShuffle"] = p->GetItemCnt(GameItem::Shuffle);
    t["vl_toolHeart"] = p->GetItemCnt(GameItem::Heart);
}

// Hours are folded to 1 to 12: hour 0 gives 0 % 12 = 0, shown as 12, and hour 15 gives 3. So 5
// March 2024, 15:04:09 becomes "20240305-03:04:09", which fits well within the buffer.
std::string SpriteManager::InstalledTimeText(std::int64_t ticks) {
    DateTime at(ticks);
    int hour12 = at.Hour() % 12;
    if (hour12 == 0) hour12 = 12;
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d:%02d:%02d", at.Year(), at.Month(), at.Day(), hour12, at.Minute(),
                  at.Second());
    return text;
}

void SpriteManager::SendAppActiveEvent(const std::string& token) {
    Table& t = Fresh();
    t["user_token"] = token;
    // Goes straight to ThinkSDK because AnalyticsTool has no way to pass a first-check id. The id
    // is the analytics key followed directly by the token.
    if (ThinkSDK* sdk = ThinkSDK::Instance()) sdk->SendFirstEvent("APP_Active", AnalyticsKey() + token, t);
}

void SpriteManager::SendTrackingEvent(const std::string& gaid, const std::string& appname) {
    Table& t = Fresh();
    t["gps_adid"] = gaid;
    t["appcode"] = AnalyticsKey();
    // Filled by ThinkSDK::Init; the text is empty before that.
    t["account_id"] = ThinkSDK::ThinkAccountID;
    t["app_name"] = appname;
    t["activity_kind"] = "install";
    // The install moment goes out twice: the stored number as plain text, then the same-named
    // player time in readable form.
    t["installed_at"] = std::to_string(Player()->GameRecordRole()->LunchTime);
    t["installed_time"] = InstalledTimeText(Player()->LunchTime().Ticks());
    AnalyticsTool::EventBuild("TrackingClient", t);
}

void SpriteManager::SendGuideFinishEvent() { AnalyticsTool::EventBuild("GuideFinish", Fresh()); }

void SpriteManager::SendRemoteConfigFailedEvent(const std::string& source) {
    Table& t = Fresh();
    t["source"] = source;
    AnalyticsTool::EventBuild("RemoteConfgFailed", t);
}

void SpriteManager::SendLevelStartEvent() {
    PlayerModel* p = Player();
    GameModel* game = GameModel::Instance();
    // The count is raised before the table is filled, so play_times includes this start: a stored
    // 2 is sent as 3.
    p->SetPlayLevelTimes(MathUtils::SafeAddInt(p->PlayLevelTimes(), 1));
    Table& t = Fresh();
    t["vl_level"] = p->Level();
    AddItemBlock(t);
    t["vl_piggyBank"] = p->PiggyCoin();
    t["is_restart"] = game->IsRestart;
    // At the start no time is spent and no pair is cleared, hence 0 here and the same pair count
    // in vl_item and level_item.
    t["vl_time"] = 0;
    t["level_time"] = LevelSeconds();
    t["vl_item"] = LevelPairs();
    t["level_item"] = LevelPairs();
    t["play_times"] = p->PlayLevelTimes();
    AnalyticsTool::EventBuild("Level_Start", t);
    // Stores the raised play count with the role.
    p->SaveRole();
}

// Level, times and pair counts come from the caller; only the items, the stars and the piggy bank
// are read from the models.
void SpriteManager::SendLevelFinishEvent(int level, int spendsecond, int totalseconds, int leftpaircount,
                                         int totalpaircount) {
    PlayerModel* p = Player();
    Table& t = Fresh();
    t["vl_level"] = level;
    AddItemBlock(t);
    t["star_win"] = GameModel::Instance()->StarCount;
    t["vl_piggyBank"] = p->PiggyCoin();
    // A negative duration is sent as 0, so -3 becomes 0.
    t["vl_time"] = std::max(spendsecond, 0);
    t["level_time"] = totalseconds;
    t["vl_item"] = leftpaircount;
    t["level_item"] = totalpaircount;
    AnalyticsTool::EventBuild("Level_Finish", t);
}

// ThinkSDK compares this event name and also updates the user's level property on it, so renaming
// the event would stop that update.
void SpriteManager::SendLevelUpEvent(int level) {
    Table& t = Fresh();
    t["vl_level"] = level;
    AddItemBlock(t);
    t["vl_piggyBank"] = Player()->PiggyCoin();
    AnalyticsTool::EventBuild("Level_Up", t);
}

void SpriteManager::SendLevelUpButtonEvent(const std::string& buttonname) { LevelAndSource("Level_Button", buttonname); }

void SpriteManager::SendRemoteMessageEvent(const std::string& eventtype, int messageid) {
    Table& t = Fresh();
    t["id"] = messageid;
    AnalyticsTool::EventBuild(eventtype, t);
}

// Has the same level, time and pair properties as the finish event, but with a source and without
// star_win.
void SpriteManager::SendGameOverEvent(int level, const std::string& source, int spendsecond, int totalseconds,
                                      int leftpaircount, int totalpaircount) {
    Table& t = Fresh();
    t["vl_level"] = level;
    AddItemBlock(t);
    t["vl_piggyBank"] = Player()->PiggyCoin();
    t["vl_time"] = std::max(spendsecond, 0);
    t["level_time"] = totalseconds;
    t["vl_item"] = leftpaircount;
    t["level_item"] = totalpaircount;
    t["source"] = source;
    AnalyticsTool::EventBuild("Game_Over", t);
}

// The change goes out with whatever sign the caller gave it; nothing is recomputed from the total.
void SpriteManager::SendGetCoinEvent(int changecount, int totalafterchange, const std::string& source) {
    Table& t = Fresh();
    t["vl_cash"] = changecount;
    t["vl_total"] = totalafterchange;
    t["source"] = source;
    AnalyticsTool::EventBuild("Get_Coin", t);
}

void SpriteManager::SendSpendCoinEvent(int changecount, int totalafterchange, const std::string& source) {
    Table& t = Fresh();
    t["vl_cash"] = changecount;
    t["vl_total"] = totalafterchange;
    t["source"] = source;
    AnalyticsTool::EventBuild("Spend_Coin", t);
}

void SpriteManager::SendGetStarEvent(int changecount, int totalafterchange, int times, const std::string& source) {
    Table& t = Fresh();
    t["vl_cash"] = changecount;
    t["vl_total"] = totalafterchange;
    t["vl_times"] = times;
    // Reports the level below the current one: a player at level 8 sends 7.
    t["vl_level"] = Player()->Level() - 1;
    t["source"] = source;
    AnalyticsTool::EventBuild("Get_Star", t);
}

void SpriteManager::SendSpendStarEvent(int changecount, int totalafterchange, const std::string& source) {
    Table& t = Fresh();
    t["vl_cash"] = changecount;
    t["vl_total"] = totalafterchange;
    t["source"] = source;
    AnalyticsTool::EventBuild("Spend_Star", t);
}

void SpriteManager::SendGetToolEvent(int changecount, int totalafterchange, const std::string& type,
                                     const std::string& source) {
    Table& t = Fresh();
    t["vl_count"] = changecount;
    t["tool"] = type;
    t["vl_total"] = totalafterchange;
    t["source"] = source;
    AnalyticsTool::EventBuild("Get_Tool", t);
}

// Unlike the event for gaining a tool, this one also records the player's level.
void SpriteManager::SendSpendToolEvent(int changecount, int totalafterchange, const std::string& type,
                                       const std::string& source) {
    Table& t = Fresh();
    t["vl_level"] = Player()->Level();
    t["vl_count"] = changecount;
    t["tool"] = type;
    t["vl_total"] = totalafterchange;
    t["source"] = source;
    AnalyticsTool::EventBuild("Spend_Tool", t);
}

void SpriteManager::SendBuyShowEvent(const std::string& source) {
    AnalyticsTool::EventBuild("Buy_Show", std::vector<std::string>{"source", source});
}

void SpriteManager::SendBuyCloseEvent(const std::string& source) {
    AnalyticsTool::EventBuild("Buy_Close", std::vector<std::string>{"source", source});
}

// Drops a click whose source equals the last one sent. The clicks shop, shop, gift, shop send
// three events, since gift replaces the remembered source. Showing or closing the purchase screen
// does not reset it here.
void SpriteManager::SendBuyClickEvent(const std::string& source) {
    if (source == BuyClickSource) return;
    BuyClickSource = source;
    AnalyticsTool::EventBuild("Buy_Click", std::vector<std::string>{"source", source});
}

void SpriteManager::SendFailedClickContinueEvent(const std::string& source) { LevelAndSource("Failed_Continue", source); }

void SpriteManager::SendFailedClickFreeCoinEvent(const std::string& source) { LevelAndSource("Failed_GetFree", source); }

void SpriteManager::SendFailedClickCloseEvent(const std::string& source) { LevelAndSource("Failed_Close", source); }

void SpriteManager::SendLevelSelectEvent() {
    Table& t = Fresh();
    t["vl_level"] = Player()->Level();
    AnalyticsTool::EventBuild("Level_Select", t);
}

void SpriteManager::SendUnlockPackEvent() {
    Table& t = Fresh();
    t["vl_level"] = Player()->Level();
    AnalyticsTool::EventBuild("Item_Unlock", t);
}

void SpriteManager::SendNormalEvent(const std::string& eventtype, const std::string& source) {
    AnalyticsTool::EventBuild(eventtype, std::vector<std::string>{"source", source});
}

void SpriteManager::SendLevelChestEvent(const std::string& source) { LevelAndSource("LevelChest_Show", source); }

void SpriteManager::SendStarChestEvent(const std::string& source) {
    Table& t = Fresh();
    t["vl_star"] = Player()->GetItemCnt(GameItem::Star);
    t["source"] = source;
    AnalyticsTool::EventBuild("StarChest_Show", t);
}

// Sends the enum member's registered name, or its number as text when no name is registered for
// the value.
void SpriteManager::SendGuideEvent(const std::string& eventtype, GuideID guideid) {
    const std::string* member = EnumTableOf<GuideID>().NameOf(guideid);
    Table& t = Fresh();
    t["guide"] = member ? *member : std::to_string(static_cast<int>(guideid));
    AnalyticsTool::EventBuild(eventtype, t);
}

void SpriteManager::SendServerFailedEvent(const std::string& api_name, const std::string& error_type,
                                          const std::string& error_msg) {
    Table& t = Fresh();
    t["api_name"] = api_name;
    t["error_type"] = error_type;
    t["error_msg"] = error_msg;
    AnalyticsTool::EventBuild("ttAPI_Fail", t);
}

// Reports progress at every fifth removed pair. In a level of 40 pairs, 35 left means 5 removed
// and an event, while 34 left means 6 and none. Zero is excluded on its own because 0 % 5 is also
// 0. Only the count at the moment of the call is tested, so a multiple of five passed between two
// calls is not reported later.
void SpriteManager::SendDeleteObjectsEvent() {
    GameModel* game = GameModel::Instance();
    const int removed = LevelPairs() - game->MahjongPairCount;
    if (removed == 0 || removed % 5 != 0) return;
    PlayerModel* p = Player();
    Table& t = Fresh();
    t["vl_level"] = p->Level();
    AddItemBlock(t);
    t["star_win"] = game->StarCount;
    t["vl_piggyBank"] = p->PiggyCoin();
    // Time spent is the level's length less what is left: 300 seconds with 220 left gives 80.
    t["vl_time"] = LevelSeconds() - game->LeftSeconds;
    t["level_time"] = LevelSeconds();
    // In this event source holds the number of removed pairs, not a text.
    t["source"] = removed;
    t["vl_item"] = game->MahjongPairCount;
    t["level_item"] = LevelPairs();
    AnalyticsTool::EventBuild("Item_Clear", t);
}

// Sends the caller's own table in place of the scratch one; a value that is not an object goes out
// as an empty table.
void SpriteManager::SendSpreadInfoEvent(const Table& dic) { AnalyticsTool::EventBuild("SpreadInfo", dic); }

// Sends no event; it updates the level among the properties ThinkSDK keeps for the whole session.
void SpriteManager::SetUserLevelProperty() {
    if (ThinkSDK* sdk = ThinkSDK::Instance()) sdk->SetLevelProperty(Player()->Level());
}
