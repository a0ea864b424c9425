#pragma once
// `tilegame --demo NAME`: the demos through which the running game reaches what normal play
// never calls. A demo is a component that plays after the boot and quits the application when
// it is done; the runner asks here whether it ended well.
#include <functional>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "game/data/tables/TableEnums.h"

class DemoRun {
public:
    // The names `--demo` takes, in the order `--help` lists them.
    static const std::vector<std::string>& Names();
    static bool IsKnown(const std::string& name);
    // Starts the named demo; call it once the first scene is loaded. False for an unknown name.
    static bool Start(const std::string& name);
    // The started demo reached its end and found nothing wrong.
    static bool Succeeded();

    // For the demos themselves: the boot has ended with Home over the board scene and the scene
    // pipeline idle, so a demo may change scenes.
    static bool BootReached();
    // Frames until the boot is reached (`reached` set) or the time-out has passed.
    static engine::Routine WaitForBootAsync(bool& reached, float timeoutSeconds);
    // Back to the scene a demo came from with Home, which opens what it opens over itself (a return
    // to the old scene would open its screens again over them); `done` runs once it is there.
    static void ReturnWithHome(SceneId cameFrom, std::function<void()> done);
};
