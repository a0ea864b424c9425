/*
 * Runs framework routines on one shared behaviour, the entrance root, so that code without a
 * component of its own can start and stop them. Starting may adopt a root; stopping uses the
 * stored one and does nothing without it.
 */
#include "game/frame/context/ContextEntranceUtils.h"

#include "engine/Application.h"
#include "engine/Find.h"
#include "game/frame/context/GameRoot.h"
#include "game/frame/log/LogManager.h"

const std::string& TagName(Tag tag) {
    const std::string* name = EnumTableOf<Tag>().NameOf(tag);
    // A value outside the enum gets the first name in the table.
    return name ? *name : EnumTableOf<Tag>().Names().front();
}

bool ContextEntranceUtils::IsApplicationQuited() { return GameRoot::IsApplicationQuited(); }

engine::RoutineHandle ContextEntranceUtils::StaticStartRoutine(engine::Routine routine, std::string_view name) {
    if (!engine::Application::IsPlaying()) {
        LogManager::LogError("还没运行");
        return {};
    }
    // The adopted behaviour is stored, so later starts and stops go to the same host.
    if (!s_EntranceRoot) s_EntranceRoot = engine::FindObjectOfType<engine::Behaviour>();
    engine::Behaviour* root = s_EntranceRoot.Get();
    if (!root) {
        LogManager::LogError("EntranceRoot == null");
        return {};
    }
    return root->StartRoutine(std::move(routine), name);
}

void ContextEntranceUtils::StaticStopRoutine(const engine::RoutineHandle& routine) {
    if (auto* root = s_EntranceRoot.Get()) root->StopRoutine(routine);
}

void ContextEntranceUtils::StaticStopRoutine(std::string_view methodName) {
    if (auto* root = s_EntranceRoot.Get()) root->StopRoutine(methodName);
}

void ContextEntranceUtils::StaticStopAllRoutines() {
    // This also ends routines that the root started for itself.
    if (auto* root = s_EntranceRoot.Get()) root->StopAllRoutines();
}

void ContextEntranceUtils::ResetForTests() {
    s_Entrance = Entrance::Game;
    s_EntranceRoot = nullptr;
    s_CanShellDestory = false;
}
