#pragma once
// Desktop stand-in of the games-service sign-in package: the platform is activated, then the
// local user is authenticated on the service's own thread after a real delay. On the desktop the
// local user signs in unless the stand-in is told to fail or never answer. Every completion runs
// on the main thread, in the input phase of a later frame. What the game asks and what the
// service answers is appended to "sdk/games-service.log" in the persistent data folder.
#include <chrono>
#include <functional>
#include <string>

#include "platform/sdk/StandInWorker.h"

namespace sdk {

class GamesService {
public:
    using AuthenticateCompletion = std::function<void(bool success, const std::string& info)>;

    // The package's calls. Call them on the main thread.
    static void Activate();
    static bool Activated();
    static bool IsAuthenticated();
    static void Authenticate(AuthenticateCompletion done);

    // Desktop knobs and records.
    static void SetMode(StandInMode mode);
    static void SetAnswerDelay(std::chrono::milliseconds delay);
    static int Activations();
    static int AuthenticationRequests();
    // Blocks until every answer sent so far waits for the main thread.
    static void Drain();
    static void ResetForTests();
};

}  // namespace sdk
