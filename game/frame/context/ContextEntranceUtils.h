#pragma once
// The static entrance: which entrance started the framework, the component that hosts every
// framework routine, the flag that lets the start-up shell end, and the quit flag.
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "game/core/EnumRegistry.h"

enum class Entrance { Game = 0, EditorBuilder = 1 };
GAME_ENUM(Entrance, Game, EditorBuilder)

// Scene-object tags, used by name.
enum class Tag { Untagged = 0, MainCamera = 1, UIRoot = 2, ColliderTrigger = 3 };
GAME_ENUM(Tag, Untagged, MainCamera, UIRoot, ColliderTrigger)
const std::string& TagName(Tag tag);

class ContextEntranceUtils {
public:
    static Entrance GetEntrance() { return s_Entrance; }
    static void SetEntrance(Entrance e) { s_Entrance = e; }
    static engine::Behaviour* EntranceRoot() { return s_EntranceRoot.Get(); }
    static void SetEntranceRoot(engine::Behaviour* root) { s_EntranceRoot = root; }
    static bool CanShellDestory() { return s_CanShellDestory; }
    static void SetCanShellDestory(bool v) { s_CanShellDestory = v; }
    static bool IsApplicationQuited();

    // Starts a routine on the entrance root (adopting any active behaviour when none is set);
    // its first step runs inside this call. An empty handle when nothing can host it.
    static engine::RoutineHandle StaticStartRoutine(engine::Routine routine, std::string_view name = {});
    static void StaticStopRoutine(const engine::RoutineHandle& routine);
    static void StaticStopRoutine(std::string_view methodName);
    static void StaticStopAllRoutines();

    static void ResetForTests();

private:
    static inline Entrance s_Entrance = Entrance::Game;
    static inline engine::Ref<engine::Behaviour> s_EntranceRoot;
    static inline bool s_CanShellDestory = false;
};
