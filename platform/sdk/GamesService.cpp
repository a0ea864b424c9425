/*
 * Answers sign-in and score requests in two steps. A request posts a job to the worker, which
 * waits, changes the state under g_mutex and queues the completion with its answer bound in;
 * Deliver, hooked into the frame, later empties that queue. Activate has to come before
 * Authenticate, and a finished sign-in before ReportScore. A request that breaks this order skips
 * the worker but still goes through the queue, so its completion does not run inside the request
 * itself.
 */
#include "platform/sdk/GamesService.h"

#include <deque>
#include <map>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/sdk/StandInSettings.h"

namespace sdk {
namespace {

namespace fs = std::filesystem;

// A completion bound to its answer.
using Answer = std::function<void()>;

struct State {
    bool settingsRead = false;
    StandInMode mode = StandInMode::Answer;
    std::chrono::milliseconds delay{100};
    bool activated = false;
    bool authenticated = false;
    int activations = 0;
    int requests = 0;
    int shows = 0;
    std::map<std::string, long long> best;
    // Filled by worker jobs and by early refusals, emptied by Deliver, both under g_mutex.
    std::deque<Answer> ready;
    // Zero means that Deliver is not hooked into the frame yet.
    int hook = 0;
    std::string journalPath;
    // Declared last, so it is destroyed first, while the members its jobs write to still exist.
    std::unique_ptr<StandInWorker> worker;
};

std::mutex g_mutex;
State g_state;

// The caller holds g_mutex. A journal that cannot be written is no reason to fail a sign-in.
void Journal(const std::string& line) {
    if (g_state.journalPath.empty()) return;
    std::error_code ec;
    // The error_code overload reports a failed creation instead of throwing; the stream then does
    // not open and the line is dropped.
    fs::create_directories(fs::path(g_state.journalPath).parent_path(), ec);
    std::ofstream out(g_state.journalPath, std::ios::app);
    if (out) out << line << '\n';
}

void Deliver() {
    std::deque<Answer> ready;
    {
        std::lock_guard lock(g_mutex);
        // Takes the whole queue under the lock and calls the completions after releasing it. A
        // completion may well call Authenticate or ReportScore, which lock the same non-recursive
        // mutex and would hang otherwise. What such a call queues waits for the next Deliver.
        ready.swap(g_state.ready);
    }
    for (Answer& a : ready) {
        // Each completion has its own try, so one that throws does not cost the ones behind it
        // their answer.
        try {
            a();
        } catch (const std::exception& e) {
            engine::Log::Exception(std::string("GamesService completion: ") + e.what());
        } catch (...) {
            engine::Log::Exception("GamesService completion: unknown exception");
        }
    }
}

// The caller holds g_mutex.
void ReadSettings() {
    if (g_state.settingsRead) return;
    g_state.settingsRead = true;
    ReadStandInSetting("TILEGAME_GAMES", [](const std::string& key, double n) {
        if (key == "answer_ms") g_state.delay = std::chrono::milliseconds(n < 0 ? 0 : static_cast<int>(n));
        else if (key == "fail" && n != 0) g_state.mode = StandInMode::Fail;
        else if (key == "never" && n != 0) g_state.mode = StandInMode::NeverAnswer;
        else if (key != "fail" && key != "never") return false;
        return true;
    });
}

// Both Bind overloads turn a completion of their own signature into a plain call without
// arguments. That lets sign-ins and scores share one queue and keep their order. An empty
// completion is accepted and does nothing when its turn comes.
Answer Bind(GamesService::AuthenticateCompletion done, bool ok, std::string info) {
    return [done = std::move(done), ok, info = std::move(info)] {
        if (done) done(ok, info);
    };
}

Answer Bind(GamesService::ReportCompletion done, bool ok) {
    return [done = std::move(done), ok] {
        if (done) done(ok);
    };
}

// The frame hook that hands completions over, the journal's place and the service's thread;
// the caller holds g_mutex.
StandInWorker& Prepare() {
    ReadSettings();
    // Hooks Deliver in once; the stored id keeps later requests from adding it again.
    if (g_state.hook == 0) g_state.hook = engine::Runtime::Get().AddHook(engine::FramePhase::Input, Deliver);
    const std::string& folder = engine::Application::PersistentDataPath();
    // Worked out on the calling thread and stored, so a worker job can write to the journal
    // without asking the engine for the folder. With no folder the path is empty and Journal
    // writes nothing.
    g_state.journalPath = folder.empty() ? std::string() : (fs::path(folder) / "sdk" / "games-service.log").string();
    if (!g_state.worker) g_state.worker = std::make_unique<StandInWorker>();
    return *g_state.worker;
}

}  // namespace

void GamesService::Activate() {
    std::lock_guard lock(g_mutex);
    Prepare();
    g_state.activated = true;
    ++g_state.activations;
    Journal("activate");
}

bool GamesService::Activated() {
    std::lock_guard lock(g_mutex);
    return g_state.activated;
}

bool GamesService::IsAuthenticated() {
    std::lock_guard lock(g_mutex);
    return g_state.authenticated;
}

void GamesService::Authenticate(AuthenticateCompletion done) {
    std::lock_guard lock(g_mutex);
    StandInWorker& worker = Prepare();
    ++g_state.requests;
    Journal("authenticate request");
    if (!g_state.activated) {
        // The package answers a call before its activation with a failure, at once.
        g_state.ready.push_back(Bind(std::move(done), false, "the games platform is not activated"));
        Journal("authenticate failed: not activated");
        return;
    }
    // The completion is dropped here: nothing is posted or queued, so it does not run.
    if (g_state.mode == StandInMode::NeverAnswer) {
        Journal("authenticate kept without an answer");
        return;
    }
    // Mode and delay are copied at the request, so SetMode during the wait does not change this
    // answer. The lambda is mutable because the completion is moved out of it at the end.
    worker.Post([mode = g_state.mode, delay = g_state.delay, done = std::move(done)]() mutable {
        // The wait comes before the lock; holding g_mutex through it would block the main thread
        // at its next call.
        std::this_thread::sleep_for(delay);
        std::lock_guard inner(g_mutex);
        const bool ok = mode == StandInMode::Answer;
        // Set before the completion is queued, so IsAuthenticated can already be true while the
        // completion waits for its frame. A refused sign-in leaves an earlier success standing.
        if (ok) g_state.authenticated = true;
        std::string info = ok ? "signed in" : "the service refused the sign-in";
        // Written before the next line moves the text away.
        Journal("authenticate " + info);
        g_state.ready.push_back(Bind(std::move(done), ok, std::move(info)));
    });
}

void GamesService::ReportScore(const std::string& leaderboardId, long long score, ReportCompletion done) {
    std::lock_guard lock(g_mutex);
    StandInWorker& worker = Prepare();
    Journal("report score " + std::to_string(score) + " to " + leaderboardId);
    // Judged at the moment of the request. A score reported right after Authenticate, while the
    // sign-in is still waiting out its delay, is refused and not held back for later.
    if (!g_state.authenticated) {
        g_state.ready.push_back(Bind(std::move(done), false));
        Journal("report score failed: no signed-in user");
        return;
    }
    if (g_state.mode == StandInMode::NeverAnswer) {
        Journal("report score kept without an answer");
        return;
    }
    worker.Post([mode = g_state.mode, delay = g_state.delay, leaderboardId, score, done = std::move(done)]() mutable {
        std::this_thread::sleep_for(delay);
        std::lock_guard inner(g_mutex);
        const bool ok = mode == StandInMode::Answer;
        if (ok) {
            // The first score for a board goes in whatever its value; after that only a higher one
            // replaces it. Reports of 50, 30 and 80 leave 50, 50 and 80, and the 30 is still
            // answered with success.
            auto [it, fresh] = g_state.best.try_emplace(leaderboardId, score);
            if (!fresh && score > it->second) it->second = score;
        }
        Journal(ok ? "report score " + std::to_string(score) + " to " + leaderboardId + " taken"
                   : "report score failed: the service refused it");
        g_state.ready.push_back(Bind(std::move(done), ok));
    });
}

void GamesService::ShowLeaderboard(const std::string& leaderboardId) {
    std::lock_guard lock(g_mutex);
    Prepare();
    ++g_state.shows;
    // Uses find so that showing a board without scores does not create an entry for it.
    auto it = g_state.best.find(leaderboardId);
    Journal("show board " + leaderboardId + ", best score " + (it == g_state.best.end() ? std::string("none")
                                                                                        : std::to_string(it->second)));
}

void GamesService::SetMode(StandInMode mode) {
    std::lock_guard lock(g_mutex);
    // The setting has to be read first; a later first read could otherwise replace the mode chosen
    // here.
    ReadSettings();
    g_state.mode = mode;
}

void GamesService::SetAnswerDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(g_mutex);
    ReadSettings();
    g_state.delay = delay;
}

int GamesService::Activations() {
    std::lock_guard lock(g_mutex);
    return g_state.activations;
}

int GamesService::AuthenticationRequests() {
    std::lock_guard lock(g_mutex);
    return g_state.requests;
}

long long GamesService::BestScore(const std::string& leaderboardId) {
    std::lock_guard lock(g_mutex);
    auto it = g_state.best.find(leaderboardId);
    return it == g_state.best.end() ? -1 : it->second;
}

int GamesService::LeaderboardShows() {
    std::lock_guard lock(g_mutex);
    return g_state.shows;
}

void GamesService::Drain() { DrainStandIn(g_mutex, g_state); }

void GamesService::ResetForTests() { ResetStandIn(g_mutex, g_state); }

}  // namespace sdk
