// Reading and writing a save-sized record (a few hundred fields and lists) through the JSON
// record layer, and through JsonUtil's comment pass and decimal shortening on top of it.
#include <benchmark/benchmark.h>

#include "engine/JsonRecord.h"
#include "game/core/JsonUtil.h"

namespace {

using engine::JsonField;

// Measures how fast a save-sized record turns into JSON text and back, once through
// engine::JsonRecord directly and once through JsonUtil. Each struct lists its keys in a static
// JsonFields, which pairs a name with a pointer to member, and SaveRecord nests the two smaller
// structs in vectors. MakeSave fills one record with fixed values, so all four benchmarks start
// from equal data and their times can be set side by side.
struct ItemCount {
    int gameItem = 0;
    int count = 0;
    std::int64_t lastUse = 0;
    static auto JsonFields() {
        return std::make_tuple(JsonField("gameItem", &ItemCount::gameItem), JsonField("count", &ItemCount::count),
                               JsonField("lastUse", &ItemCount::lastUse));
    }
};

// MakeSave fills this by position, so the order of the members matters there, while JsonFields
// ties keys to members by name. A new member needs an entry in the tuple as well.
struct LevelResult {
    int level = 0;
    int stars = 0;
    float bestTime = 0;
    bool won = false;
    std::string grade;
    static auto JsonFields() {
        return std::make_tuple(JsonField("level", &LevelResult::level), JsonField("stars", &LevelResult::stars),
                               JsonField("bestTime", &LevelResult::bestTime), JsonField("won", &LevelResult::won),
                               JsonField("grade", &LevelResult::grade));
    }
};

// The root record that is handed to both layers. Its fields cover integers of two widths, floats,
// flags, strings, a vector and four kinds of list, so one pass exercises many conversions.
struct SaveRecord : JsonData {
    int level = 1, coins = 0, hearts = 5, stars = 0, levelChest = 0, starChest = 0, winStreak = 0, freeCoinCount = 0;
    std::int64_t heartRecoverStartTime = 0, infiniteHeartEnd = 0, lastLogin = 0, firstLogin = 0;
    float musicVolume = 1, soundVolume = 1, playTime = 0, lastLevelTime = 0;
    bool musicOn = true, soundOn = true, vibrationOn = true, removeAd = false, rated = false;
    std::string account, language, lastVersion, deviceId;
    engine::Vector2 lastTouch;
    std::vector<ItemCount> items;
    std::vector<LevelResult> levels;
    std::vector<int> unlockedTiles;
    std::vector<std::string> seenGuides;

    static auto JsonFields() {
        using S = SaveRecord;
        return std::make_tuple(
            JsonField("level", &S::level), JsonField("coins", &S::coins), JsonField("hearts", &S::hearts),
            JsonField("stars", &S::stars), JsonField("levelChest", &S::levelChest),
            JsonField("starChest", &S::starChest), JsonField("winStreak", &S::winStreak),
            JsonField("freeCoinCount", &S::freeCoinCount), JsonField("heartRecoverStartTime", &S::heartRecoverStartTime),
            JsonField("infiniteHeartEnd", &S::infiniteHeartEnd), JsonField("lastLogin", &S::lastLogin),
            JsonField("firstLogin", &S::firstLogin), JsonField("musicVolume", &S::musicVolume),
            JsonField("soundVolume", &S::soundVolume), JsonField("playTime", &S::playTime),
            JsonField("lastLevelTime", &S::lastLevelTime), JsonField("musicOn", &S::musicOn),
            JsonField("soundOn", &S::soundOn), JsonField("vibrationOn", &S::vibrationOn),
            JsonField("removeAd", &S::removeAd), JsonField("rated", &S::rated), JsonField("account", &S::account),
            JsonField("language", &S::language), JsonField("lastVersion", &S::lastVersion),
            JsonField("deviceId", &S::deviceId), JsonField("lastTouch", &S::lastTouch), JsonField("items", &S::items),
            JsonField("levels", &S::levels), JsonField("unlockedTiles", &S::unlockedTiles),
            JsonField("seenGuides", &S::seenGuides));
    }
};

// Uses neither clock nor random numbers, so each run works on the same record.
SaveRecord MakeSave() {
    SaveRecord s;
    s.level = 317;
    s.coins = 123456;
    // Too large for 32 bits, so the field must stay a 64-bit integer all the way through.
    s.heartRecoverStartTime = 1766740000123;
    // A float cannot hold all these digits: the nearest value is 98765.4296875.
    s.playTime = 98765.4321f;
    s.account = "player-0001";
    s.language = "English";
    s.lastVersion = "1.10.3";
    s.deviceId = "d41d8cd98f00b204e9800998ecf8427e";
    s.lastTouch = {360.5f, 1024.25f};
    // Entry 3, for example, becomes item 3 with count 21 and last use 1766740000003.
    for (int i = 0; i < 12; ++i) s.items.push_back({i, i * 7, 1766740000000 + i});
    // The bulk of the text: 300 entries of five fields. Level 7 gets 3 stars, time 31, won and
    // grade A; level 15 gets 3 stars, lost and grade B. Dividing by seven gives most times a long
    // fraction, which is work for the number formatting.
    for (int i = 1; i <= 300; ++i) s.levels.push_back({i, i % 4, 30.0f + static_cast<float>(i) / 7.0f, i % 5 != 0, i % 3 ? "A" : "B"});
    for (int i = 0; i < 100; ++i) s.unlockedTiles.push_back(i * 3);
    for (int i = 0; i < 50; ++i) s.seenGuides.push_back("guide_" + std::to_string(i));
    return s;
}

void BM_WriteSave(benchmark::State& state) {
    SaveRecord s = MakeSave();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = engine::JsonRecord::ToJson(s);
        // Summed from the texts really produced, so the rate needs no separate measuring run.
        bytes += text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_WriteSave);

void BM_ReadSave(benchmark::State& state) {
    SaveRecord source = MakeSave();
    std::string text = engine::JsonRecord::ToJson(source);
    for (auto _ : state) {
        // A fresh record each time, so no list starts out filled or with capacity from the
        // iteration before; building and destroying it is part of the measured time.
        SaveRecord s;
        bool ok = engine::JsonRecord::FromJson(text, s);
        benchmark::DoNotOptimize(ok);
        // Passing the list's buffer as well as the result keeps the compiler from dropping the
        // parsed data as unused.
        benchmark::DoNotOptimize(s.levels.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadSave);

void BM_JsonUtilToJson(benchmark::State& state) {
    SaveRecord s = MakeSave();
    // Takes the same record as BM_WriteSave, so the difference between the two is what JsonUtil
    // adds.
    for (auto _ : state) {
        std::string text = JsonUtil::ToJson(s);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_JsonUtilToJson);

void BM_JsonUtilImport(benchmark::State& state) {
    SaveRecord source = MakeSave();
    // The input is JsonUtil's own output, not the text BM_ReadSave parses, so the two may differ
    // in length; compare rates with that in mind.
    std::string text = JsonUtil::ToJson(source);
    for (auto _ : state) {
        auto s = JsonUtil::ImportFromJsonContent<SaveRecord>(text);
        benchmark::DoNotOptimize(s);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonUtilImport);

}  // namespace

BENCHMARK_MAIN();
