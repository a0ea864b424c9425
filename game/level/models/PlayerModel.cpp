/*
 * Keeps the player's progress in one role object and adds rules on top of its raw fields. Getters
 * may write: a missing start time, a new day or an untouched item makes the first read fill in a
 * value and save it, so call order matters. Item changes go through ChangeItemCnt, which reads,
 * clamps, stores and then announces; rewards and chests build on it. Cached members only mirror
 * the record, except the tutorial set and a positive lifetime total, which are read from it once
 * and then kept in step by their setters.
 */
#include "game/level/models/PlayerModel.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/Log.h"
#include "engine/Random.h"
#include "game/core/MathUtils.h"
#include "game/data/Configs.h"
#include "game/data/ConfigManager.h"
#include "game/data/save/GameRecord.h"
#include "game/data/save/RecordRanges.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/frame/time/SystemTimeManager.h"
#include "game/level/leveldata/LevelKeys.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/MetaSeams.h"
#include "game/services/analytics/SpriteManager.h"
#include "game/ui/screens/UISignalManager.h"
#include "toolkit/Message.h"
#include "toolkit/MsgType.h"

namespace {

// Returns a copy, and a default-built config when the manager or the config is absent, so callers
// can read fields without a null check.
GameConstantsConfig Constants() {
    ::ConfigManager* configs = ManagerMediator::ConfigManager();
    auto constants = configs ? configs->GetConfig<GameConstantsConfig>() : nullptr;
    return constants ? *constants : GameConstantsConfig{};
}

// The shortest text that reads back as the same double.
std::string DoubleText(double value) {
    // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so
    // 32 leave room. to_chars writes no terminator, hence the string is built from the two
    // pointers.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A malformed text reads as 0.
double ParseDouble(const std::string& text) {
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "1.5" gives 1.5, while "1.5x" stops early and gives 0, as
    // does an empty text.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return 0;
    return value;
}

// Null marks an item without a tool name, such as Coin or Clock; GetRewardList then sends no tool
// event.
const char* ToolName(GameItem item) {
    switch (item) {
        case GameItem::Hint: return "hint";
        case GameItem::Freeze: return "freeze";
        case GameItem::Undo: return "undo";
        case GameItem::Shuffle: return "shuffle";
        case GameItem::Heart: return "heart";
        default: return nullptr;
    }
}

}  // namespace

GameRecord* PlayerModel::Record() {
    // The scene-service hub owns the save record; the model keeps one of its own only while no
    // hub can be had (after quitting).
    if (GameRecord* record = ManagerMediator::GameRecord()) return record;
    // Made once and kept, so repeated calls without a hub return the same record and see each
    // other's changes.
    auto& own = Instance()->_ownRecord;
    if (!own) own = std::make_unique<GameRecord>();
    return own.get();
}

std::shared_ptr<RoleSetting> PlayerModel::GameRecordRole() const { return Record()->Role(); }

void PlayerModel::SaveRole() { Record()->SaveRole(); }

// --- plain properties ---

#define PLAYER_SETTER(Name, Type, Field) \
    void PlayerModel::Set##Name(Type value) { \
        GameRecordRole()->Field = value;      \
        SaveRole();                           \
    }

// The third argument is the record's own field name, which can differ from the property: MuteMusic
// writes MuteMuics and RemoteMessageID writes RemoteMessageId.
PLAYER_SETTER(IsRecharge, int, IsRecharge)
PLAYER_SETTER(InfiniteHeartTime, std::int64_t, InfiniteHeartTime)
PLAYER_SETTER(CountryCode, const std::string&, CountryCode)
PLAYER_SETTER(LTVTotalCount, int, LTVTotalCount)
PLAYER_SETTER(HaveActivated, bool, HaveActivated)
PLAYER_SETTER(HadLogin, bool, HadLogin)
PLAYER_SETTER(HaveGotLevelChest, int, HaveGotLevelChest)
PLAYER_SETTER(Star, int, Star)
PLAYER_SETTER(MuteSoundEffect, bool, MuteSoundEffect)
PLAYER_SETTER(MuteMusic, bool, MuteMuics)
PLAYER_SETTER(RemoteMessageID, int, RemoteMessageId)
PLAYER_SETTER(RemoteMessageStatus, int, RemoteMessageStatus)
PLAYER_SETTER(RechargeTotal, int, RechargeTotal)
PLAYER_SETTER(TodayAppLaunchCount, int, todayAppLaunchCount)

#undef PLAYER_SETTER

void PlayerModel::SetPiggyCoin(int value) {
    engine::Log::Info("PiggyCoin.Set  " + std::to_string(value));
    GameRecordRole()->PiggyCoin = value;
    SaveRole();
}

// Uses the same StarChestValue that GetOpenChestRewards later takes off the stars, so the gate and
// the price stay equal.
bool PlayerModel::IsOpenStarChest() const { return Star() >= Constants().StarChestValue; }

// --- time properties ---

std::int64_t PlayerModel::Stamp(DateTime value) { return SystemTimeManager::ConvertDateTimeToUTC(value); }
DateTime PlayerModel::FromStamp(std::int64_t stamp) { return SystemTimeManager::ConvertUTCDateTime(stamp); }
// 1 January of year 1, the value the getters below return for a stored 0.
DateTime PlayerModel::MinDateTime() { return DateTime::FromFields(1, 1, 1); }

// The first read fixes the time: a stored 0 is replaced by now and saved, and later reads return
// that same moment.
DateTime PlayerModel::LunchTime() {
    auto role = GameRecordRole();
    if (role->LunchTime == 0) {
        role->LunchTime = Stamp(DateTime::Now());
        SaveRole();
    }
    return _lunchTime = FromStamp(role->LunchTime);
}

DateTime PlayerModel::HeartRecoverStartTime() {
    auto role = GameRecordRole();
    if (role->HeartRecoverStartTime == 0) {
        role->HeartRecoverStartTime = Stamp(DateTime::Now());
        // Set together with the start time, so the recovery period begins from a known count. It
        // goes straight to the record, so no Heart message is sent.
        role->Heart = 5;
        SaveRole();
    }
    return _heartRecoverStartTime = FromStamp(role->HeartRecoverStartTime);
}

void PlayerModel::SetHeartRecoverStartTime(DateTime value) {
    _heartRecoverStartTime = value;
    GameRecordRole()->HeartRecoverStartTime = Stamp(value);
    SaveRole();
}

// Unlike HeartRecoverStartTime, reading an unset value stores nothing, so
// HasInfiniteHeartStartTime stays false after this call.
DateTime PlayerModel::InfiniteHeartStartTime() {
    std::int64_t stored = GameRecordRole()->InfiniteHeartStartTime;
    return stored == 0 ? MinDateTime() : FromStamp(stored);
}

void PlayerModel::SetInfiniteHeartStartTime(DateTime value) {
    GameRecordRole()->InfiniteHeartStartTime = Stamp(value);
    SaveRole();
}

DateTime PlayerModel::NotificationTime() {
    std::int64_t stored = GameRecordRole()->NotificationTime;
    // The member is only a copy of the last value read; the record decides on each call.
    return _notificationTime = stored == 0 ? MinDateTime() : FromStamp(stored);
}

void PlayerModel::SetNotificationTime(DateTime value) {
    _notificationTime = value;
    GameRecordRole()->NotificationTime = Stamp(value);
    SaveRole();
}

DateTime PlayerModel::NotificationShortTime() {
    std::int64_t stored = GameRecordRole()->NotificationShortTime;
    return _notificationShortTime = stored == 0 ? MinDateTime() : FromStamp(stored);
}

void PlayerModel::SetNotificationShortTime(DateTime value) {
    _notificationShortTime = value;
    GameRecordRole()->NotificationShortTime = Stamp(value);
    SaveRole();
}

// --- daily values ---

std::string PlayerModel::TodayKey() {
    DateTime now = DateTime::Now();
    char buffer[16];
    // Zero padding gives every day one fixed form, for example "2024-03-05": ten characters and
    // the terminator, within the 16 bytes. The daily getters compare this text for equality.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", now.Year(), now.Month(), now.Day());
    return buffer;
}

namespace {
// The video reward's day: no leading zeros.
std::string VideoRewardKey() {
    DateTime now = DateTime::Now();
    // 5 March 2024 gives "2024-3-5" where TodayKey gives "2024-03-05", so a stored value must be
    // compared only with the key that wrote it.
    return std::to_string(now.Year()) + "-" + std::to_string(now.Month()) + "-" + std::to_string(now.Day());
}
}  // namespace

// Needs no daily reset: once the date changes, the stored key no longer matches and the answer
// turns false.
bool PlayerModel::HaveGetVideoReward() const { return GameRecordRole()->DailyVideoReward == VideoRewardKey(); }

void PlayerModel::SetHaveGetVideoReward(bool value) {
    // False is ignored, so a reward taken today cannot be cleared through this setter.
    if (!value) return;
    GameRecordRole()->DailyVideoReward = VideoRewardKey();
    SaveRole();
}

// The reset happens on the first read of a day, which clears the flag, stamps the date and saves
// both.
bool PlayerModel::TodayFreeGift() {
    auto role = GameRecordRole();
    std::string today = TodayKey();
    if (role->todayFreeGiftTime != today) {
        role->todayFreeGift = false;
        role->todayFreeGiftTime = today;
        SaveRole();
    }
    return role->todayFreeGift;
}

// Writes the flag but not its day. TodayFreeGift must have run on the same day first, or the next
// read sees an old date and clears the flag again.
void PlayerModel::SetTodayFreeGift(bool value) {
    GameRecordRole()->todayFreeGift = value;
    SaveRole();
}

int PlayerModel::TodayAddCoinFreeCount() {
    auto role = GameRecordRole();
    std::string today = TodayKey();
    if (role->todayAddCoinFreeTime != today) {
        // The day's first read restores the configured amount, replacing whatever was left from
        // the day before.
        role->todayAddCoinFreeCount = Constants().AAddCoinFreeCount;
        role->todayAddCoinFreeTime = today;
        SaveRole();
    }
    return role->todayAddCoinFreeCount;
}

// Leaves the date alone, so read TodayAddCoinFreeCount earlier on the same day; otherwise the next
// read replaces this value with the configured amount.
void PlayerModel::SetTodayAddCoinFreeCount(int value) {
    GameRecordRole()->todayAddCoinFreeCount = value;
    SaveRole();
}

double PlayerModel::TodayAdTotalRevenue() {
    auto role = GameRecordRole();
    std::string today = TodayKey();
    // An empty text means nothing was ever stored and is handled like a new day. Member and record
    // are both set to zero, so yesterday's sum cannot leak into today.
    if (role->todayAdTime != today || role->todayAdRevenueTotal.empty()) {
        _tempTotlaRevenue = 0;
        role->todayAdTime = today;
        role->todayAdRevenueTotal = "0";
        SaveRole();
    }
    // Compares texts to see whether the member still mirrors the record. After a restart the
    // member is 0 and gives "0", so a stored "1.25" differs and is parsed; after a set both agree
    // and parsing is skipped.
    if (role->todayAdRevenueTotal != DoubleText(_tempTotlaRevenue))
        _tempTotlaRevenue = ParseDouble(role->todayAdRevenueTotal);
    return _tempTotlaRevenue;
}

void PlayerModel::SetTodayAdTotalRevenue(double value) {
    _tempTotlaRevenue = value;
    GameRecordRole()->todayAdRevenueTotal = DoubleText(value);
    SaveRole();
}

double PlayerModel::LTVTotalValue() {
    auto role = GameRecordRole();
    if (role->LTVTotalValue.empty()) {
        _ltvTotalValue = 0;
        role->LTVTotalValue = "0";
        SaveRole();
    }
    // Once positive, the member is returned without looking at the record, so a new total must
    // come through SetLTVTotalValue, which updates both.
    if (_ltvTotalValue > 0) return _ltvTotalValue;
    return _ltvTotalValue = ParseDouble(role->LTVTotalValue);
}

void PlayerModel::SetLTVTotalValue(double value) {
    _ltvTotalValue = value;
    GameRecordRole()->LTVTotalValue = DoubleText(value);
    SaveRole();
}

// --- level ---

void PlayerModel::SetLevel(int value) {
    // Past the highest level the level stays there: a level number never wraps.
    value = std::min(value, RecordRanges::MaxLevel);
    auto role = GameRecordRole();
    // Kept because role->Level is overwritten below, while the special-offer check still needs the
    // old level.
    const int stored = role->Level;
    // Goes out before the record is written. A listener should use the level it is handed, since
    // Level() would still return the old one if read at once.
    Message::Send(MsgType::RefreshLevel, value);
    // Setting the same level again keeps the tries, and so does the first level written over a
    // stored 0.
    if (value != stored && stored != 0) role->PlayLevelTimes = 0;
    role->Level = value;
    SaveRole();
    // The special offer's rotation reads the new level.
    if (value == 15 && stored == 14 && MetaSeams::CheckSpecial) MetaSeams::CheckSpecial();
    auto& rows = TableTemplateLevelIntegral::LevelDatas;
    auto it = rows.find(LevelKeys::LevelRowId(value));
    // A level without a row leaves CurrentLevelData null, so its readers have to allow for that.
    GameModel::Instance()->CurrentLevelData = it == rows.end() ? nullptr : it->second;
    SpriteManager::GetSingleton()->SetUserLevelProperty();
}

// --- items ---

bool* PlayerModel::BoosterUsedFlag(RoleSetting& role, GameItem type) {
    // The pointer leads into the role passed in, so it must not outlive that role. Null means the
    // item has no such flag, which callers also use to tell boosters from the rest.
    switch (type) {
        case GameItem::Hint: return &role.HaveUseHint;
        case GameItem::Freeze: return &role.HaveUseFreeze;
        case GameItem::Undo: return &role.HaveUseUndo;
        case GameItem::Shuffle: return &role.HaveUseShuffle;
        default: return nullptr;
    }
}

int PlayerModel::GetItemCnt(GameItem type) {
    auto role = GameRecordRole();
    switch (type) {
        case GameItem::Coin:
            // The first read grants 50 coins and sets the flag, so a player who later spends down
            // to 0 is not given them again.
            if (!role->HaveUseCoin) {
                role->GoldCoin = 50;
                role->HaveUseCoin = true;
                SaveRole();
            }
            return role->GoldCoin;
        case GameItem::Hint:
        case GameItem::Freeze:
        case GameItem::Undo:
        case GameItem::Shuffle: {
            int* count = type == GameItem::Hint     ? &role->Hint
                         : type == GameItem::Freeze ? &role->Freeze
                         : type == GameItem::Undo   ? &role->Undo
                                                    : &role->Shuffle;
            // A booster never changed holds the 3 of a new player.
            if (!*BoosterUsedFlag(*role, type)) {
                *count = 3;
                // The flag stays false here, so reads keep giving 3 until a change sets it. Using
                // one hint then stores 2 and sets the flag, and later reads return 2.
                SaveRole();
            }
            return *count;
        }
        case GameItem::Star: return role->Star;
        case GameItem::Heart: return role->Heart;
        default: return 0;
    }
}

// Stores the value as given, with no lower limit and no message; ChangeItemCnt adds both. With
// isSave false the caller has to save later.
void PlayerModel::SetItemCnt(GameItem type, int value, bool isSave) {
    auto role = GameRecordRole();
    switch (type) {
        case GameItem::Coin: role->GoldCoin = value; break;
        case GameItem::Star: role->Star = value; break;
        case GameItem::Hint: role->Hint = value; break;
        case GameItem::Freeze: role->Freeze = value; break;
        case GameItem::Undo: role->Undo = value; break;
        case GameItem::Shuffle: role->Shuffle = value; break;
        case GameItem::Heart: role->Heart = value; break;
        default: return;
    }
    // A stored booster count is the count from now on; the default of 3 no longer applies.
    if (bool* used = BoosterUsedFlag(*role, type)) *used = true;
    if (isSave) SaveRole();
}

void PlayerModel::ChangeItemCnt(GameItem type, int value, bool isSave) {
    // Read through GetItemCnt so that starting amounts are applied first: a new player granted 10
    // coins goes from 50 to 60, not from 0 to 10.
    const int before = GetItemCnt(type);
    // Items the record has no count for, such as Clock and Magnet, end at 0. SetItemCnt ignores
    // them, yet the message below is still sent.
    const bool stored = type == GameItem::Coin || type == GameItem::Star || type == GameItem::Heart ||
                        BoosterUsedFlag(*GameRecordRole(), type) != nullptr;
    // Counts saturate: a grant to a full count keeps it full rather than wrapping it.
    const int after = stored ? std::max(0, MathUtils::SafeAddInt(before, value)) : 0;
    if (value < 0) SetItemHaveUse(type);
    SetItemCnt(type, after, isSave);
    // Sent after the store, so a listener reading GetItemCnt gets the new count. It carries the
    // requested change, not the effective one: taking 5 from 2 reports before 2, change -5, after
    // 0.
    Message::Send(type, ItemChangeData{type, before, value, after});
}

bool PlayerModel::GetHaveUse(GameItem type) const {
    bool* used = BoosterUsedFlag(*GameRecordRole(), type);
    // Items without a flag count as already used.
    return used ? *used : true;
}

// Changes the record in memory only; saving is left to the caller.
void PlayerModel::SetItemHaveUse(GameItem type) {
    if (bool* used = BoosterUsedFlag(*GameRecordRole(), type)) *used = true;
}

// --- tutorial ---

void PlayerModel::BuildGuideSet() {
    // The record is parsed once. Afterwards GuideFinish updates the set and the record together,
    // so a GuideInfo changed elsewhere would go unnoticed.
    if (_guideBuilt) return;
    _guideBuilt = true;
    _guideOrder.clear();
    _guideDic.clear();
    // A local copy, because the string_view parts below point into this text.
    const std::string text = GameRecordRole()->GuideInfo;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string_view part(text.data() + start, end - start);
        // Moved on before the checks, so that skipping an entry still advances the loop. After the
        // last entry it lies past the end and the loop stops.
        start = end + 1;
        int id = 0;
        auto result = std::from_chars(part.data(), part.data() + part.size(), id);
        // A malformed entry is skipped.
        if (part.empty() || result.ec != std::errc() || result.ptr != part.data() + part.size()) continue;
        // The insert result filters repeats: "3,,7,x,3" yields 3 and 7, in that order.
        if (_guideDic.insert(static_cast<GuideID>(id)).second) _guideOrder.push_back(static_cast<GuideID>(id));
    }
}

bool PlayerModel::HaveGuide(GuideID theid) {
    BuildGuideSet();
    return _guideDic.count(theid) > 0;
}

void PlayerModel::ShowGuide(GuideID theid, GuideType thetype, const std::string& info,
                            engine::SceneObject* aimobject) {
    if (_guideBuilt && _guideDic.count(theid)) return;
    OpenUICommandParam param;
    param.UIName = UIDefine::Name::Guide;
    param.ShowParams = {theid, thetype, info, aimobject};
    UISignalManager::Instance()->OpenUISignal.Dispatch(param);
    // These three types alone mark the player as being guided; the mark stays until GuideFinish is
    // called, whatever step it is called for.
    if (thetype == GuideType::LeftBottomTextHand || thetype == GuideType::RightBottomTextHand ||
        thetype == GuideType::RightTopText)
        _isGuiding = true;
}

void PlayerModel::GuideFinish(GuideID theid) {
    _isGuiding = false;
    // Built here too: a step finished before anything asked must still be saved.
    BuildGuideSet();
    // Past this point a step is new, so its save, its event and its close signal happen only once.
    if (_guideDic.count(theid)) return;
    _guideDic.insert(theid);
    _guideOrder.push_back(theid);
    std::string text;
    // Written from the vector because the set is sorted by id: finishing 7 and then 3 must store
    // "7,3".
    for (GuideID id : _guideOrder) {
        if (!text.empty()) text += ",";
        text += std::to_string(static_cast<int>(id));
    }
    GameRecordRole()->GuideInfo = text;
    SaveRole();
    SpriteManager::GetSingleton()->SendGuideEvent("Guide_Pass", theid);
    UISignalManager::Instance()->CloseUISignal.Dispatch(UIDefine::Name::Guide);
}

// --- chests and rewards ---

std::vector<ItemReward> PlayerModel::RandomOpenChestRewards(ChestType /*chestType*/) {
    // The chest type plays no part: each chest gives a single line of coins.
    return {ItemReward{GameItem::Coin, engine::Random::Range(10, 40)}};
}

// Applies every line without saving, so the caller must call SaveRole afterwards, as
// GetOpenChestRewards does. Each event is sent after its change and so reports the new total.
void PlayerModel::GetRewardList(const std::vector<ItemReward>& rewards, const std::string& source) {
    for (const ItemReward& line : rewards) {
        ChangeItemCnt(line.gameItem, line.value, false);
        if (line.gameItem == GameItem::Coin) {
            SpriteManager::GetSingleton()->SendGetCoinEvent(line.value, GetItemCnt(GameItem::Coin), source);
        } else if (const char* tool = ToolName(line.gameItem)) {
            SpriteManager::GetSingleton()->SendGetToolEvent(line.value, GetItemCnt(line.gameItem), tool, source);
        }
    }
}

// Hands out the rewards, then advances the level-chest mark or pays the stars, saves once for all
// of it, and signals last, when the record is final.
void PlayerModel::GetOpenChestRewards(const std::vector<ItemReward>& rewards, ChestType chestType) {
    GetRewardList(rewards, chestType == ChestType::LevelChest ? "levelChest" : "starChest");
    GameConstantsConfig constants = Constants();
    auto role = GameRecordRole();
    if (chestType == ChestType::LevelChest) {
        // The mark moves on by one chest's worth of levels, and the addition saturates instead of
        // overflowing.
        role->HaveGotLevelChest = MathUtils::SafeAddInt(role->HaveGotLevelChest, constants.LevelChestValue);
    } else {
        // With a price of 20, 25 stars leave 5 and 12 leave 0. The field is written directly, so
        // no Star message goes out.
        role->Star = std::max(role->Star - constants.StarChestValue, 0);
        SpriteManager::GetSingleton()->SendSpendStarEvent(constants.StarChestValue, role->Star, "starChest");
    }
    SaveRole();
    GameSignalManager::Instance()->CommandSignalManager.ChestTypeSignal.Dispatch(chestType);
}

// Makes count draws and merges repeats: Undo, Heart, Undo becomes Undo 2 and Heart 1, so the
// values add up to count. A count of 0 or less gives an empty list.
std::vector<ItemReward> PlayerModel::RandomRewards(int count) {
    std::vector<ItemReward> result;
    for (int i = 0; i < count; ++i) {
        // The array's size is passed as the upper bound, so the index is valid only because Range
        // leaves that bound out.
        GameItem item = randomRewards[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<std::int32_t>(randomRewards.size())))];
        auto it = std::find_if(result.begin(), result.end(), [item](const ItemReward& r) { return r.gameItem == item; });
        if (it != result.end())
            ++it->value;
        else
            result.push_back({item, 1});
    }
    return result;
}

// --- start ---

void PlayerModel::Init() {
    auto role = GameRecordRole();
    std::string today = TodayKey();
    // Later starts on the same day stop here and keep the launch count and the opened flags.
    if (role->todayAppLaunchTime == today) return;
    role->todayAppLaunchCount = 0;
    role->PiggyHaveOpened = false;
    role->RemoveADHaveOpened = false;
    // Stamped in the same save as the resets, so the record never holds today's date with
    // yesterday's values.
    role->todayAppLaunchTime = today;
    SaveRole();
}
