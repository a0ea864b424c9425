#pragma once
// Desktop stand-in of the games-service sign-in package: the platform is activated, then the
// local user is authenticated on the service's own thread after a real delay. On the desktop the
// local user signs in unless the stand-in is told to fail or never answer. A signed-in user's
// scores are kept, the best per leaderboard; showing a leaderboard opens no window on the
// desktop, it is journalled with the board's best score. Every completion runs on the main
// thread, in the input phase of a later frame. What the game asks and what the service answers
// is appended to "sdk/games-service.log" in the persistent data folder.
//
// Its behaviour comes from the TILEGAME_GAMES setting ("answer_ms=100,fail=0,never=0"), read at
// the first call, or from a test.
#include <chrono>
#include <functional>
#include <string>

#include "platform/sdk/StandInWorker.h"

namespace sdk {

class GamesService {
public:
    using AuthenticateCompletion = std::function<void(bool success, const std::string& info)>;
    using ReportCompletion = std::function<void(bool success)>;

    // The package's calls. Call them on the main thread.
    static void Activate();
    static bool Activated();
    static bool IsAuthenticated();
    static void Authenticate(AuthenticateCompletion done);
    // A score for a leaderboard; only a signed-in user's score is taken.
    static void ReportScore(const std::string& leaderboardId, long long score, ReportCompletion done);
    static void ShowLeaderboard(const std::string& leaderboardId);

    // Desktop knobs and records.
    static void SetMode(StandInMode mode);
    static void SetAnswerDelay(std::chrono::milliseconds delay);
    static int Activations();
    static int AuthenticationRequests();
    // The best score taken for the board, or -1.
    static long long BestScore(const std::string& leaderboardId);
    static int LeaderboardShows();
    // Blocks until every answer sent so far waits for the main thread.
    static void Drain();
    static void ResetForTests();
};

}  // namespace sdk
