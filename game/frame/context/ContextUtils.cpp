/*
 * Keeps the list of started models and ticks them, and helps modules find and place their scene
 * objects. AddModel fills the list that TickModel walks, in the order of registration.
 */
#include "game/frame/context/ContextUtils.h"

#include <algorithm>
#include <exception>

#include "game/core/TransformHelper.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/log/LogManager.h"

void ContextUtils::TickModel(float deltaSeconds) {
    // By index: a model may start another module while it ticks.
    for (std::size_t i = 0; i < s_AllModelSingletons.size(); ++i) {
        // The try sits inside the loop, so a model that throws loses its own tick and the rest
        // still run.
        try {
            s_AllModelSingletons[i]->Tick(deltaSeconds);
        } catch (const std::exception& e) {
            LogManager::LogException(e);
        } catch (...) {
            LogManager::LogException("unknown exception in a model tick");
        }
    }
}

engine::SceneObject* ContextUtils::FindModuleObject(const std::string& name) {
    engine::Behaviour* root = ContextEntranceUtils::EntranceRoot();
    if (!root) return nullptr;
    // Looks at direct children only, and the first match wins.
    for (engine::Transform* child : root->GetTransform()->Children())
        if (child->GetSceneObject()->Name() == name) return child->GetSceneObject();
    return nullptr;
}

void ContextUtils::AlreadyStarted(const std::string& name) { LogManager::LogError(name, "模块已经启动过"); }

void ContextUtils::Place(engine::SceneObject* go, engine::Transform* parent) {
    TransformHelper::SetParentSilent(go->GetTransform(), parent);
}

void ContextUtils::AddModel(IModelSingleton* model) {
    // A model listed twice would tick twice per frame.
    if (std::find(s_AllModelSingletons.begin(), s_AllModelSingletons.end(), model) == s_AllModelSingletons.end())
        s_AllModelSingletons.push_back(model);
}
