#pragma once
// The row types of the game's tables: each reads its cells in column order and, once every
// table is loaded, files itself into the indexes that level play, the shop, the events and the
// language screen read. The indexes live for the run.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/TypeUtils.h"
#include "game/data/tables/TableEnums.h"
#include "game/data/tables/TableTypes.h"
#include "game/data/tables/TableTemplateBase.h"
#include "game/level/models/ItemReward.h"
#include "game/presentation/EffectDatabase.h"

class TableTemplateModelAudio : public TableTemplateBase {
public:
    enum class AudioType : std::int32_t {
        YiDong = 0, KaiHuo = 1, SiWang = 2, MingZhong = 3, JiChuan = 4, WeiMingZhong = 5, TiaoDan = 6,
        TeXieKaiHuo = 7, ShaChe = 8,
    };
    static constexpr int AudioTypeCount = 9;

    using TableTemplateBase::TableTemplateBase;
    void MapData(ITableSerializer& serializer) override;
    // The audio id of a member; the invalid id (logged) for any other value.
    AudioId GetAudioId(AudioType audioType) const;

private:
    std::array<int, AudioTypeCount> _audioTypes{};
};
GAME_ENUM(TableTemplateModelAudio::AudioType, YiDong, KaiHuo, SiWang, MingZhong, JiChuan, WeiMingZhong, TiaoDan,
          TeXieKaiHuo, ShaChe)

class TableTemplateAnimation : public TableTemplateBase, public ITableTemplateEnum {
public:
    TableTemplateModelAudio::AudioType AudioType = TypeUtils::GetEnumInvalid<TableTemplateModelAudio::AudioType>();

    using TableTemplateBase::TableTemplateBase;
    void MapData(ITableSerializer& serializer) override;
    std::string EnumString() const override { return _animationString; }
    std::string Comment() const override { return _animationString; }
    bool StopPlayWhenAnimationStop() const { return _stopPlayWhenAnimationStop != 0; }

private:
    std::string _animationString;
    int _stopPlayWhenAnimationStop = 0;
};

class TableTemplateAudio : public TableTemplateBase, public ITableTemplateEnum {
public:
    AudioManager::AudioTypeSource::AudioType AudioType =
        TypeUtils::GetEnumInvalid<AudioManager::AudioTypeSource::AudioType>();
    bool IsLoop = false;
    bool IsFadeIn = false;
    bool IsFadeOut = false;
    float DefaultVolume = 0;
    std::string ResourcePath;

    using TableTemplateBase::TableTemplateBase;
    void MapData(ITableSerializer& serializer) override;
    std::string EnumString() const override { return _audioEnumString; }
    std::string Comment() const override { return _audioPath; }

private:
    std::string _audioEnumString;
    std::string _audioPath;
};

class TableTemplateEffect : public TableTemplateBase, public ITableTemplateEnum {
public:
    std::shared_ptr<EffectDatabase> EffectDatabaseValue = std::make_shared<EffectDatabase>();

    using TableTemplateBase::TableTemplateBase;
    void MapData(ITableSerializer& serializer) override;
    std::string EnumString() const override { return _effectIdString; }
    std::string Comment() const override { return _name; }

private:
    std::string _effectIdString;
    std::string _name;
};

class TableTemplateLanguageCountry : public TableTemplateBase {
public:
    std::shared_ptr<LanguageItemVO> TheData = std::make_shared<LanguageItemVO>();
    // The choices of the language screen, by ascending id.
    static inline std::vector<std::shared_ptr<LanguageItemVO>> DataList;

    using TableTemplateBase::TableTemplateBase;
    void MapData(ITableSerializer& serializer) override;
    void PostImportData() override;
};

class TableTemplateLevelIntegral : public TableTemplateBase {
public:
    int PairCount = -1;
    int Seconds = -1;
    int Type = -1;
    static inline std::map<int, TableTemplateLevelIntegral*> LevelDatas;

    using TableTemplateBase::TableTemplateBase;
    void MapData(ITableSerializer& serializer) override;
    void PostImportData() override { LevelDatas[TemplateId()] = this; }
};

class TableTemplateMessageBox : public TableTemplateBase, public ITableTemplateEnum {
public:
    UIDefine::Name UIName = TypeUtils::GetEnumInvalid<UIDefine::Name>();
    int TitleId = -1;
    int Content1Id = -1;
    int Content2Id = -1;
    int WarningContentId = -1;
    int ConfirmTextId = -1;
    int CancelTextId = -1;
    bool IsClose = false;

    using TableTemplateBase::TableTemplateBase;
    void MapData(ITableSerializer& serializer) override;
    std::string EnumString() const override { return _enumString; }
    std::string Comment() const override { return Content1(); }

    // The texts in the current language.
    std::string Title() const;
    std::string Content1() const;
    std::string Content2() const;
    std::string WarningContent() const;
    std::string ConfirmText() const;
    std::string CancelText() const;

private:
    std::string _enumString;
};

class TableTemplateScene : public TableTemplateBase, public ITableTemplateEnum {
public:
    std::string SceneName;
    std::string SceneConfigResourcePath;
    ::SceneType SceneType = TypeUtils::GetEnumInvalid<::SceneType>();
    ::DayType DayType = TypeUtils::GetEnumInvalid<::DayType>();
    AudioId NormalBgmAudioId = TypeUtils::GetEnumInvalid<AudioId>();
    AudioId SpecialBgmAudioId = TypeUtils::GetEnumInvalid<AudioId>();
    std::string BigEntranceAnimationPath;
    std::string SmallEntranceAnimationPath;

    using TableTemplateBase::TableTemplateBase;
    void MapData(ITableSerializer& serializer) override;
    std::string EnumString() const override { return SceneName; }
    std::string Comment() const override { return SceneName; }
    // The id of the first combat scene by ascending id; the invalid scene id when none.
    static SceneId GetFirstCombatScene();
};

class TableTemplateSprite : public TableTemplateBase, public ITableTemplateEnum {
public:
    std::string SpriteName;
    std::string AtlasResourcePath;
    // Position within the run of rows (by id) that share an atlas.
    int SpriteIndex = 0;
    // Sprite name to the lowest row id of that name.
    static inline std::map<std::string, int, std::less<>> SpriteNameIds;

    using TableTemplateBase::TableTemplateBase;
    void MapData(ITableSerializer& serializer) override;
    std::string EnumString() const override { return SpriteName; }
    std::string Comment() const override { return SpriteName; }
    static void CalcSpriteIndex();
    static bool IsExist(std::string_view name) { return SpriteNameIds.contains(name); }
};

class TableTemplateChannel : public TableTemplateBase, public ITableTemplateEnum {
public:
    std::string ChannelChineseName;
    std::string ChannelEnglishName;
    std::string YiJieChannelID;
    std::string FValue;
    std::string PatchVersionDownloadURI;
    std::string AfficheDownloadURI;
    std::string ServerListDownloadURI;
    std::string LogUploadURI;

    using TableTemplateBase::TableTemplateBase;
    void MapData(ITableSerializer& serializer) override;
    std::string EnumString() const override { return _channelIdString; }
    std::string Comment() const override { return _channelIdString; }

private:
    std::string _channelIdString;
};

class TableTemplateFunction : public TableTemplateBase {
public:
    int OpenLevel = -1;
    std::string Info;

    using TableTemplateBase::TableTemplateBase;
    void MapData(ITableSerializer& serializer) override;
};

class TableTemplateItem : public TableTemplateBase {
public:
    int NameId = -1;
    int DescribeId = -1;
    std::string SpriteId;
    std::string BigSpriteId;
    ::ItemType ItemType = TypeUtils::GetEnumInvalid<::ItemType>();

    using TableTemplateBase::TableTemplateBase;
    void MapData(ITableSerializer& serializer) override;
    // The texts in the current language.
    std::string Name() const;
    std::string Describe() const;
};

class TableTemplateItemBuy : public TableTemplateBase {
public:
    int ItemId = -1;
    int Count = -1;
    int Price = -1;

    using TableTemplateBase::TableTemplateBase;
    void MapData(ITableSerializer& serializer) override;
};

class TableTemplateLanguage : public TableTemplateBase {
public:
    static constexpr int LanguageTypeCount = 15;
    std::array<std::string, LanguageTypeCount> Contents;

    using TableTemplateBase::TableTemplateBase;
    void MapData(ITableSerializer& serializer) override;
    // The empty text for a value outside the language columns.
    const std::string& GetContent(LanguageType languageType) const;
};

class TableTemplateZhuanPan : public TableTemplateBase {
public:
    int ItemId = -1;
    float Count = 0;
    int Weight = -1;
    static inline int WeightTotle = 0;

    using TableTemplateBase::TableTemplateBase;
    void MapData(ITableSerializer& serializer) override;
    // Adds the weight to the total; a weight that would take it past the int range throws
    // std::overflow_error (the total stays as it was), so the row is dropped.
    void PostImportData() override;
};

class TableTemplateSevenday : public TableTemplateBase {
public:
    int ItemId = -1;
    int Nums = -1;
    SpriteId Icon = TypeUtils::GetEnumInvalid<SpriteId>();
    static inline std::vector<TableTemplateSevenday*> SevenDayTemplats;
    // Ids of the days that give item 2.
    static inline std::vector<int> SevenDayRed;

    using TableTemplateBase::TableTemplateBase;
    void MapData(ITableSerializer& serializer) override;
    void PostImportData() override;
};

class TableTemplateMahjong : public TableTemplateBase {
public:
    std::string MahjongImage;
    int UnlockLevel = -1;
    int Type = -1;
    static inline std::vector<TableTemplateMahjong*> MahjongTemplates;

    using TableTemplateBase::TableTemplateBase;
    void MapData(ITableSerializer& serializer) override;
    void PostImportData() override { MahjongTemplates.push_back(this); }
};

// A decimal amount as the store reports it: digits and the count of them after the point.
struct PriceDecimal {
    std::int64_t Units = 0;
    int Scale = 0;
    std::string ToString() const;
    PriceDecimal operator*(int factor) const { return {Units * factor, Scale}; }
};

class TableTemplateShop : public TableTemplateBase {
public:
    int Type = -1;
    float Price = 0;
    int Coin = -1;
    int Hint = -1;
    int Freeze = -1;
    int Undo = -1;
    int Shuffle = -1;
    int DefaultShow = -1;
    std::string ShopID;
    int Time = -1;
    int TitleLanguageID = -1;
    int IsConsumable = -1;
    std::string SourceName;
    // Set by the purchase service.
    PriceDecimal LocalPriceValue;
    std::string IsoCurrencyCode;
    std::string TransactionID;
    std::vector<ItemReward> rewardList;

    // Rows of type 1 in file order; the ad-removal row (type 2); the piggy bank row (type 8).
    static inline std::vector<TableTemplateShop*> SpecialList;
    static inline TableTemplateShop* SpecialAD = nullptr;
    static inline TableTemplateShop* PiggyData = nullptr;
    static inline std::map<int, TableTemplateShop*> ShopDatas;

    using TableTemplateBase::TableTemplateBase;
    void MapData(ITableSerializer& serializer) override;
    void OnAddedToTable() override;
    void PostImportData() override { ShopDatas[TemplateId()] = this; }
    int ShopType() const { return Type; }
    bool IsDefaultShow() const { return DefaultShow == 1; }
    const std::string& LocalPrice() const { return _localPrice; }
    void SetLocalPrice(std::string localPrice) { _localPrice = std::move(localPrice); }

private:
    std::string _localPrice;
};

class TableTemplateShopgift : public TableTemplateBase {
public:
    int ShopID = -1;
    float Price = 0;
    ShopGiftType Type = ShopGiftType::NONE;
    GameItem ItemType = GameItem::NONE;
    int Coin = -1;
    int InfiniteHeartHour = -1;
    int Heart = -1;
    int Hint = -1;
    int Freeze = -1;
    int Undo = -1;
    int Shuffle = -1;
    int Magnet = -1;
    int Clock = -1;
    int TimeMinute = -1;
    int TitleLanguageID = -1;
    int GiftGroupID = -1;
    std::string Source;
    std::vector<ItemReward> rewardList;

    static inline std::vector<TableTemplateShopgift*> BuyToolList;
    static inline std::vector<TableTemplateShopgift*> BuyInfiniteHeartList;
    static inline std::vector<TableTemplateShopgift*> FullToolList;
    static inline std::vector<TableTemplateShopgift*> ToolPackList;
    static inline std::vector<TableTemplateShopgift*> GiftPackList;
    static inline TableTemplateShopgift* ItemPackHintFreUndoShu = nullptr;
    static inline TableTemplateShopgift* ItemPackMagnetClock = nullptr;
    static inline TableTemplateShopgift* ItemPackHeart = nullptr;
    // The gift pack of that id, or null.
    static TableTemplateShopgift* GiftPack(int id);

    using TableTemplateBase::TableTemplateBase;
    void MapData(ITableSerializer& serializer) override;
    void PostImportData() override;
    // The shop row's localised price once it has one; until then "$" and the table price,
    // asked again on the next read.
    std::string LocalPrice();
    void SetLocalPrice(std::string localPrice) { _localPrice = std::move(localPrice); }
    // The crossed-out price: three times the price, in the same form.
    std::string OriginalPrice();
    void SetOriginalPrice(std::string originalPrice) { _originalPrice = std::move(originalPrice); }

private:
    std::string _localPrice;
    std::string _originalPrice;
};

class TableTemplateWinstreak : public TableTemplateBase {
public:
    int WinCount = -1;
    std::vector<ItemReward> RewardList;
    static inline std::vector<TableTemplateWinstreak*> DataList;

    using TableTemplateBase::TableTemplateBase;
    void MapData(ITableSerializer& serializer) override;
    void PostImportData() override;

private:
    int _hint = -1;
    int _shuffle = -1;
    int _coin = -1;
};

// Row types that no table name registers.
class TableTemplateTextDict : public TableTemplateBase, public ITableTemplateEnum {
public:
    std::string Enum;
    std::array<std::string, TableTemplateLanguage::LanguageTypeCount> Contents;

    using TableTemplateBase::TableTemplateBase;
    void MapData(ITableSerializer& serializer) override;
    std::string EnumString() const override { return Enum; }
    std::string Comment() const override { return Contents[0]; }
    // The text of the given language (the localisation's current one).
    const std::string& GetText(LanguageType languageType) const;
};

class TableTemplateLevelchest : public TableTemplateBase {
public:
    using TableTemplateBase::TableTemplateBase;
};

class TableTemplateLoading : public TableTemplateBase {
public:
    std::string IconLeft;
    std::string IconRight;

    using TableTemplateBase::TableTemplateBase;
    void MapData(ITableSerializer& serializer) override;
};

class TableTemplateLimitTimeActivity : public TableTemplateBase {
public:
    int GroupId = -1;
    int DangWeiId = -1;

    using TableTemplateBase::TableTemplateBase;
    void MapData(ITableSerializer& serializer) override;
    virtual ~TableTemplateLimitTimeActivity() = 0;
};
inline TableTemplateLimitTimeActivity::~TableTemplateLimitTimeActivity() = default;

namespace TableTemplates {
// Test-only: empties every row index, as at the start of a run.
void ResetIndexesForTests();
}  // namespace TableTemplates
