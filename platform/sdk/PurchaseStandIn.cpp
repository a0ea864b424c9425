/*
 * Answers purchase requests in place of a store. Purchase settles the result at once from the
 * settings and the catalogue, then gives it to a worker that waits out the delay, journals the
 * answer and queues it for Deliver, which runs the completions in a frame's input phase.
 * SetCatalogue has to come first, since a product that is not listed is refused. Settings and
 * random generator are set up together, so the same seed and the same run of purchases give the
 * same transaction ids.
 */
#include "platform/sdk/PurchaseStandIn.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <utility>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/sdk/StandInWorker.h"

namespace sdk {
namespace {

namespace fs = std::filesystem;

// Holds a completion and its result together between the worker that queues them and the frame
// that delivers them.
struct Ready {
    PurchaseStandIn::Completion done;
    PurchaseResult result;
};

struct State {
    std::optional<PurchaseSettings> settings;  // read from the environment at first use
    std::map<std::string, StoreProduct> catalogue;
    std::mt19937_64 random;
    std::uint64_t nextRequest = 0;
    int requests = 0;
    int unanswered = 0;
    std::deque<Ready> ready;
    int hook = 0;
    std::string journalPath;
    // The last member is destroyed first, so the queue and the journal path outlast the worker
    // that uses them.
    std::unique_ptr<StandInWorker> worker;
};

std::mutex g_mutex;
State g_state;

bool ParseInt(const std::string& text, long long& out) {
    // std::from_chars stops at the first character that does not fit, so the end check is what
    // refuses "12ms" after reading 12. A number too large for long long fails through the error
    // code.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The caller holds g_mutex.
PurchaseSettings& CurrentSettings() {
    if (!g_state.settings) {
        g_state.settings = PurchaseSettings::FromEnvironment();
        // Seeded in the same step that reads the settings, so no transaction id can be drawn
        // before the seed applies.
        g_state.random.seed(g_state.settings->seed);
    }
    return *g_state.settings;
}

// The caller holds g_mutex. A journal that cannot be written is no reason to fail a purchase.
void Journal(const std::string& line) {
    if (g_state.journalPath.empty()) return;
    std::error_code ec;
    fs::create_directories(fs::path(g_state.journalPath).parent_path(), ec);
    std::ofstream out(g_state.journalPath, std::ios::app);
    if (out) out << line << '\n';
}

const char* OutcomeText(PurchaseOutcome outcome) {
    switch (outcome) {
        case PurchaseOutcome::Purchased: return "purchased";
        case PurchaseOutcome::Cancelled: return "cancelled";
        default: return "failed";
    }
}

void Deliver() {
    std::deque<Ready> ready;
    {
        std::lock_guard lock(g_mutex);
        // Swapped out under the lock and run without it, because a completion may start another
        // purchase, which locks g_mutex again. The answer to that one waits for a later frame.
        ready.swap(g_state.ready);
    }
    for (Ready& r : ready) {
        // Calling an empty std::function throws, which would be logged as an error, so a purchase
        // made without a completion is skipped.
        if (!r.done) continue;
        try {
            r.done(r.result);
        } catch (const std::exception& e) {
            engine::Log::Exception(std::string("purchase completion: ") + e.what());
        } catch (...) {
            engine::Log::Exception("purchase completion: unknown exception");
        }
    }
}

// The frame hook that hands answers over, the journal's place and the store's thread; the
// caller holds g_mutex.
StandInWorker& Prepare() {
    // The stored id makes sure that Deliver is hooked in once, however many calls come through
    // here.
    if (g_state.hook == 0) g_state.hook = engine::Runtime::Get().AddHook(engine::FramePhase::Input, Deliver);
    const std::string& folder = engine::Application::PersistentDataPath();
    g_state.journalPath = folder.empty() ? std::string() : (fs::path(folder) / "sdk" / "purchases.log").string();
    if (!g_state.worker) g_state.worker = std::make_unique<StandInWorker>();
    return *g_state.worker;
}

std::string NewTransactionId() {
    // Room enough for "T", 16 hex digits and the closing zero, 18 bytes in all. A draw of 255
    // gives T00000000000000ff. Each draw moves the generator on, so the caller holds g_mutex.
    char text[24];
    std::snprintf(text, sizeof text, "T%016llx", static_cast<unsigned long long>(g_state.random()));
    return text;
}

}  // namespace

PurchaseSettings PurchaseSettings::Parse(const std::string& text) {
    PurchaseSettings s;
    std::size_t start = 0;
    // Cuts the text at commas. For "fail,delay_ms=50", 16 characters long, the first word ends at
    // the comma at 4 and start becomes 5; the second finds no comma, so start becomes 17, past the
    // size, and the loop ends.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string word = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? text.size() + 1 : comma + 1;
        // Doubled or trailing commas give empty words, which are passed over without a complaint.
        if (word.empty()) continue;
        // A later answer word replaces an earlier one, so "ok,fail" ends as Fail.
        if (word == "ok") s.answer = PurchaseAnswer::Ok;
        else if (word == "fail") s.answer = PurchaseAnswer::Fail;
        else if (word == "cancel") s.answer = PurchaseAnswer::Cancel;
        else if (word == "never") s.answer = PurchaseAnswer::Never;
        else {
            std::size_t eq = word.find('=');
            // Without an equals sign the whole word is the key and the value is empty, so a bare
            // "seed" is reported as a bad value, not as an unknown word.
            std::string key = word.substr(0, eq);
            std::string value = eq == std::string::npos ? std::string() : word.substr(eq + 1);
            long long n = 0;
            if (key != "delay_ms" && key != "seed") {
                engine::Log::Error("TILEGAME_PURCHASES: unknown word " + word);
            } else if (!ParseInt(value, n) || n < 0) {
                engine::Log::Error("TILEGAME_PURCHASES: bad value for " + key + ": \"" + value + "\"");
            } else if (key == "delay_ms") {
                // Capped at ten minutes, which also keeps the number within an int: 900000 becomes
                // 600000.
                s.delayMs = static_cast<int>(std::min<long long>(n, 600000));
            } else {
                // Keeps the low 32 bits, so 4294967297 gives seed 1.
                s.seed = static_cast<std::uint32_t>(n);
            }
        }
    }
    return s;
}

PurchaseSettings PurchaseSettings::FromEnvironment() {
    const char* text = std::getenv("TILEGAME_PURCHASES");
    return text ? Parse(text) : PurchaseSettings{};
}

std::vector<StoreProduct> PurchaseStandIn::SetCatalogue(const std::vector<std::pair<std::string, std::string>>& products) {
    std::lock_guard lock(g_mutex);
    Prepare();
    // A new catalogue replaces the old one as a whole; products are not merged.
    g_state.catalogue.clear();
    std::vector<StoreProduct> listed;
    for (const auto& [id, price] : products) {
        // The first entry for an id wins. Given "gems" at 0.99 and again at 1.99, the catalogue
        // holds it once, at 0.99, and the returned list leaves out the second.
        if (id.empty() || g_state.catalogue.contains(id)) continue;
        StoreProduct p{id, price, "$" + price, "USD"};
        g_state.catalogue.emplace(id, p);
        listed.push_back(std::move(p));
    }
    Journal("catalogue of " + std::to_string(listed.size()) + " products");
    return listed;
}

std::optional<StoreProduct> PurchaseStandIn::Product(const std::string& productId) {
    std::lock_guard lock(g_mutex);
    auto it = g_state.catalogue.find(productId);
    if (it == g_state.catalogue.end()) return std::nullopt;
    // Hands out a copy, since a reference into the map could dangle after the next SetCatalogue.
    return it->second;
}

std::uint64_t PurchaseStandIn::Purchase(const std::string& productId, Completion done) {
    std::lock_guard lock(g_mutex);
    StandInWorker& worker = Prepare();
    const PurchaseSettings settings = CurrentSettings();
    // Counts up before use, so the first request of a fresh state is number 1.
    const std::uint64_t id = ++g_state.nextRequest;
    ++g_state.requests;
    auto product = g_state.catalogue.find(productId);
    const bool known = product != g_state.catalogue.end();
    Journal("purchase #" + std::to_string(id) + " " + productId +
            (known ? " " + product->second.priceText : std::string(" (not in the catalogue)")));
    // The caller still gets an id, but the completion is dropped and only the Unanswered count
    // shows the request.
    if (settings.answer == PurchaseAnswer::Never) {
        ++g_state.unanswered;
        Journal("purchase #" + std::to_string(id) + " kept without an answer");
        return id;
    }
    PurchaseResult result;
    result.requestId = id;
    result.productId = productId;
    // Tested before the configured answer, so even with "ok" an unlisted product gets an error and
    // no transaction id.
    if (!known) {
        result.error = "unknown product";
    } else if (settings.answer == PurchaseAnswer::Ok) {
        result.outcome = PurchaseOutcome::Purchased;
        // Only a successful purchase draws from the generator, so cancelled or refused ones in
        // between do not shift the ids that follow.
        result.transactionId = NewTransactionId();
    } else if (settings.answer == PurchaseAnswer::Cancel) {
        result.outcome = PurchaseOutcome::Cancelled;
        result.error = "the player cancelled";
    } else {
        result.error = "the store refused the payment";
    }
    // The job carries the finished result and the delay, so new settings or a new catalogue during
    // the wait do not alter this answer.
    worker.Post([delay = settings.delayMs, done = std::move(done), result = std::move(result)]() mutable {
        // Sleeps without the lock, leaving the main thread free to make further calls.
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        std::lock_guard inner(g_mutex);
        std::string line = "answer #" + std::to_string(result.requestId) + " " + OutcomeText(result.outcome);
        if (!result.transactionId.empty()) line += " " + result.transactionId;
        if (!result.error.empty()) line += ": " + result.error;
        Journal(line);
        // Comes after the journal line, which still reads the result that is moved away here.
        g_state.ready.push_back({std::move(done), std::move(result)});
    });
    return id;
}

void PurchaseStandIn::SetSettings(PurchaseSettings settings) {
    std::lock_guard lock(g_mutex);
    // Filling the optional also keeps the environment from being read later and replacing these
    // settings.
    g_state.settings = settings;
    // Starts the id sequence over, even when the seed is the same as before.
    g_state.random.seed(settings.seed);
}

PurchaseSettings PurchaseStandIn::Settings() {
    std::lock_guard lock(g_mutex);
    return CurrentSettings();
}

int PurchaseStandIn::Requests() {
    std::lock_guard lock(g_mutex);
    return g_state.requests;
}

int PurchaseStandIn::Unanswered() {
    std::lock_guard lock(g_mutex);
    return g_state.unanswered;
}

void PurchaseStandIn::Drain() { DrainStandIn(g_mutex, g_state); }

void PurchaseStandIn::ResetForTests() { ResetStandIn(g_mutex, g_state); }

}  // namespace sdk
