/*
 * Fills the typed rows of the game's tables and files some of them for quick lookup. MapData reads
 * the id through the base class and then the row's cells in column order, all through one cursor,
 * so adding, removing or moving a call shifts every later field. PostImportData and OnAddedToTable
 * then put rows into static lists, maps and totals. These indexes hold plain pointers to rows and
 * outlive a single load, so the rows must stay where they are while the indexes are used. Prices
 * and texts are worked out when asked for.
 */
#include "game/data/tables/TableTemplates.h"

#include <charconv>
#include <stdexcept>

#include "game/core/PathUtils.h"
#include "game/data/DataManager.h"
#include "game/data/language/LanguageManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"

namespace {

// Serves both as the fallback handed to Parse for enum cells and as the result of a lookup that
// finds nothing.
template <class E>
E Invalid() {
    return TypeUtils::GetEnumInvalid<E>();
}

// Only counts above 0 make a reward line.
void AddReward(std::vector<ItemReward>& list, GameItem item, int count) {
    // An empty int cell is read as -1, so it adds no line, just like a written 0.
    if (count > 0) list.push_back({item, count});
}

// "$" and a float price as the store's decimal type takes it: seven significant digits.
std::string DollarText(float value) {
    // The number starts after the sign. General format drops trailing zeros, so 4.99 becomes
    // "$4.99" and 5 becomes "$5"; seven digits also hide the float's rounding error. The result is
    // built from a pointer range because to_chars writes no terminator.
    char text[32] = {'$'};
    auto result = std::to_chars(text + 1, text + sizeof text, value, std::chars_format::general, 7);
    return std::string(text, result.ptr);
}

}  // namespace

void TableTemplateModelAudio::MapData(ITableSerializer& serializer) {
    TableTemplateBase::MapData(serializer);
    // One column per entry of _audioTypes, in the order of the AudioType values, because
    // GetAudioId uses the type as an index into it.
    for (int& audioId : _audioTypes) serializer.Parse(_lineIndex, audioId);
}

AudioId TableTemplateModelAudio::GetAudioId(AudioType audioType) const {
    // This check guards the array access below: a number that is no AudioType must not become an
    // index.
    if (!TypeUtils::IsEnumDefined(audioType)) {
        LogManager::LogError("Invalid audio type ", static_cast<int>(audioType));
        return Invalid<AudioId>();
    }
    return static_cast<AudioId>(_audioTypes[static_cast<std::size_t>(audioType)]);
}

void TableTemplateAnimation::MapData(ITableSerializer& serializer) {
    TableTemplateBase::MapData(serializer);
    serializer.Parse(_lineIndex, _animationString)
        .Parse(_lineIndex, AudioType, Invalid<TableTemplateModelAudio::AudioType>())
        .Parse(_lineIndex, _stopPlayWhenAnimationStop);
}

void TableTemplateAudio::MapData(ITableSerializer& serializer) {
    TableTemplateBase::MapData(serializer);
    serializer.Parse(_lineIndex, _audioEnumString)
        .Parse(_lineIndex, _audioPath)
        .Parse(_lineIndex, AudioType, Invalid<AudioManager::AudioTypeSource::AudioType>())
        .Parse(_lineIndex, IsLoop)
        .Parse(_lineIndex, IsFadeIn)
        .Parse(_lineIndex, IsFadeOut)
        .Parse(_lineIndex, DefaultVolume);
    // Has to follow the chain above, which fills _audioPath.
    ResourcePath = PathUtils::GetResourcePathFromAudioPath(_audioPath);
}

void TableTemplateEffect::MapData(ITableSerializer& serializer) {
    TableTemplateBase::MapData(serializer);
    serializer.Parse(_lineIndex, _effectIdString).Parse(_lineIndex, _name);
    // The nested value reads on from the row's current cursor, so its cells must come directly
    // after the name column.
    EffectDatabaseValue->MapData(serializer, _lineIndex);
}

void TableTemplateLanguageCountry::MapData(ITableSerializer& serializer) {
    TableTemplateBase::MapData(serializer);
    serializer.Parse(_lineIndex, TheData->Name)
        .Parse(_lineIndex, TheData->Chinese)
        .Parse(_lineIndex, TheData->English)
        .Parse(_lineIndex, TheData->Type);
}

void TableTemplateLanguageCountry::PostImportData() {
    // The shared data object does not get its id from MapData, so it is set here before the object
    // is added to DataList.
    TheData->ID = TemplateId();
    DataList.push_back(TheData);
}

void TableTemplateLevelIntegral::MapData(ITableSerializer& serializer) {
    TableTemplateBase::MapData(serializer);
    serializer.Parse(_lineIndex, PairCount).Parse(_lineIndex, Seconds).Parse(_lineIndex, Type);
}

// The cursor makes the skips as important as the reads. Counting the id as column 0, TitleId is
// column 4, Content1Id is 6 and Content2Id is 9, since two cells are skipped before it. With one
// skip fewer, Content2Id would be read from column 8 and the fields after it would be wrong too.
void TableTemplateMessageBox::MapData(ITableSerializer& serializer) {
    TableTemplateBase::MapData(serializer);
    // The skipped cells are the texts of the ids, for people reading the table.
    serializer.Parse(_lineIndex, _enumString)
        .Parse(_lineIndex, UIName, Invalid<UIDefine::Name>())
        .SkipField(_lineIndex)
        .Parse(_lineIndex, TitleId)
        .SkipField(_lineIndex)
        .Parse(_lineIndex, Content1Id)
        .SkipField(_lineIndex)
        .SkipField(_lineIndex)
        .Parse(_lineIndex, Content2Id)
        .SkipField(_lineIndex)
        .Parse(_lineIndex, WarningContentId)
        .SkipField(_lineIndex)
        .Parse(_lineIndex, ConfirmTextId)
        .SkipField(_lineIndex)
        .Parse(_lineIndex, CancelTextId)
        .Parse(_lineIndex, IsClose);
}

void TableTemplateScene::MapData(ITableSerializer& serializer) {
    TableTemplateBase::MapData(serializer);
    serializer.Parse(_lineIndex, SceneName)
        .Parse(_lineIndex, SceneConfigResourcePath)
        .Parse(_lineIndex, SceneType, Invalid<::SceneType>())
        .Parse(_lineIndex, DayType, Invalid<::DayType>())
        .Parse(_lineIndex, NormalBgmAudioId, Invalid<AudioId>())
        .Parse(_lineIndex, SpecialBgmAudioId, Invalid<AudioId>())
        .SkipField(_lineIndex)
        .Parse(_lineIndex, BigEntranceAnimationPath)
        .Parse(_lineIndex, SmallEntranceAnimationPath);
}

// Goes through the rows by line, so "first" means first in the table and not lowest id. Returns
// the invalid scene when there is no data manager or no combat row.
SceneId TableTemplateScene::GetFirstCombatScene() {
    DataManager* data = ManagerMediator::DataManager();
    if (!data) return Invalid<SceneId>();
    int count = data->GetTableRowCount<TableTemplateScene>();
    for (int line = 0; line < count; ++line) {
        auto* scene = data->GetTableDataByLine<TableTemplateScene>(line);
        if (scene && scene->SceneType == ::SceneType::Combat) return static_cast<SceneId>(scene->TemplateId());
    }
    return Invalid<SceneId>();
}

void TableTemplateSprite::MapData(ITableSerializer& serializer) {
    TableTemplateBase::MapData(serializer);
    serializer.Parse(_lineIndex, SpriteName).Parse(_lineIndex, AtlasResourcePath);
}

// Needs the sprite table to be loaded, and does nothing without a data manager. It numbers the
// sprites within each run of neighbouring rows that share an atlas: atlases A, A, B, A give 0, 1,
// 0, 0. Rows of one atlas must therefore stand together to be numbered through.
void TableTemplateSprite::CalcSpriteIndex() {
    DataManager* data = ManagerMediator::DataManager();
    if (!data) return;
    std::string lastAtlas;
    // Starting at -1 lets a first row whose atlas path is empty, and so equal to lastAtlas, still
    // get index 0.
    int lastIndex = -1;
    data->TableTemplatesForeach<TableTemplateSprite>(
        [&](TableTemplateSprite& sprite) {
            // When a sprite name occurs twice, try_emplace keeps the id of the earlier row.
            SpriteNameIds.try_emplace(sprite.SpriteName, sprite.TemplateId());
            if (sprite.AtlasResourcePath != lastAtlas) {
                lastAtlas = sprite.AtlasResourcePath;
                lastIndex = 0;
            } else {
                ++lastIndex;
            }
            sprite.SpriteIndex = lastIndex;
        },
        nullptr);
}

void TableTemplateChannel::MapData(ITableSerializer& serializer) {
    TableTemplateBase::MapData(serializer);
    serializer.Parse(_lineIndex, _channelIdString)
        .Parse(_lineIndex, ChannelChineseName)
        .Parse(_lineIndex, ChannelEnglishName)
        .Parse(_lineIndex, YiJieChannelID)
        .Parse(_lineIndex, FValue)
        .Parse(_lineIndex, PatchVersionDownloadURI)
        .Parse(_lineIndex, AfficheDownloadURI)
        .Parse(_lineIndex, ServerListDownloadURI)
        .Parse(_lineIndex, LogUploadURI);
}

void TableTemplateFunction::MapData(ITableSerializer& serializer) {
    TableTemplateBase::MapData(serializer);
    serializer.Parse(_lineIndex, OpenLevel).Parse(_lineIndex, Info);
}

void TableTemplateItem::MapData(ITableSerializer& serializer) {
    TableTemplateBase::MapData(serializer);
    serializer.SkipField(_lineIndex)
        .Parse(_lineIndex, NameId)
        .SkipField(_lineIndex)
        .Parse(_lineIndex, DescribeId)
        .Parse(_lineIndex, SpriteId)
        .Parse(_lineIndex, BigSpriteId)
        .Parse(_lineIndex, ItemType, Invalid<::ItemType>());
}

void TableTemplateItemBuy::MapData(ITableSerializer& serializer) {
    TableTemplateBase::MapData(serializer);
    serializer.Parse(_lineIndex, ItemId).Parse(_lineIndex, Count).Parse(_lineIndex, Price);
}

void TableTemplateLanguage::MapData(ITableSerializer& serializer) {
    TableTemplateBase::MapData(serializer);
    // The number of language columns is fixed by the size of Contents; their order must follow
    // LanguageType, which GetContent uses as the index.
    for (std::string& content : Contents) serializer.Parse(_lineIndex, content);
}

const std::string& TableTemplateLanguage::GetContent(LanguageType languageType) const {
    static const std::string none;
    // A negative language becomes a huge unsigned number, so the single comparison below rejects
    // values on both sides of the range. The static empty string gives the returned reference
    // something lasting to refer to.
    auto index = static_cast<std::size_t>(languageType);
    return index < Contents.size() ? Contents[index] : none;
}

void TableTemplateZhuanPan::PostImportData() {
    int total = 0;
    // The sum goes into a local first, so on overflow the exception leaves WeightTotle as it was
    // before this row.
    if (__builtin_add_overflow(WeightTotle, Weight, &total))
        throw std::overflow_error(TextForm::Join("weight ", Weight, " takes the total ", WeightTotle, " past the int range"));
    WeightTotle = total;
}

void TableTemplateZhuanPan::MapData(ITableSerializer& serializer) {
    TableTemplateBase::MapData(serializer);
    serializer.Parse(_lineIndex, ItemId).Parse(_lineIndex, Count).Parse(_lineIndex, Weight);
}

void TableTemplateSevenday::MapData(ITableSerializer& serializer) {
    TableTemplateBase::MapData(serializer);
    serializer.Parse(_lineIndex, ItemId).Parse(_lineIndex, Nums).Parse(_lineIndex, Icon, Invalid<SpriteId>());
}

void TableTemplateSevenday::PostImportData() {
    SevenDayTemplats.push_back(this);
    // Keeps the id here, while SevenDayTemplats keeps the row itself.
    if (ItemId == 2) SevenDayRed.push_back(TemplateId());
}

void TableTemplateMahjong::MapData(ITableSerializer& serializer) {
    TableTemplateBase::MapData(serializer);
    serializer.Parse(_lineIndex, MahjongImage).Parse(_lineIndex, UnlockLevel).Parse(_lineIndex, Type);
}

std::string PriceDecimal::ToString() const {
    // Written right to left into a fixed buffer: the digits, the point after Scale of them,
    // at least one digit before it, then the sign.
    char text[48];
    char* end = text + sizeof text;
    char* at = end;
    // Negating after the cast to unsigned also works for the most negative value, which has no
    // positive counterpart in the signed type.
    std::uint64_t rest = Units < 0 ? 0 - static_cast<std::uint64_t>(Units) : static_cast<std::uint64_t>(Units);
    // The limit of 28 keeps the text inside the buffer: at most 29 digits, a point and a sign.
    int scale = Scale < 0 ? 0 : (Scale > 28 ? 28 : Scale);
    // Runs until the digits are used up and at least Scale + 1 of them are written. Units 5 with
    // Scale 2 writes 5, 0, the point and 0 from the right, giving "0.05"; Units 0 with Scale 0
    // gives "0".
    for (int written = 0; rest > 0 || written <= scale; ++written) {
        if (written == scale && scale > 0) *--at = '.';
        *--at = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    if (Units < 0) *--at = '-';
    return std::string(at, end);
}

void TableTemplateShop::MapData(ITableSerializer& serializer) {
    TableTemplateBase::MapData(serializer);
    serializer.Parse(_lineIndex, Type)
        .Parse(_lineIndex, Price)
        .Parse(_lineIndex, Coin)
        .Parse(_lineIndex, Hint)
        .Parse(_lineIndex, Freeze)
        .Parse(_lineIndex, Undo)
        .Parse(_lineIndex, Shuffle)
        .Parse(_lineIndex, DefaultShow)
        .Parse(_lineIndex, ShopID)
        .Parse(_lineIndex, Time)
        .Parse(_lineIndex, TitleLanguageID)
        .Parse(_lineIndex, IsConsumable)
        .Parse(_lineIndex, SourceName);
    // The order of these calls is the order of the reward lines and differs from the column order.
    // With Coin 500, Hint 2 and the rest 0 the list is Coin 500, Hint 2. Lines are appended, so
    // MapData should run once per row object.
    AddReward(rewardList, GameItem::Coin, Coin);
    AddReward(rewardList, GameItem::Freeze, Freeze);
    AddReward(rewardList, GameItem::Hint, Hint);
    AddReward(rewardList, GameItem::Undo, Undo);
    AddReward(rewardList, GameItem::Shuffle, Shuffle);
    // Added directly because AddReward would drop a count of 0; this reward is a switch and has no
    // amount.
    if (Type == 2 || Type == 4) rewardList.push_back({GameItem::RevmoveAD, 0});
}

void TableTemplateShop::OnAddedToTable() {
    // Filed only once the row survived the duplicate-id check, so a dropped row never shows.
    if (Type == 1) SpecialList.push_back(this);
    // A single slot: if several rows have this type, the last one added stays. The same holds for
    // PiggyData.
    if (Type == 2) SpecialAD = this;
    if (Type == 8) PiggyData = this;
}

void TableTemplateShopgift::MapData(ITableSerializer& serializer) {
    TableTemplateBase::MapData(serializer);
    // Both codes are numbers in this table, so they are read as ints and cast. An empty cell gives
    // -1, which matches none of the types that PostImportData files.
    int type = -1;
    int itemType = -1;
    serializer.Parse(_lineIndex, ShopID).Parse(_lineIndex, Price).Parse(_lineIndex, type).Parse(_lineIndex, itemType);
    Type = static_cast<ShopGiftType>(type);
    ItemType = static_cast<GameItem>(itemType);
    serializer.Parse(_lineIndex, Coin)
        .Parse(_lineIndex, InfiniteHeartHour)
        .Parse(_lineIndex, Heart)
        .Parse(_lineIndex, Hint)
        .Parse(_lineIndex, Freeze)
        .Parse(_lineIndex, Undo)
        .Parse(_lineIndex, Shuffle)
        .Parse(_lineIndex, Magnet)
        .Parse(_lineIndex, Clock)
        .Parse(_lineIndex, TimeMinute)
        .Parse(_lineIndex, TitleLanguageID)
        .Parse(_lineIndex, GiftGroupID)
        .Parse(_lineIndex, Source);
}

// Searches only the rows filed as GiftPack; an id of any other gift row gives null.
TableTemplateShopgift* TableTemplateShopgift::GiftPack(int id) {
    for (TableTemplateShopgift* gift : GiftPackList)
        if (gift->TemplateId() == id) return gift;
    return nullptr;
}

// Files the row by its type and then builds its reward lines. Types sold in several variants go
// into lists, while the three single packs each have one slot that a later row of the same type
// overwrites. It appends, so a second call on a row would double its entries.
void TableTemplateShopgift::PostImportData() {
    switch (Type) {
        case ShopGiftType::BuyTool: BuyToolList.push_back(this); break;
        case ShopGiftType::BuyInfiniteHeart: BuyInfiniteHeartList.push_back(this); break;
        case ShopGiftType::FullTool: FullToolList.push_back(this); break;
        case ShopGiftType::ToolPack: ToolPackList.push_back(this); break;
        case ShopGiftType::GiftPack: GiftPackList.push_back(this); break;
        case ShopGiftType::PackHintFreUndoShu: ItemPackHintFreUndoShu = this; break;
        case ShopGiftType::PackMagnetClock: ItemPackMagnetClock = this; break;
        case ShopGiftType::PackHeart: ItemPackHeart = this; break;
        // NONE and numbers without a member are filed nowhere, but the row still gets its rewards
        // below.
        default: break;
    }
    AddReward(rewardList, GameItem::Coin, Coin);
    AddReward(rewardList, GameItem::InfiniteHeart, InfiniteHeartHour);
    AddReward(rewardList, GameItem::Heart, Heart);
    AddReward(rewardList, GameItem::Freeze, Freeze);
    AddReward(rewardList, GameItem::Hint, Hint);
    AddReward(rewardList, GameItem::Undo, Undo);
    AddReward(rewardList, GameItem::Shuffle, Shuffle);
    AddReward(rewardList, GameItem::Magnet, Magnet);
    AddReward(rewardList, GameItem::Clock, Clock);
}

namespace {
// Gives null both for an unknown shop id and for a shop row that has no local price yet, so
// callers need one test before using the price.
const TableTemplateShop* PricedShopRow(int shopId) {
    auto it = TableTemplateShop::ShopDatas.find(shopId);
    return it == TableTemplateShop::ShopDatas.end() || it->second->LocalPrice().empty() ? nullptr : it->second;
}
}  // namespace

std::string TableTemplateShopgift::LocalPrice() {
    if (!_localPrice.empty()) return _localPrice;
    const TableTemplateShop* shop = PricedShopRow(ShopID);
    // The dollar price is returned without being stored, so a later call can still pick up the
    // local price once the shop row has one. Once stored, the local price is not looked up again.
    if (!shop) return DollarText(Price);
    _localPrice = shop->LocalPrice();
    return _localPrice;
}

// Shows three times the selling price in the format of the local price text. The result is stored
// only when it comes from a priced shop row; the dollar form, such as "$14.97" for 4.99, is built
// anew on each call.
std::string TableTemplateShopgift::OriginalPrice() {
    if (!_originalPrice.empty()) return _originalPrice;
    const TableTemplateShop* shop = PricedShopRow(ShopID);
    if (!shop) return DollarText(Price * 3);
    std::string value = shop->LocalPriceValue.ToString();
    std::string tripled = (shop->LocalPriceValue * 3).ToString();
    std::string text = shop->LocalPrice();
    // The search resumes behind the inserted text, because the tripled price can contain the old
    // one: "$5" becomes "$15", and searching from the same place would find the 5 again and never
    // end. An empty search text would match everywhere, hence the test.
    for (std::size_t at = text.find(value); !value.empty() && at != std::string::npos; at = text.find(value, at + tripled.size()))
        text.replace(at, value.size(), tripled);
    _originalPrice = text;
    return _originalPrice;
}

void TableTemplateWinstreak::MapData(ITableSerializer& serializer) {
    TableTemplateBase::MapData(serializer);
    serializer.Parse(_lineIndex, WinCount).Parse(_lineIndex, _hint).Parse(_lineIndex, _shuffle).Parse(_lineIndex, _coin);
}

void TableTemplateWinstreak::PostImportData() {
    // The three counts become reward lines in this order, without those that are 0 or empty.
    // DataList receives the rows in the order of the calls.
    AddReward(RewardList, GameItem::Hint, _hint);
    AddReward(RewardList, GameItem::Shuffle, _shuffle);
    AddReward(RewardList, GameItem::Coin, _coin);
    DataList.push_back(this);
}

void TableTemplateTextDict::MapData(ITableSerializer& serializer) {
    TableTemplateBase::MapData(serializer);
    serializer.Parse(_lineIndex, Enum);
    // As in the language table, one column per entry of Contents, here after the Enum column.
    for (std::string& content : Contents) serializer.Parse(_lineIndex, content);
}

const std::string& TableTemplateTextDict::GetText(LanguageType languageType) const {
    static const std::string none;
    // The same range check as in TableTemplateLanguage::GetContent: an unknown language gives an
    // empty text.
    auto index = static_cast<std::size_t>(languageType);
    return index < Contents.size() ? Contents[index] : none;
}

void TableTemplateLoading::MapData(ITableSerializer& serializer) {
    TableTemplateBase::MapData(serializer);
    serializer.Parse(_lineIndex, IconLeft).Parse(_lineIndex, IconRight);
}

void TableTemplateLimitTimeActivity::MapData(ITableSerializer& serializer) {
    TableTemplateBase::MapData(serializer);
    serializer.Parse(_lineIndex, GroupId).Parse(_lineIndex, DangWeiId);
}

// The indexes are static, so without this a second load would append to the lists of the first,
// add to its WeightTotle and leave pointers to its rows. A new static index filled by a row type
// needs a line here.
void TableTemplates::ResetIndexesForTests() {
    TableTemplateLanguageCountry::DataList.clear();
    TableTemplateLevelIntegral::LevelDatas.clear();
    TableTemplateSprite::SpriteNameIds.clear();
    TableTemplateZhuanPan::WeightTotle = 0;
    TableTemplateSevenday::SevenDayTemplats.clear();
    TableTemplateSevenday::SevenDayRed.clear();
    TableTemplateMahjong::MahjongTemplates.clear();
    TableTemplateShop::SpecialList.clear();
    TableTemplateShop::SpecialAD = nullptr;
    TableTemplateShop::PiggyData = nullptr;
    TableTemplateShop::ShopDatas.clear();
    TableTemplateShopgift::BuyToolList.clear();
    TableTemplateShopgift::BuyInfiniteHeartList.clear();
    TableTemplateShopgift::FullToolList.clear();
    TableTemplateShopgift::ToolPackList.clear();
    TableTemplateShopgift::GiftPackList.clear();
    TableTemplateShopgift::ItemPackHintFreUndoShu = nullptr;
    TableTemplateShopgift::ItemPackMagnetClock = nullptr;
    TableTemplateShopgift::ItemPackHeart = nullptr;
    TableTemplateWinstreak::DataList.clear();
}

// The row stores text ids only, and each call looks the text up again through LanguageManager.
std::string TableTemplateMessageBox::Title() const { return LanguageManager::ToContent(TitleId); }
std::string TableTemplateMessageBox::Content1() const { return LanguageManager::ToContent(Content1Id); }
std::string TableTemplateMessageBox::Content2() const { return LanguageManager::ToContent(Content2Id); }
std::string TableTemplateMessageBox::WarningContent() const { return LanguageManager::ToContent(WarningContentId); }
std::string TableTemplateMessageBox::ConfirmText() const { return LanguageManager::ToContent(ConfirmTextId); }
std::string TableTemplateMessageBox::CancelText() const { return LanguageManager::ToContent(CancelTextId); }

// Looked up on each call from the stored ids, like the message box texts.
std::string TableTemplateItem::Name() const { return LanguageManager::ToContent(NameId); }
std::string TableTemplateItem::Describe() const { return LanguageManager::ToContent(DescribeId); }
