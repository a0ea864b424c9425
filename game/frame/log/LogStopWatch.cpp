// The measurement side of the client log: developer stopwatches and their watch log, the
// frame-rate samples, and the data-point line.
#include <algorithm>
#include <exception>
#include <utility>

#include "engine/Image.h"
#include "engine/SceneObject.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "game/core/CompositeFormat.h"
#include "game/core/FileUtils.h"
#include "game/core/PathUtils.h"
#include "game/core/TextForm.h"
#include "game/data/save/GameRecord.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/device/PlatformDevice.h"
#include "game/frame/log/LogManager.h"
#include "game/ui/UIDefine.h"

namespace {

// When set, this check replaces HasScreenDefinition in both FileReport and AddatlasObjList. While
// it is empty, the built-in lookup decides.
std::function<bool(const std::string&)> s_screenDefined;

// The screen of that member name has a view class (an unknown name is no screen).
bool HasScreenDefinition(const std::string& screen) {
    const auto& byName = EnumTableOf<UIDefine::Name>().ByName();
    auto it = byName.find(screen);
    return it != byName.end() && UIDefine::NameDefineDict().count(it->second) != 0;
}

// The atlas folder of a sprite row: the third segment of its atlas's resource path
// ("UI/Atlases/<folder>/<atlas>").
std::string AtlasFolderOf(const TableTemplateSprite& row) {
    // With a combined path "UI/Atlases/Bag/Main", start moves from 0 to 3 to 11, the next slash is
    // at 14, and the result is the 3 characters "Bag". A path with fewer than two slashes gives an
    // empty string. If no third slash follows, the count becomes very large and substr simply
    // stops at the end of the path.
    const std::string path = PathUtils::CombinePath(PathUtils::UISpritesResourcePath, row.AtlasResourcePath);
    std::size_t start = 0;
    for (int segment = 0; segment < 2; ++segment) {
        start = path.find('/', start);
        if (start == std::string::npos) return {};
        ++start;
    }
    return path.substr(start, path.find('/', start) - start);
}

template <class E>
std::string NameOf(E value) {
    // A value without a name falls back to its number, so the text stays usable both in reports
    // and as part of a single-step watch key.
    const std::string* name = EnumTableOf<E>().NameOf(value);
    return name ? *name : std::to_string(static_cast<int>(value));
}

}  // namespace

// ---- The shared stopwatch ----

void LogManager::StartWatch() {
    // Either print switch is enough to enable the shared watch. With both off, the four untyped
    // methods leave its state as it was.
    if (!IsPrintUIStopWatch && !IsPrintScneStopWatch) return;
    _stopwatch.Restart();
}

void LogManager::StopWatch() {
    if (!IsPrintUIStopWatch && !IsPrintScneStopWatch) return;
    _stopwatch.Stop();
}

void LogManager::ResetWatch() {
    if (!IsPrintUIStopWatch && !IsPrintScneStopWatch) return;
    _stopwatch.Reset();
}

void LogManager::PrintWatch(const std::string& watchName) {
    if (!IsPrintUIStopWatch && !IsPrintScneStopWatch) return;
    LogWarning(watchName, "运行时间：", _stopwatch.ElapsedMilliseconds(), "毫秒");
    // Restarting after the log call turns successive prints into lap times: laps of 120 and 80
    // milliseconds print as 120 and 80, not 120 and 200. The time spent logging is not charged to
    // the next lap.
    _stopwatch.Restart();
}

// ---- Typed stopwatches ----

bool LogManager::TypedGate(StopWatchType type) const {
    // Decides which switch governs a watch type; every typed and single-step call except
    // StopAllWatch asks here first. The asset build type ignores both switches, and a value
    // outside the cases counts as off.
    switch (type) {
        case StopWatchType::UI:
        case StopWatchType::Monitoring: return IsPrintUIStopWatch;
        case StopWatchType::PreloadScene:
        case StopWatchType::PreloadSceneSingleDetail: return IsPrintScneStopWatch;
        case StopWatchType::AssetBuildPipeLine: return true;
    }
    return false;
}

void LogManager::StartWatch(StopWatchType stopWatchType) {
    if (!TypedGate(stopWatchType)) return;
    auto it = _stopwatchDict.find(stopWatchType);
    // Typed watches are not created on demand. A type missing from the dictionary is skipped,
    // which is also what happens after StopAllWatch has emptied it.
    if (it == _stopwatchDict.end()) return;
    // The monitoring watch adds up over its starts.
    if (stopWatchType != StopWatchType::Monitoring) it->second.Reset();
    it->second.Start();
}

void LogManager::StopWatch(StopWatchType stopWatchType) {
    if (!TypedGate(stopWatchType)) return;
    if (auto it = _stopwatchDict.find(stopWatchType); it != _stopwatchDict.end()) it->second.Stop();
}

void LogManager::ResetWatch(StopWatchType stopWatchType) {
    if (!TypedGate(stopWatchType)) return;
    if (auto it = _stopwatchDict.find(stopWatchType); it != _stopwatchDict.end()) it->second.Reset();
}

// Logs the elapsed time, keeps the line for the watch log file and passes the time to FileReport.
// The result is -1 when the type is switched off or has no watch, so callers must not take it for
// a duration.
std::int64_t LogManager::PrintWatch(StopWatchType stopWatchType, const std::string& watchName) {
    if (!TypedGate(stopWatchType)) return -1;
    auto it = _stopwatchDict.find(stopWatchType);
    if (it == _stopwatchDict.end()) return -1;
    // Read before anything is formatted or logged, so that work does not count towards the figure.
    const std::int64_t millis = it->second.ElapsedMilliseconds();
    const std::string report = CompositeFormat::Format("{0}_类型,{1}运行时间：{2}毫秒", NameOf(stopWatchType), watchName, millis);
    LogWarning(report);
    // Ordinary types start a new lap here, while the monitoring watch keeps its running total.
    if (stopWatchType != StopWatchType::Monitoring) it->second.Restart();
    _watchLogList.push_back("D/[StopWatchLog]:" + ShortStamp() + ":" + report);
    FileReport(watchName, millis);
    return millis;
}

// Files the time under the screen whose step the watch name marks.
void LogManager::FileReport(const std::string& watchName, std::int64_t millis) {
    static const std::string kMarkers[] = {"CreateUIView:", "GetUIInject:", "instantiate:", "InitAfterShow:"};
    int step = -1;
    std::string screen;
    // Every marker is tried, so if a name held two of them, the later one in the array would win.
    // The marker is cut out wherever it stands: "instantiate:BagView" gives step 2 and screen
    // "BagView". The array order must match the cases of the switch below.
    for (int i = 0; i < 4; ++i) {
        if (auto at = watchName.find(kMarkers[i]); at != std::string::npos) {
            step = i;
            screen = watchName.substr(0, at) + watchName.substr(at + kMarkers[i].size());
        }
    }
    // A name without a marker belongs to no screen step. PrintWatch has already logged it, so it
    // just gets no place in the per-screen table.
    if (step < 0) return;
    if (!(s_screenDefined ? s_screenDefined(screen) : HasScreenDefinition(screen))) {
        LogError(screen, "没有定义类型");
        return;
    }
    // The first step seen for a screen creates its record and later steps fill in the other
    // columns. Measuring the same step again overwrites the earlier time.
    StopWatchPrefabPerReport& record = _reports[screen];
    // Only an empty name is filled, because AddatlasObjList may already have stored the object's
    // own name here.
    if (record.Name.empty()) record.Name = screen;
    switch (step) {
        case 0: record.CreateUIviewTime = millis; break;
        case 1: record.UiInjectTime = millis; break;
        case 2: record.InstiateTime = millis; break;
        // This step closes the sequence: the record is marked full without checking that the other
        // three times were set, and the screen is remembered as the last one.
        case 3:
            record.InitAfterShowTime = millis;
            record.IsFull = true;
            _lastUInameStr = screen;
            break;
    }
}

void LogManager::StartSingleStepWatch(StopWatchType stopWatchType, const std::string& subType) {
    if (!TypedGate(stopWatchType)) return;
    // The key joins the type's name and the sub type, so several steps of one type can run side by
    // side. Unlike the typed watches, a missing entry is created here.
    engine::Stopwatch& watch = _singleStepStopWatches[NameOf(stopWatchType) + subType];
    if (stopWatchType != StopWatchType::Monitoring) watch.Reset();
    watch.Start();
}

void LogManager::PrintSingleStepWatch(StopWatchType stopWatchType, const std::string& subType) {
    if (!TypedGate(stopWatchType)) return;
    auto it = _singleStepStopWatches.find(NameOf(stopWatchType) + subType);
    if (it == _singleStepStopWatches.end()) return;
    LogWarning(subType, "运行时间：", it->second.ElapsedMilliseconds(), "毫秒");
    // Printing ends the measurement. A second print for the same sub type finds nothing until
    // StartSingleStepWatch creates the watch again.
    _singleStepStopWatches.erase(it);
}

void LogManager::StopAllWatch() {
    // No switch is consulted here, so watches started before a switch was turned off are stopped
    // as well. The single-step watches live in another map and are not touched.
    for (auto& [type, watch] : _stopwatchDict) watch.Stop();
    _stopwatchDict.clear();
}

// Collects the distinct atlas folders used by the images under the object, then stores the result
// as a watch log line and in the screen's record.
void LogManager::AddatlasObjList(engine::SceneObject* item, const std::string& screenName) {
    if (!IsPrintUIStopWatch && !IsPrintScneStopWatch) return;
    // Each screen name is counted once: the first live object given for it wins, and later calls
    // return before walking its children.
    if (!engine::IsLive(item) || _atlasObjList.contains(screenName)) return;
    _atlasObjList[screenName] = item->Name();
    const auto& spriteIds = EnumTableOf<SpriteId>().ByName();
    DataManager* data = ManagerMediator::DataManager();
    std::vector<std::string> atlases;
    for (engine::Image* image : item->GetComponentsInChildren<engine::Image>(true)) {
        const std::shared_ptr<engine::Sprite>& sprite = image->GetSprite();
        auto id = sprite ? spriteIds.find(sprite->Name()) : spriteIds.end();
        // An image without a sprite, or with a sprite whose name is not in the SpriteId table, is
        // passed over silently. Only a known id without a table row is reported as an error.
        if (id == spriteIds.end()) continue;
        const int rowId = static_cast<int>(id->second);
        // Looked up quietly: the missing row is logged here, once.
        const bool hasRow = data && data->GetTableLine<TableTemplateSprite>(rowId) >= 0;
        const TableTemplateSprite* row = hasRow ? data->GetTableData<TableTemplateSprite>(rowId) : nullptr;
        if (!row) {
            LogError("找不到图集", rowId);
            continue;
        }
        std::string folder = AtlasFolderOf(*row);
        // Folders are kept once each, in the order first met: images from A, B and A again give a
        // count of 2.
        if (std::find(atlases.begin(), atlases.end(), folder) == atlases.end()) atlases.push_back(std::move(folder));
    }
    std::string line = "预设体名字:" + item->Name() + "图集数量:" + std::to_string(atlases.size()) + "图集的名字:";
    for (const std::string& atlas : atlases) line += "+++" + atlas;
    _watchLogList.push_back(line);
    // Statistics are kept for any screen; one without a definition is only pointed out.
    if (!(s_screenDefined ? s_screenDefined(screenName) : HasScreenDefinition(screenName))) LogError(screenName, "没有定义类型");
    StopWatchPrefabPerReport& record = _reports[screenName];
    // The object's name replaces any name FileReport put there; the step times already in the
    // record stay.
    record.Name = item->Name();
    record.AtliasNameList = atlases;
    record.AtlasCount = static_cast<int>(atlases.size());
    LogWarning(line);
}

// The pointer leads into _reports itself, so later steps show through it and it must not be kept
// beyond that record's life. A screen never measured gives null.
const StopWatchPrefabPerReport* LogManager::GetReport(const std::string& screenName) const {
    auto it = _reports.find(screenName);
    return it == _reports.end() ? nullptr : &it->second;
}

void LogManager::SetScreenDefinitionCheck(std::function<bool(const std::string&)> check) {
    // Passing an empty function brings back the built-in lookup.
    s_screenDefined = std::move(check);
}

// Writes the watch lines as text, the per-screen records as a table, and then the frame-rate
// samples. The text and the table have separate try blocks, so a failure in one is logged and does
// not keep the others from being written. Nothing is cleared here, so a later call writes the
// earlier entries again.
void LogManager::outPutStopWatchLog() {
    try {
        DirectoryCreate(LogStorePath());
        FileUtils::WriteAllLines(LogStorePath() + _watchLogName + ".txt", _watchLogList);
        LogError("watchLogPath == ", LogStorePath());
    } catch (const std::exception& e) {
        LogException(e);
    }
    try {
        // The header row goes first, followed by one row per screen record.
        std::vector<std::string> rows{StopWatchPrefabPerReport::GetFileHead()};
        for (const auto& [screen, record] : _reports) rows.push_back(record.GetFileContent());
        FileUtils::WriteAllLines(LogStorePath() + _watchLogName + ".csv", rows);
    } catch (const std::exception& e) {
        LogException(e);
    }
    SaveFpsData();
}

void LogManager::outPutDrawCallLog() {
    try {
        DirectoryCreate(LogStorePath());
        // The columns are separated by tabs. The stored lines are written as they stand, so
        // whoever fills DrawCallList has to keep this column order.
        std::vector<std::string> rows{"预设体名字\tsetPassCalls\tTotal DrawCall\tBatch\tStatic Batch DC\tStatic Batch\tDynamicBatch "
                                      "DC\tDynamicBatch\tTri\tVer\tAnimationsCout"};
        for (const auto& [name, line] : DrawCallList) rows.push_back(line);
        FileUtils::WriteAllLines(LogStorePath() + "DrawCallList.csv", rows);
    } catch (const std::exception& e) {
        LogException(e);
    }
}

// ---- Frame rate ----

void LogManager::SetPlayCombatStatus(bool value) {
    _PlayCombatStatus = value;
    // Switching on sets the zero point for the sample times. Samples from an earlier stretch stay
    // in the lists, and switching off leaves the zero point alone.
    if (value) _oldTime = engine::Time::Seconds();
}

void LogManager::RestartFpsTime() { _oldTime = engine::Time::Seconds(); }

void LogManager::AddFPSData(float fps) {
    if (!_PlayCombatStatus) return;
    // The two lists grow together, and SaveFpsData pairs them by index, so one must never be
    // changed without the other.
    _playCombatFpsData.push_back(fps);
    _palyComboatFpsTime.push_back(engine::Time::Seconds() - _oldTime);
}

void LogManager::SaveFpsData() {
    if (_playCombatFpsData.empty()) return;
    std::string text = "本帧时间\t帧率\n";
    // Rows run from the newest sample to the oldest. The test comes before the decrement, so three
    // samples are visited as 2, 1, 0 and the unsigned index is never used below zero.
    for (std::size_t i = _playCombatFpsData.size(); i-- > 0;)
        text += TextForm::Float(_palyComboatFpsTime[i]) + "\t" + TextForm::Float(_playCombatFpsData[i]) + "\n";
    try {
        DirectoryCreate(LogStorePath());
        FileUtils::WriteAllBytes(LogStorePath() + "playCombatFpsData.csv", FileUtils::Bytes(text.begin(), text.end()));
    } catch (const std::exception& e) {
        LogException(e);
    }
}

// ---- Data point ----

void LogManager::LogDataInfo(DaDianDefine daDianDefine) {
    // Held until the method returns, so the line is put together and handed to _Log under one
    // lock.
    std::lock_guard lock(s_LogLock);
    LogManager* self = Instance();
    if (!self) return;
    const std::string* name = EnumTableOf<DaDianDefine>().NameOf(daDianDefine);
    if (!name) {
        LogError("not found DaDianDefineName");
        return;
    }
    ::ConfigManager* configs = ManagerMediator::ConfigManager();
    // Without a channel configuration the id is 0, which is then looked up in the table like any
    // other id.
    const int channelId = configs && configs->ChannelConfig ? configs->ChannelConfig->ChannelID : 0;
    ::DataManager* data = ManagerMediator::DataManager();
    const TableTemplateChannel* channel = data ? data->GetTableData<TableTemplateChannel>(channelId) : nullptr;
    if (!channel) {
        LogError("未找到目标渠道数据  渠道Id:", channelId);
        return;
    }
    // The account name goes into a data point only where identifiers may be logged.
    std::string account;
    if (self->IdentifiersAllowed()) {
        GameRecord* record = ManagerMediator::GameRecord();
        if (std::shared_ptr<SystemSetting> system = record ? record->System() : nullptr) account = system->LastAccount;
    }
    PlatformDevice* device = PlatformDevice::Instance();
    SystemTimeManager* clock = ManagerMediator::SystemTimeManager();
    // Eight fields follow the tag, separated by bars: start time, number, name, device id,
    // account, system, model and channel. A missing value leaves its field empty so the positions
    // hold: with no device and no account, the line looks like "[DataLog]0|5|X|||||Channel".
    std::string line = "[DataLog]";
    line += std::to_string(clock ? clock->StartTime() : 0);
    line += "|" + std::to_string(static_cast<int>(daDianDefine));
    line += "|" + *name;
    line += "|" + (device ? device->Udid : std::string());
    line += "|" + account;
    line += "|" + (device ? device->OperatingSystem : std::string());
    line += "|" + (device ? device->DeviceModel : std::string());
    line += "|" + channel->ChannelEnglishName;
    self->_Log(line);
}

void LogManager::ResetForTests() {
    std::lock_guard lock(s_LogLock);
    // Only the screen check and the sample zero point are reset here; reports, watches and stored
    // samples stay as they are.
    s_screenDefined = nullptr;
    _oldTime = 0;
}
