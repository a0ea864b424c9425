#pragma once
// `tilegame --demo NAME`: the demos through which the running game reaches what normal play
// never calls. A demo is a component that plays after the boot and quits the application when
// it is done; the runner asks here whether it ended well.
#include <string>
#include <vector>

class DemoRun {
public:
    // The names `--demo` takes, in the order `--help` lists them.
    static const std::vector<std::string>& Names();
    static bool IsKnown(const std::string& name);
    // Starts the named demo; call it once the first scene is loaded. False for an unknown name.
    static bool Start(const std::string& name);
    // The started demo reached its end and found nothing wrong.
    static bool Succeeded();
};
