/*
 * Measures what prefabs cost at run time: load time, instantiation time, frame times, particles,
 * renderers and materials. Analyze starts one routine per listed path, and the routines space
 * themselves out by TestInterval. Each loads its template, counts its parts, spawns copies,
 * samples frames for TestDuration and destroys the copies. The figures gather in shared reports in
 * _reports, which the Print methods and ForeachReport sort in place before writing them out. The
 * routines share _currentIndex, UnfinishedCount and IsStart, so Analyze sets these before it
 * starts the first one; clearing IsStart makes a routine clean up and leave at its next check.
 */
#include "game/debug/PrefabPerformanceChecker.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <numeric>
#include <set>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/ComponentTypes.h"
#include "engine/CompositeFormat.h"
#include "engine/Memory.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/core/FileUtils.h"
#include "game/core/StringUtils.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/log/LogManager.h"
#include "game/ui/SortingLayerType.h"
#include "game/ui/effects/LifeTimeHelper.h"
#include "game/ui/screens/UIModel.h"

namespace {

// Three decimals, so a time in seconds reads to the millisecond: 0.0167 becomes 0.017.
std::string F3(float v) { return engine::CompositeFormat::Format("{0:0.000}", v); }

// The objects of a tree that are active themselves and under active parents.
void ActiveObjects(engine::SceneObject* go, std::vector<engine::SceneObject*>& out) {
    // An inactive object cuts off its whole subtree, which is why testing ActiveSelf on the way
    // down is enough.
    if (!go || !go->ActiveSelf()) return;
    out.push_back(go);
    engine::Transform* t = go->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) ActiveObjects(t->GetChild(i)->GetSceneObject(), out);
}

// Components of a registered type by name, in the object and below; none for a type the
// engine does not have.
int CountOfType(engine::SceneObject* root, std::string_view typeName) {
    const engine::ComponentType* type = engine::ComponentTypes::Find(typeName);
    if (!type || !type->isA) return 0;
    int n = 0;
    for (engine::Component* c : root->GetComponentsInChildren<engine::Component>(true))
        if (type->isA(*c)) ++n;
    return n;
}

// Kept as double until two readings are subtracted: a float near 100000 seconds moves in steps of
// about 0.008, too coarse for load times.
double Now() { return engine::Time::RealtimeSinceStartupAsDouble(); }

}  // namespace

std::string PrefabPerformanceChecker::PrefabPerformanceReport::GetLog() const {
    return StringUtils::LinkText(
        "单帧最大粒子数[ ", MaxParticleCount, " ]，单帧最大粒子数时运行时间[ ", F3(MaxParticleOccurTime), " ]，路径[ ", Path,
        " ]，加载时间[ ", F3(LoadTime), " ]，实例化时间[ ", F3(InstiateTime), " ]，单帧最大时间[ ", F3(MaxRenderTime),
        " ]，最耗时N帧平均时间[ ", F3(TopNFramesAvgRenderTime), " ]，单帧最大时间时运行时间[ ", F3(MaxRenderOccurTime),
        " ]，激活的Renderer个数[ ", ActiveRendererCount, " ]，发射器个数[ ", TotalPsCount, " ]，不同材质个数[ ", MaterialCount,
        " ]，贴图内存KB[ ", textureMemoryBytres, " ]，贴图个数[ ", TextureMemoryCount, " ]，Animation个数[ ", AnimationCount,
        " ]，Animator个数[ ", AnimatorCount, " ]");
}

// One tab-separated row without a line end. Its 15 values must stay in the order of the titles in
// GetFileHead, or the columns no longer match.
std::string PrefabPerformanceChecker::PrefabPerformanceReport::GetFileContent() const {
    return StringUtils::LinkText(MaxParticleCount, "\t", F3(MaxParticleOccurTime), "\t", Path, "\t", F3(LoadTime), "\t",
                                 F3(InstiateTime), "\t", F3(MaxRenderTime), "\t", F3(TopNFramesAvgRenderTime), "\t",
                                 F3(MaxRenderOccurTime), "\t", ActiveRendererCount, "\t", TotalPsCount, "\t", MaterialCount,
                                 "\t", textureMemoryBytres, "\t", TextureMemoryCount, "\t", AnimationCount, "\t",
                                 AnimatorCount);
}

std::string PrefabPerformanceChecker::PrefabPerformanceReport::GetFileHead() {
    return "每帧最大粒子数\t单帧最大粒子数时运行时间\t路径\t加载时间\t实例化时间\t单帧最大时间\t最耗时N帧平均时间\t"
           "单帧最大时间时运行时间\t激活的Renderer个数\t发射器个数\t不同材质个数\t贴图内存KB\t贴图个数\tAnimation个数\t"
           "Animator个数";
}

PrefabPerformanceChecker::PrefabPerformanceChecker(std::function<void(const std::string&)> showSingleLogAction)
    : _showSingleLogAction(std::move(showSingleLogAction)) {
    CameraTransformData.Position = {35.67f, 29.5f, -21.2f};
    CameraTransformData.Rotation = {35, -60, 0};
    CameraTransformData.Scale = {0, 0, 0};
}

// Puts the scene camera at the fixed pose from the constructor, so that runs are measured from the
// same view; without a scene camera nothing happens.
void PrefabPerformanceChecker::ApplyCamera() const {
    if (engine::Camera* camera = ManagerMediator::SceneCamera()) CameraTransformData.Load(camera->GetTransform());
}

void PrefabPerformanceChecker::Init() {
    _reports.clear();
    if (ContextEntranceUtils::GetEntrance() == Entrance::EditorBuilder) {
        engine::Application::SetTargetFrameRate(-1);
        engine::Time::SetMaximumDeltaTime(10);
    }
    ApplyCamera();
    UnfinishedCount = 0;
}

std::vector<std::string> PrefabPerformanceChecker::GetAllPrefabs(const std::string&) const { return {}; }

void PrefabPerformanceChecker::AnalyzeAllFxs() { Analyze("Prefabs/Effects", false, false); }
void PrefabPerformanceChecker::AnalyzeAllUIEffects() { Analyze("Prefabs/UIEffects", true, false); }
void PrefabPerformanceChecker::AnalyzeAllUIs() { Analyze("Prefabs/UIs", true, true); }

void PrefabPerformanceChecker::Analyze(const std::string& key, bool uiRun, bool skipCanvases) {
    Init();
    const std::vector<std::string> list = GetAllPrefabs(key);
    if (list.empty()) {
        LogManager::LogError("一个预设都没找到");
        return;
    }
    LogManager::LogWarning("总共", list.size(), "个预设");
    // UI runs take these frame settings under any entrance, while Init applies them only for
    // EditorBuilder.
    if (uiRun) {
        _reports.clear();
        engine::Application::SetTargetFrameRate(-1);
        engine::Time::SetMaximumDeltaTime(10);
        ApplyCamera();
    }
    // Set before any routine starts: each takes its slot from _currentIndex and quits after its
    // first wait if IsStart is false.
    UnfinishedCount = static_cast<int>(list.size());
    _currentIndex = 0;
    IsStart = true;
    for (const std::string& path : list) {
        if (skipCanvases && path.find("UICanvas") != std::string::npos) continue;
        ContextEntranceUtils::StaticStartRoutine(AnalyzeSinglePrefab(path), "AnalyzeSinglePrefab");
    }
}

// The path is taken by value because the routine outlives the list in Analyze; a reference would
// dangle after the first wait.
engine::Routine PrefabPerformanceChecker::AnalyzeSinglePrefab(std::string fxPath) {
    // A shared checker stays alive as long as one of its templates is measured.
    const std::shared_ptr<PrefabPerformanceChecker> keep = weak_from_this().lock();
    // The slot sets the start delay: with a TestInterval of 10, slots 0, 1 and 2 wait 0, 10 and 20
    // seconds. The interval has to outlast one whole test, or two prefabs share frames and distort
    // each other's figures.
    const int index = _currentIndex++;
    co_await engine::WaitForSeconds{TestInterval * static_cast<float>(index)};
    if (!IsStart) {
        --UnfinishedCount;
        co_return;
    }
    auto report = std::make_shared<PrefabPerformanceReport>();
    report->Path = fxPath;
    // Stored before loading, so a prefab that fails to load or is stopped midway still shows up in
    // the printed lists, with the figures it had by then.
    _reports.push_back(report);
    // Run on each exit that may leave copies behind. The lambda holds the report by shared
    // pointer, and clearing the list makes a second call harmless.
    auto destroyCopies = [report] {
        for (auto& copy : report->CopyPrefabs)
            if (copy) engine::Object::DestroyImmediate(copy.Get());
        report->CopyPrefabs.clear();
    };
    // Unused assets go first, so that leftovers of an earlier prefab do not shorten the load time
    // measured below. The two frames after it keep the unloading out of that measurement.
    engine::Memory::Collect();
    co_await engine::Resources::UnloadUnusedAssets();
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
    // IsStart can change while the routine is suspended, so it is read again after the waits. Each
    // early exit lowers UnfinishedCount exactly once.
    if (!IsStart) {
        destroyCopies();
        --UnfinishedCount;
        co_return;
    }

    double before = Now();
    std::shared_ptr<engine::Template> prefab = engine::Resources::Load<engine::Template>(fxPath);
    report->LoadTime = static_cast<float>(Now() - before);
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
    if (!IsStart) {
        destroyCopies();
        --UnfinishedCount;
        co_return;
    }
    engine::SceneObject* root = prefab ? prefab->Root() : nullptr;
    if (!root) {
        LogManager::LogError("不能加载", fxPath);
        --UnfinishedCount;
        co_return;
    }
    report->TotalPsCount = static_cast<int>(root->GetComponentsInChildren<engine::ParticleSystem>(true).size());
    std::vector<engine::SceneObject*> active;
    ActiveObjects(root, active);
    // A set of pointers, so five renderers sharing two materials count as 2. Materials of disabled
    // renderers are included, while ActiveRendererCount takes enabled ones only.
    std::set<const engine::Material*> materials;
    for (engine::SceneObject* go : active)
        for (engine::Renderer* renderer : go->GetComponents<engine::Renderer>()) {
            if (renderer->SharedMaterial()) materials.insert(renderer->SharedMaterial().get());
            if (renderer->IsEnabled()) ++report->ActiveRendererCount;
        }
    report->MaterialCount = static_cast<int>(materials.size());
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
    if (!IsStart) {
        destroyCopies();
        --UnfinishedCount;
        co_return;
    }

    // A RectTransform anywhere in the template marks it as UI, and its copies go under the Default
    // canvas. Others, or UI without a UIModel, get no parent.
    const bool ui = !root->GetComponentsInChildren<engine::RectTransform>(true).empty() ||
                    dynamic_cast<engine::RectTransform*>(root->GetTransform());
    engine::Canvas* canvas = ui && UIModel::Instance() ? UIModel::Instance()->GetCanvas(SortingLayerType::Default) : nullptr;
    // At least one copy, since the averages below divide by this number.
    const int copies = std::max(CopyCount, 1);
    engine::Ref<engine::SceneObject> instance;
    before = Now();
    for (int i = 0; i < copies; ++i) {
        engine::SceneObject* copy = engine::SceneObject::Instantiate(root, canvas ? canvas->GetTransform() : nullptr);
        copy->GetTransform()->SetLocalPosition({0, 0, 0});
        report->CopyPrefabs.emplace_back(copy);
        instance = copy;
    }
    // Average per copy: 5 copies in 0.050 s give 0.010.
    report->InstiateTime = static_cast<float>(Now() - before) / static_cast<float>(copies);
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
    if (!IsStart) {
        destroyCopies();
        --UnfinishedCount;
        co_return;
    }

    // The copy may have been destroyed during the frames waited above; the frame figures then keep
    // their initial values.
    if (!instance) {
        co_await engine::EndOfFrame{};
    } else {
        report->AnimationCount = CountOfType(instance.Get(), "Animation");
        report->AnimatorCount = CountOfType(instance.Get(), "Animator");
        for (LifeTimeHelper* life : instance->GetComponentsInChildren<LifeTimeHelper>(true)) life->SetEnabled(false);
        float t = 0;
        // Opposite extremes, so the first frame replaces both. TestDuration must be above 0, or
        // the loop is skipped and these extremes reach the report.
        report->MinRenderTime = std::numeric_limits<float>::max();
        report->MaxRenderTime = std::numeric_limits<float>::lowest();
        std::vector<float> frameTimes;
        while (t < TestDuration) {
            if (!IsStart) {
                destroyCopies();
                --UnfinishedCount;
                co_return;
            }
            // Unscaled: a paused or sped-up game still measures real frames and still ends.
            const float dt = engine::Time::UnscaledDeltaTime();
            report->MinRenderTime = std::min(report->MinRenderTime, dt);
            // Strictly greater, so among equal frames the first one keeps its time. That time is t
            // before this frame is added, whereas the particle peak below records t after it.
            if (dt > report->MaxRenderTime) {
                report->MaxRenderTime = dt;
                report->MaxRenderOccurTime = t;
            }
            frameTimes.push_back(dt);
            t += dt;
            int particles = 0;
            if (instance)
                for (engine::ParticleSystem* ps : instance->GetComponentsInChildren<engine::ParticleSystem>())
                    if (ps->IsActiveAndEnabled()) particles += ps->ParticleCount();
            if (particles > report->MaxParticleCount) {
                report->MaxParticleCount = particles;
                report->MaxParticleOccurTime = t;
            }
            // The frame that reaches the duration ends the test.
            if (t >= TestDuration) break;
            co_await engine::EndOfFrame{};
        }
        // Each copy's share of a frame: 0.030 s with 3 copies gives 0.010. The cost of the rest of
        // the scene is in that share too.
        report->MinRenderTime /= static_cast<float>(copies);
        report->MaxRenderTime /= static_cast<float>(copies);
        report->MaxParticleCount /= copies;
        std::sort(frameTimes.begin(), frameTimes.end(), std::greater<>());
        // Longest frames come first, and k is held between 0 and the number of samples. With
        // frames of 0.05, 0.04 and 0.02, a TopNFrame of 2 and 3 copies, the result is 0.09 / 2 / 3
        // = 0.015.
        const std::size_t k = std::min(static_cast<std::size_t>(std::max(TopNFrame, 0)), frameTimes.size());
        if (k > 0) {
            // The start value has to be 0.0f: accumulate sums in its type, and an int would cut
            // every partial sum to a whole number.
            const float sum = std::accumulate(frameTimes.begin(), frameTimes.begin() + static_cast<long>(k), 0.0f);
            report->TopNFramesAvgRenderTime = sum / static_cast<float>(k) / static_cast<float>(copies);
        }
        co_await engine::EndOfFrame{};
    }

    destroyCopies();
    // Lets the frames burdened by the destruction pass before this prefab counts as finished.
    for (int i = 0; i < 4; ++i) co_await engine::EndOfFrame{};
    --UnfinishedCount;
    // Only a completed measurement gets here; stopped or unloadable prefabs do not call the
    // action. UnfinishedCount is already lowered, so the action can see 0 on the last one.
    if (_showSingleLogAction) _showSingleLogAction(report->GetLog());
}

void PrefabPerformanceChecker::PrintToLog() {
    // Ascending, so the prefab with the most particles is logged last. The sort reorders _reports
    // itself, and ties keep the order left by the previous sort.
    std::stable_sort(_reports.begin(), _reports.end(),
                     [](const auto& a, const auto& b) { return a->MaxParticleCount < b->MaxParticleCount; });
    for (const auto& r : _reports) LogManager::LogWarning(r->GetLog());
}

void PrefabPerformanceChecker::PrintMobileLogSortingWithLoadTime() {
    // A strict order by load time (the floor of a difference is no order for a sort).
    std::stable_sort(_reports.begin(), _reports.end(), [](const auto& a, const auto& b) { return a->LoadTime < b->LoadTime; });
    LogManager::LogWarning(PrefabPerformanceReport::GetFileHead());
    for (const auto& r : _reports) LogManager::LogWarning(r->GetFileContent());
}

std::string PrefabPerformanceChecker::CsvPath() { return engine::Application::PersistentDataPath() + "/log/EffectPerformance.csv"; }

void PrefabPerformanceChecker::PrintToCsv() {
    // Descending here, so the heaviest prefabs are the first rows under the titles.
    std::stable_sort(_reports.begin(), _reports.end(),
                     [](const auto& a, const auto& b) { return a->MaxParticleCount > b->MaxParticleCount; });
    std::string text = PrefabPerformanceReport::GetFileHead() + "\n";
    for (const auto& r : _reports) text += r->GetFileContent() + "\n";
    // Into the data folder's log folder, with the other developer reports: the app's own folder
    // is not writable once installed.
    const std::string path = CsvPath();
    // A failed write ends as a logged error; the reports stay in memory and can be printed again.
    try {
        FileUtils::WriteAllText(path, text);
    } catch (const std::exception& e) {
        LogManager::LogError("PrefabPerformanceChecker: cannot write ", path, ": ", e.what());
    }
}

void PrefabPerformanceChecker::ForeachReport(const std::function<void(const std::string&)>& refreshReportAction) {
    // Sorted before the action is checked, so even a call with an empty action leaves _reports in
    // descending order.
    std::stable_sort(_reports.begin(), _reports.end(),
                     [](const auto& a, const auto& b) { return a->MaxParticleCount > b->MaxParticleCount; });
    if (!refreshReportAction) return;
    for (const auto& r : _reports) refreshReportAction(r->GetLog());
}
