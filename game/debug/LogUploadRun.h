#pragma once
// The developer run of tilegame --upload-logs: once the boot has brought Home up, the HTTP
// manager's upload routine runs once; the run is over when that routine has ended.
#include "engine/Routine.h"

class LogUploadRun {
public:
    // Game seconds the boot may take before the run gives up.
    static constexpr float BootSeconds = 120;

    // Starts the upload when the boot is done; false once the run is over.
    bool BeforeFrame();
    // Whether the upload ran to a usable address (it logs its own errors, a refused address too).
    bool Ran() const { return _started && _usable; }

private:
    bool _started = false;
    bool _usable = false;
    bool _over = false;
    engine::RoutineHandle _upload;
};
