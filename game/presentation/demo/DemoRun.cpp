/*
 * Maps each demo name to a starter that creates the demo component and gives back a check of its
 * outcome. Starting a demo stores that check in one process-wide slot, and asking for success runs
 * it, so the answer is read live from the component. The demos in turn use the boot wait and the
 * way back to Home from here.
 */
#include "game/presentation/demo/DemoRun.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/Find.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "game/assets/scenes/SceneModel.h"
#include "game/assets/scenes/SceneSignalManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/level/board/Game3DControl.h"
#include "game/presentation/demo/LoginDemo.h"
#include "game/presentation/demo/PresentationDemo.h"
#include "game/presentation/demo/StartupDemo.h"
#include "game/ui/screens/UIModel.h"

namespace {

// Start has two levels: calling it creates the demo, and calling what it returns asks that same
// demo for its result.
struct Demo {
    std::string Name;
    // Starts the demo and gives back how to ask whether it ended well.
    std::function<std::function<bool()>()> Start;
};

const std::vector<Demo>& Demos() {
    static const std::vector<Demo> demos = {
        {"presentation",
         [] {
             // The check captures the reference and tests it first, so a demo that no longer
             // exists counts as not succeeded.
             engine::Ref<PresentationDemo> demo(PresentationDemo::Begin(true));
             return std::function<bool()>([demo] { return demo && demo->Finished() && demo->Succeeded(); });
         }},
        {"login",
         [] {
             engine::Ref<LoginDemo> demo(LoginDemo::Begin(true));
             return std::function<bool()>([demo] { return demo && demo->Finished() && demo->Succeeded(); });
         }},
        {"startup",
         [] {
             engine::Ref<StartupDemo> demo(StartupDemo::Begin(true));
             return std::function<bool()>([demo] { return demo && demo->Finished() && demo->Succeeded(); });
         }},
    };
    return demos;
}

// Empty until a known demo is started; a later start replaces the check, so only the last demo is
// asked.
std::function<bool()>& Started() {
    static std::function<bool()> succeeded;
    return succeeded;
}

}  // namespace

const std::vector<std::string>& DemoRun::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Demo& demo : Demos()) out.push_back(demo.Name);
        return out;
    }();
    return names;
}

bool DemoRun::IsKnown(const std::string& name) {
    return std::any_of(Demos().begin(), Demos().end(), [&](const Demo& d) { return d.Name == name; });
}

// An unknown name leaves the slot as it was.
bool DemoRun::Start(const std::string& name) {
    for (const Demo& demo : Demos()) {
        if (demo.Name != name) continue;
        Started() = demo.Start();
        return true;
    }
    return false;
}

// The slot is tested before the call because calling an empty std::function throws; with no demo
// started the answer is false.
bool DemoRun::Succeeded() { return Started() && Started()(); }

bool DemoRun::BootReached() {
    SceneModel* scene = SceneModel::Instance();
    return ManagerMediator::ActorObjectManager() && ManagerMediator::EffectSegmentManager() && scene && !scene->IsChangeScene &&
           UIModel::Instance()->IsUIActive(UIDefine::Name::Home) && engine::FindObjectOfType<Game3DControl>();
}

// `reached` is only ever set to true, so the caller must start it at false and keep it alive until
// the routine ends. The test comes before the first wait, so a boot that is already over costs no
// frame.
engine::Routine DemoRun::WaitForBootAsync(bool& reached, float timeoutSeconds) {
    // The boot ends with Home over the board scene; the scene pipeline is idle by then.
    const float until = engine::Time::Seconds() + timeoutSeconds;
    while (engine::Time::Seconds() < until) {
        if (BootReached()) {
            reached = true;
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void DemoRun::ReturnWithHome(SceneId cameFrom, std::function<void()> done) {
    ChangeSceneCommandParam back;
    back.SceneId = cameFrom;
    back.UIName = UIDefine::Name::Home;
    back.EndAction = std::move(done);
    SceneSignalManager::Instance()->CommandSignalManager.ChangeSceneSignal.Dispatch(back);
}
