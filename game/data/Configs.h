/*
 * Describes five config records that carry settings from JSON text to the game. Each derives from
 * JsonData and lists its readable members in a static JsonFields tuple. Where a record has an
 * OnAfterDeserialize, that step lets ConfigSettings replace the secret fields once they are
 * filled. The members are public and hold what the text gave, with no range check here, so users
 * must allow for zeros and empty texts. A new setting takes two edits: the member with its
 * default, and its CONFIG_FIELD entry.
 */
#pragma once
// The game's typed configs, each read from the named JSON config of the same use ("client",
// "game_constants", "channel", "client_game", "UIEffectConfig"). A fresh record holds zeros,
// empty texts and false, unless a field gives its own default; a key the text lacks keeps it.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Vector.h"
#include "game/data/ConfigField.h"
#include "game/data/JsonData.h"

// "client"
class ClientConfig : public JsonData {
public:
    std::string Channel;
    bool CrashReportDebugMode = false;
    std::string AutoReportLogLevel;
    std::string CrashReportAppIDForAndroid;
    std::string CrashReportAppIDForIOS;
    std::string SocialAppId;
    // Holds the shipped value only until OnAfterDeserialize has run; after that it is the
    // environment's value when one is set and not empty. Code that prints or dumps this record
    // must leave the field out.
    std::string SocialAppSecret;  // secret
    bool IsEnableDebug = false;
    bool DebugLogInReleaseBuild = false;
    std::string DownloadServerBaseURL;
    std::string UploadServerBaseURL;
    engine::Vector2 DatumResolution;
    // Zero is also what a config without the key leaves, so a user of these times cannot tell a
    // missing setting from one set to 0.
    float ShowWaitServerUITime = 0;
    float LiuHaiScreenEdgeDistance = 0;
    float ShowWaitServerUITimeAfterCGLogin = 0;
    float WaitServerResponseTimeout = 0;
    bool ShowScreenBlur = false;
    int ScreenBlurDownSampleNum = 0;
    float ScreenBlurSpreadSize = 0;
    int ScreenBlurIterations = 0;
    float MinSendMessageInterval = 0;
    float MinClickInterval = 0;
    float ClickSwipeTimeSensitivity = 0;
    float ClickSwipeDistanceSensitivity = 0;

    // The environment's settings replace the shipped secret.
    void OnAfterDeserialize();

    // Static, so the list can be had from the type before any record exists. The return type is
    // deduced from the body, so the body has to stay in the header: moved into a .cpp file, it
    // could not be called from other files.
    static auto JsonFields() {
        using C = ClientConfig;
        // Every member above has an entry. A member added without one still compiles, but it is
        // absent from the list and keeps its default whatever the config text says.
        return std::make_tuple(
            CONFIG_FIELD(C, Channel), CONFIG_FIELD(C, CrashReportDebugMode), CONFIG_FIELD(C, AutoReportLogLevel),
            CONFIG_FIELD(C, CrashReportAppIDForAndroid), CONFIG_FIELD(C, CrashReportAppIDForIOS),
            CONFIG_FIELD(C, SocialAppId), CONFIG_FIELD(C, SocialAppSecret), CONFIG_FIELD(C, IsEnableDebug),
            CONFIG_FIELD(C, DebugLogInReleaseBuild), CONFIG_FIELD(C, DownloadServerBaseURL),
            CONFIG_FIELD(C, UploadServerBaseURL), CONFIG_FIELD(C, DatumResolution),
            CONFIG_FIELD(C, ShowWaitServerUITime), CONFIG_FIELD(C, LiuHaiScreenEdgeDistance),
            CONFIG_FIELD(C, ShowWaitServerUITimeAfterCGLogin), CONFIG_FIELD(C, WaitServerResponseTimeout),
            CONFIG_FIELD(C, ShowScreenBlur), CONFIG_FIELD(C, ScreenBlurDownSampleNum),
            CONFIG_FIELD(C, ScreenBlurSpreadSize), CONFIG_FIELD(C, ScreenBlurIterations),
            CONFIG_FIELD(C, MinSendMessageInterval), CONFIG_FIELD(C, MinClickInterval),
            CONFIG_FIELD(C, ClickSwipeTimeSensitivity), CONFIG_FIELD(C, ClickSwipeDistanceSensitivity));
    }
};

// "game_constants"
class GameConstantsConfig : public JsonData {
public:
    // A record that was never filled has 0 here, as in the counts and limits below that give no
    // other default, so code that divides by one of them must check first.
    int CellMaxCount = 0;
    int PartsMaxCount = 0;
    int CellLengthOfSide = 0;
    int CellInterval = 0;
    int GeneralGetGoldParameter = 0;
    int WatchVideoGetGoldParameter = 0;
    int MaxTimesTurntableEveryDay = 0;
    int DefaultRefreshPartsTimes = 0;
    int ResurgenceTimes = 0;
    int ActorEveryLevelChiJiCount = 0;
    // Stays one text in the record; ActorLevelGolds does the splitting, so "100|200|300" gives the
    // numbers 100, 200 and 300. A change to this field shows in the next call, as no parsed list
    // is kept.
    std::string ActorLevelGoldCount;  // "|"-separated
    float RewardProgressPoints = 0;
    int PHONE_FRAGMENT_EXCHANGE_MAX_NUM = 0;
    int RED_PACKET_FRAGMENT_EXCHANGE_MAX_NUM = 0;
    int PHONE_EVERYDAY_LUCK_DRAW_NUM_MAX = 0;
    int PHONE_EVERYDAY_FREE_CHANCE_NUM = 0;
    int PHONE_EVERYDAY_VIDEO_CHANCE_NUM_MAX = 0;
    int PHONE_EVERYDAY_OPEN_RED_PACKET_NUM = 0;
    int PHONE_UP_EVERYDAY_GAIN_CHANCE_NUM_MAX = 0;
    int SIGN_IN_RED_PACKET_MONEY_MAX = 0;
    std::string SOCIAL_APP_ID;
    // One of three fields here that OnAfterDeserialize offers to ConfigSettings, with
    // ANALYTICS_KEY and ATTRIBUTION_KEY. Each has its own setting, so one can be replaced while
    // the other two keep their shipped values.
    std::string MEDIATION_KEY;  // secret
    std::string MEDIATION_REWARD_ID;
    std::string MEDIATION_INTER_ID;
    std::string MEDIATION_BANNER_ID;
    std::string MEDIATION_MREC_ID;
    std::string ANALYTICS_KEY;  // secret
    std::string ANALYTICS_ID;
    std::string ANALYTICS_URL;
    std::string ATTRIBUTION_KEY;  // secret
    // This field and the two after it start from a default other than 0. A config without
    // LevelChestValue leaves 5; one that gives 8 stores 8. A new number here therefore changes
    // only fresh records and configs that lack the key.
    int LevelChestValue = 5;
    int StarChestValue = 1000;
    int AAddCoinFreeCount = 10;

    // The gold of each actor level, parsed from ActorLevelGoldCount on every read.
    std::vector<std::int32_t> ActorLevelGolds() const;

    // Has to run after the JSON values are stored and before the keys are used: run earlier, the
    // config file's values would overwrite the environment's. A second run just stores the same
    // settings again.
    void OnAfterDeserialize();

    static auto JsonFields() {
        using C = GameConstantsConfig;
        return std::make_tuple(
            CONFIG_FIELD(C, CellMaxCount), CONFIG_FIELD(C, PartsMaxCount), CONFIG_FIELD(C, CellLengthOfSide),
            CONFIG_FIELD(C, CellInterval), CONFIG_FIELD(C, GeneralGetGoldParameter),
            CONFIG_FIELD(C, WatchVideoGetGoldParameter), CONFIG_FIELD(C, MaxTimesTurntableEveryDay),
            CONFIG_FIELD(C, DefaultRefreshPartsTimes), CONFIG_FIELD(C, ResurgenceTimes),
            CONFIG_FIELD(C, ActorEveryLevelChiJiCount), CONFIG_FIELD(C, ActorLevelGoldCount),
            CONFIG_FIELD(C, RewardProgressPoints), CONFIG_FIELD(C, PHONE_FRAGMENT_EXCHANGE_MAX_NUM),
            CONFIG_FIELD(C, RED_PACKET_FRAGMENT_EXCHANGE_MAX_NUM), CONFIG_FIELD(C, PHONE_EVERYDAY_LUCK_DRAW_NUM_MAX),
            CONFIG_FIELD(C, PHONE_EVERYDAY_FREE_CHANCE_NUM), CONFIG_FIELD(C, PHONE_EVERYDAY_VIDEO_CHANCE_NUM_MAX),
            CONFIG_FIELD(C, PHONE_EVERYDAY_OPEN_RED_PACKET_NUM), CONFIG_FIELD(C, PHONE_UP_EVERYDAY_GAIN_CHANCE_NUM_MAX),
            CONFIG_FIELD(C, SIGN_IN_RED_PACKET_MONEY_MAX), CONFIG_FIELD(C, SOCIAL_APP_ID), CONFIG_FIELD(C, MEDIATION_KEY),
            CONFIG_FIELD(C, MEDIATION_REWARD_ID), CONFIG_FIELD(C, MEDIATION_INTER_ID),
            CONFIG_FIELD(C, MEDIATION_BANNER_ID), CONFIG_FIELD(C, MEDIATION_MREC_ID), CONFIG_FIELD(C, ANALYTICS_KEY),
            CONFIG_FIELD(C, ANALYTICS_ID), CONFIG_FIELD(C, ANALYTICS_URL), CONFIG_FIELD(C, ATTRIBUTION_KEY),
            CONFIG_FIELD(C, LevelChestValue), CONFIG_FIELD(C, StarChestValue), CONFIG_FIELD(C, AAddCoinFreeCount));
    }
};

// "channel"
class ChannelConfig : public JsonData {
public:
    int ChannelID = 0;
    std::string FeiDouThirdRegF;
    int FeiDouThirdRegGameId = 0;
    int FeiDouThirdRegServerId = 0;
    // The one field of this record with a setting in the environment; the ids and FeiDouThirdRegF
    // keep what the config gave.
    std::string FeiDouThirdRegKey;  // secret

    // Touches FeiDouThirdRegKey alone, and leaves even that as it was when no setting is found.
    void OnAfterDeserialize();

    static auto JsonFields() {
        using C = ChannelConfig;
        return std::make_tuple(CONFIG_FIELD(C, ChannelID), CONFIG_FIELD(C, FeiDouThirdRegF),
                               CONFIG_FIELD(C, FeiDouThirdRegGameId), CONFIG_FIELD(C, FeiDouThirdRegServerId),
                               CONFIG_FIELD(C, FeiDouThirdRegKey));
    }
};

// "client_game": mostly settings of the older battle game that the tile game still ships.
class ClientGameConfig : public JsonData {
public:
    bool EnableBeginnerGuide = false;
    float StageScrollViewContentExtraWidth = 0;
    // Twelve separate texts start here, one for each mix of Base or Turret, Attack or Defend, and
    // Morning, Noon or Dusk (2 x 2 x 3). A further variant needs its own member and its own entry
    // in JsonFields.
    std::string TankBaseAttackMorningShadowResourcePath;
    std::string TankBaseAttackNoonShadowResourcePath;
    std::string TankBaseAttackDuskShadowResourcePath;
    std::string TankBaseDefendMorningShadowResourcePath;
    std::string TankBaseDefendNoonShadowResourcePath;
    std::string TankBaseDefendDuskShadowResourcePath;
    std::string TankTurretAttackMorningShadowResourcePath;
    std::string TankTurretAttackNoonShadowResourcePath;
    std::string TankTurretAttackDuskShadowResourcePath;
    std::string TankTurretDefendMorningShadowResourcePath;
    std::string TankTurretDefendNoonShadowResourcePath;
    std::string TankTurretDefendDuskShadowResourcePath;
    engine::Vector2 ArenaRankPosFirst;
    int ArenaRankPosWidth = 0;
    int ArenaRankPosHight = 0;
    float BattleReportMinSendIntervalTime = 0;
    float ModelHeadHeightOffset = 0;
    engine::Vector2 ModelHeadUIIgnorePositionOffset;
    engine::Vector2 ModelHeadUpCombatUIOffset;
    std::string LoginAndHallFlagPath;
    // Both id lists start empty and stay so when the config lacks the key, so check the size
    // before taking a first element.
    std::vector<int> DefaultHallTankTemplateIds;
    std::vector<int> DefaultZhuanJingTankTemplateIds;
    int DefaultTankJinJieLevel = 0;
    int DefaultShowTuZhuangTemplateId = 0;
    float TankSpeedShaderValueRate = 0;
    float TankArrayTankRotationSpeed = 0;
    // The plain configured angle. HallCameraAmendFieldOfView adds ten times the screen's ratio
    // difference to it: 60 here with a difference of 0.1 gives 61. The result is not stored back,
    // so this field stays as read and repeated calls do not add up.
    float HallCameraFieldOfView = 0;
    float HallCameraSwipeSpeedRate = 0;
    float HallCameraSwipeMoveTime = 0;
    float UITankMoveSpeed = 0;
    float HallTankAppearTime = 0;
    float HallTankMoveTime = 0;
    float DrawCardTankMoveTime = 0;
    float DrawCardTankMoveToStopPointTime = 0;
    float DrawCardTankStayTime = 0;
    float StoryOnePlayDelayTime = 0;
    float StoryOnePlayTime = 0;
    float StoryOnePlayStayTime = 0;
    float JiaoFeiRewardShowTime = 0;
    float WorldMapZoomSensitivity = 0;
    int FirstBattlePlayRoundId = 0;
    int MingJiangBoxId = 0;
    int GlodBoxKeyId = 0;
    int SkipVipLimit = 0;
    int ShiLianSkipVipLimit = 0;
    int RequestTickTime = 0;

    // Wider on screens taller than the design resolution.
    float HallCameraAmendFieldOfView() const;

    static auto JsonFields() {
        using C = ClientGameConfig;
        // A tuple rather than an array, because the listed members differ in type: bool, int,
        // float, text, engine::Vector2 and lists of int.
        return std::make_tuple(
            CONFIG_FIELD(C, EnableBeginnerGuide), CONFIG_FIELD(C, StageScrollViewContentExtraWidth),
            CONFIG_FIELD(C, TankBaseAttackMorningShadowResourcePath), CONFIG_FIELD(C, TankBaseAttackNoonShadowResourcePath),
            CONFIG_FIELD(C, TankBaseAttackDuskShadowResourcePath), CONFIG_FIELD(C, TankBaseDefendMorningShadowResourcePath),
            CONFIG_FIELD(C, TankBaseDefendNoonShadowResourcePath), CONFIG_FIELD(C, TankBaseDefendDuskShadowResourcePath),
            CONFIG_FIELD(C, TankTurretAttackMorningShadowResourcePath),
            CONFIG_FIELD(C, TankTurretAttackNoonShadowResourcePath),
            CONFIG_FIELD(C, TankTurretAttackDuskShadowResourcePath),
            CONFIG_FIELD(C, TankTurretDefendMorningShadowResourcePath),
            CONFIG_FIELD(C, TankTurretDefendNoonShadowResourcePath),
            CONFIG_FIELD(C, TankTurretDefendDuskShadowResourcePath), CONFIG_FIELD(C, ArenaRankPosFirst),
            CONFIG_FIELD(C, ArenaRankPosWidth), CONFIG_FIELD(C, ArenaRankPosHight),
            CONFIG_FIELD(C, BattleReportMinSendIntervalTime), CONFIG_FIELD(C, ModelHeadHeightOffset),
            CONFIG_FIELD(C, ModelHeadUIIgnorePositionOffset), CONFIG_FIELD(C, ModelHeadUpCombatUIOffset),
            CONFIG_FIELD(C, LoginAndHallFlagPath), CONFIG_FIELD(C, DefaultHallTankTemplateIds),
            CONFIG_FIELD(C, DefaultZhuanJingTankTemplateIds), CONFIG_FIELD(C, DefaultTankJinJieLevel),
            CONFIG_FIELD(C, DefaultShowTuZhuangTemplateId), CONFIG_FIELD(C, TankSpeedShaderValueRate),
            CONFIG_FIELD(C, TankArrayTankRotationSpeed), CONFIG_FIELD(C, HallCameraFieldOfView),
            CONFIG_FIELD(C, HallCameraSwipeSpeedRate), CONFIG_FIELD(C, HallCameraSwipeMoveTime),
            CONFIG_FIELD(C, UITankMoveSpeed), CONFIG_FIELD(C, HallTankAppearTime), CONFIG_FIELD(C, HallTankMoveTime),
            CONFIG_FIELD(C, DrawCardTankMoveTime), CONFIG_FIELD(C, DrawCardTankMoveToStopPointTime),
            CONFIG_FIELD(C, DrawCardTankStayTime), CONFIG_FIELD(C, StoryOnePlayDelayTime),
            CONFIG_FIELD(C, StoryOnePlayTime), CONFIG_FIELD(C, StoryOnePlayStayTime),
            CONFIG_FIELD(C, JiaoFeiRewardShowTime), CONFIG_FIELD(C, WorldMapZoomSensitivity),
            CONFIG_FIELD(C, FirstBattlePlayRoundId), CONFIG_FIELD(C, MingJiangBoxId), CONFIG_FIELD(C, GlodBoxKeyId),
            CONFIG_FIELD(C, SkipVipLimit), CONFIG_FIELD(C, ShiLianSkipVipLimit), CONFIG_FIELD(C, RequestTickTime));
    }
};

// "UIEffectConfig": timings of UI effects that nothing plays any more.
class UIEffectConfig : public JsonData {
public:
    // This record has no OnAfterDeserialize and no derived values, so its users see the numbers
    // just as the JSON gave them.
    float FuBenStageCombatSettlementFirstStarTime = 0;
    float FuBenStageCombatSettlementStarInterval = 0;
    float DanCiChouKaZiTankGlowFullScreenStartTime = 0;
    float DanCiChouKaZiTankBackGroundChangColorTime = 0;
    float DanChouBackGroundChangeColorTimeInterval = 0;
    float PlayJiZhuangXiangTime = 0;
    float PlayFullScreenTime = 0;
    float TankShowIntervalTime = 0;
    float NiuBiKaShowTime = 0;
    float HotAndRedTankShowIntervalTime = 0;
    float HotAndRedShowUITimeInterval = 0;

    static auto JsonFields() {
        using C = UIEffectConfig;
        return std::make_tuple(
            CONFIG_FIELD(C, FuBenStageCombatSettlementFirstStarTime), CONFIG_FIELD(C, FuBenStageCombatSettlementStarInterval),
            CONFIG_FIELD(C, DanCiChouKaZiTankGlowFullScreenStartTime),
            CONFIG_FIELD(C, DanCiChouKaZiTankBackGroundChangColorTime),
            CONFIG_FIELD(C, DanChouBackGroundChangeColorTimeInterval), CONFIG_FIELD(C, PlayJiZhuangXiangTime),
            CONFIG_FIELD(C, PlayFullScreenTime), CONFIG_FIELD(C, TankShowIntervalTime), CONFIG_FIELD(C, NiuBiKaShowTime),
            CONFIG_FIELD(C, HotAndRedTankShowIntervalTime), CONFIG_FIELD(C, HotAndRedShowUITimeInterval));
    }
};
