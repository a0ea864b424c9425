#pragma once
// A developer measurement of object templates: each template of a resource folder is loaded,
// copied and left running for a test duration, and its load and copy times, frame times,
// particle counts and renderer, material and animation counts go into one report. The reports
// go to the client log as warnings and to a tab-separated file in the data folder's "log/".
// The developer panel's older rows start the three runs; the runs measure what GetAllPrefabs
// lists, and the game cannot list a resource folder, so in this game they find nothing.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "game/core/TransformHelper.h"

namespace engine {
class SceneObject;
}

class PrefabPerformanceChecker : public std::enable_shared_from_this<PrefabPerformanceChecker> {
public:
    struct TextureInfo {
        std::string Name;
        int Width = 0;
        int Height = 0;
        int Bytes = 0;
    };

    struct PrefabPerformanceReport {
        std::string Path;
        float LoadTime = 0;
        float InstiateTime = 0;
        float MinRenderTime = 0;
        float MaxRenderTime = 0;
        float TopNFramesAvgRenderTime = 0;
        float MaxRenderOccurTime = 0;
        int ActiveRendererCount = 0;
        int TotalPsCount = 0;
        int MaterialCount = 0;
        int MaxParticleCount = 0;
        float MaxParticleOccurTime = 0;
        int textureMemoryBytres = 0;
        int TextureMemoryCount = 0;
        int AnimationCount = 0;
        int AnimatorCount = 0;
        std::map<std::string, TextureInfo> TextureNameList;
        std::vector<engine::Ref<engine::SceneObject>> CopyPrefabs;

        std::string GetLog() const;
        std::string GetFileContent() const;
        static std::string GetFileHead();
    };

    static inline bool IsStart = false;

    TransformHelper::TransformData CameraTransformData;
    int CopyCount = 1;
    float TestDuration = 1.0f;
    float TestInterval = 0;
    int TopNFrame = 10;
    int UnfinishedCount = 0;

    explicit PrefabPerformanceChecker(std::function<void(const std::string&)> showSingleLogAction = nullptr);

    void Init();
    // The templates of a resource folder: none, as the game cannot list its resource folders.
    std::vector<std::string> GetAllPrefabs(const std::string& key) const;
    void AnalyzeAllFxs();
    void AnalyzeAllUIEffects();
    void AnalyzeAllUIs();
    // The measurement of one template, over many frames. A checker held by a shared pointer is
    // kept alive by its routines.
    engine::Routine AnalyzeSinglePrefab(std::string fxPath);
    static void Stop() { IsStart = false; }

    void PrintToLog();
    void PrintMobileLogSortingWithLoadTime();
    // Writes the reports to the data folder's "log/EffectPerformance.csv".
    void PrintToCsv();
    void ForeachReport(const std::function<void(const std::string&)>& refreshReportAction);

    float TotalTime() const { return (TestInterval + TestDuration) * static_cast<float>(UnfinishedCount); }
    const std::vector<std::shared_ptr<PrefabPerformanceReport>>& Reports() const { return _reports; }
    std::vector<std::shared_ptr<PrefabPerformanceReport>>& Reports() { return _reports; }
    static std::string CsvPath();

private:
    void Analyze(const std::string& key, bool uiRun, bool skipCanvases);
    void ApplyCamera() const;

    std::vector<std::shared_ptr<PrefabPerformanceReport>> _reports;
    int _currentIndex = 0;
    std::function<void(const std::string&)> _showSingleLogAction;
};
