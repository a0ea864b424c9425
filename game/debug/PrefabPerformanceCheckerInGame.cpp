/*
 * Counts the particles of running effects and groups them by object name. A sample walks the
 * active objects under two roots, picks those whose name starts with an effect prefix, and adds
 * their particle systems to one report per name and to a running total. The reports are then
 * sorted by particle count, and both outputs rely on that order. Sums stay in the object between
 * calls, so a fresh sample needs a fresh object, while the start time is static and shared by all
 * of them.
 */
#include "game/debug/PrefabPerformanceCheckerInGame.h"

#include <algorithm>
#include <string_view>

#include "engine/ParticleSystem.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/core/MathUtils.h"
#include "game/core/StringUtils.h"
#include "game/debug/WFPS.h"
#include "game/frame/ClientSDKManager.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/log/LogManager.h"

namespace {

bool StartsWithAny(std::string_view name, std::initializer_list<std::string_view> prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(), [&](std::string_view p) { return name.starts_with(p); });
}

bool IsEffectName(std::string_view name) { return StartsWithAny(name, {"BFX_", "UIFX_", "SceneFX_", "ScenesFX_"}); }

// The root and its active descendants, depth first.
void Collect(engine::SceneObject* go, std::vector<engine::SceneObject*>& out) {
    // An inactive object ends its whole branch, so nothing below it is visited.
    if (!go || !go->ActiveInHierarchy()) return;
    if (IsEffectName(go->Name())) out.push_back(go);
    engine::Transform* t = go->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) Collect(t->GetChild(i)->GetSceneObject(), out);
}

}  // namespace

int EffectPerformanceReport::ParticleCountAverage() const {
    // The fraction is cut off: 7 particles over 2 objects give 3. With no objects the result is 0,
    // which avoids the division.
    return PrefabCount <= 0 ? 0 : static_cast<int>(static_cast<float>(TotalParticleCount) / static_cast<float>(PrefabCount));
}

std::string EffectPerformanceReport::GetLog() const {
    return StringUtils::LinkText("整体粒子数[ ", TotalParticleCount, " ]，名字[ ", Name, " ]，平均粒子数[ ", ParticleCountAverage(),
                                 " ]，预设个数[ ", PrefabCount, " ]");
}

std::string EffectPerformanceReport::GetFileContent() const {
    return StringUtils::LinkText(Name, "\t", TotalParticleCount, "\t", ParticleCountAverage(), "\t", PrefabCount);
}

std::string EffectPerformanceReport::GetFileHead() { return "名字\t整体粒子数\t平均粒子数\t预设个数"; }

void PrefabPerformanceCheckerInGame::AnalyzeAllEffectsInGame() {
    engine::Time::SetTimeScale(0);
    if (engine::Behaviour* root = ContextEntranceUtils::EntranceRoot()) Analyze(root->GetSceneObject());
    if (ClientSDKManager* hub = ClientSDKManager::Instance()) Analyze(hub->GetSceneObject());
    // Ascending order puts the heaviest effect last, next to the sum in the log; the file row
    // walks backwards and so starts with it. Effects with equal counts keep the order in which
    // they were found.
    std::stable_sort(_reports.begin(), _reports.end(), [](const EffectPerformanceReport& a, const EffectPerformanceReport& b) {
        return a.TotalParticleCount < b.TotalParticleCount;
    });
}

void PrefabPerformanceCheckerInGame::Analyze(engine::SceneObject* root) {
    std::vector<engine::SceneObject*> found;
    Collect(root, found);
    for (engine::SceneObject* go : found) {
        engine::Transform* parent = go->GetTransform()->Parent();
        // The systems of an effect directly under a scene effect are already counted through that
        // parent, so counting them here would add them twice. The check looks at the direct parent
        // alone.
        if (parent && StartsWithAny(parent->GetSceneObject()->Name(), {"SceneFX_", "ScenesFX_"})) continue;
        auto it = std::find_if(_reports.begin(), _reports.end(), [&](const EffectPerformanceReport& r) { return r.Name == go->Name(); });
        if (it == _reports.end()) {
            // Adding a report may move the vector's storage, so the iterator is taken again from
            // the new end.
            _reports.push_back({go->Name(), 0, 0});
            it = _reports.end() - 1;
        }
        ++it->PrefabCount;
        for (engine::ParticleSystem* ps : go->GetComponentsInChildren<engine::ParticleSystem>()) {
            if (!ps->IsActiveAndEnabled()) continue;
            it->TotalParticleCount += ps->ParticleCount();
            _totalParticleCount += ps->ParticleCount();
        }
    }
}

void PrefabPerformanceCheckerInGame::PrintToLog() const {
    int total = 0;
    for (const EffectPerformanceReport& r : _reports) {
        LogManager::LogWarning(r.GetLog());
        total += r.TotalParticleCount;
    }
    LogManager::LogWarning("当前帧粒子数：", total);
}

void PrefabPerformanceCheckerInGame::Restart() {
    _oldTime = engine::Time::Seconds();
    LogManager::Instance()->RestartFpsTime();
}

void PrefabPerformanceCheckerInGame::AppendCsvContent(std::string& builder) const {
    // Without a started overlay there is no frame rate to read: the column reads 0.
    const float fps = WFPS::instance ? WFPS::instance->FPS() : 0.0f;
    // The newline comes first, so the row can be appended to a header or an earlier row that has
    // no line end. The start time is static, so rows from different objects measure from the same
    // restart; before any restart it is 0 and the column shows the game time.
    builder += StringUtils::LinkText("\n", fps, "\t", MathUtils::HoldPrecision(engine::Time::Seconds() - _oldTime, 3), "\t",
                                     _totalParticleCount);
    // Each report adds four fields, so the row's length depends on how many effect names were
    // found.
    for (auto it = _reports.rbegin(); it != _reports.rend(); ++it) builder += "\t" + it->GetFileContent();
}
