/*
 * Keeps the state of each attribution client in one table under g_mutex, while the client object a
 * caller holds carries only an id into that table. GetClient makes the object and its row,
 * SetStoreType and Connect change the row, and State and Store read it. Connect hands the answer
 * to a worker, which waits and then writes the result into the row, so a caller learns of it by
 * asking State again; no callback is involved.
 */
#include "platform/sdk/Attribution.h"

#include <map>
#include <mutex>
#include <thread>

#include "platform/sdk/StandInSettings.h"
#include "platform/sdk/StandInWorker.h"

namespace sdk {
namespace {

struct ClientState {
    AttributionStore store = AttributionStore::None;
    AttributionState state = AttributionState::Created;
};

struct State {
    bool settingsRead = false;
    std::chrono::milliseconds delay{300};
    bool fail = false;
    bool never = false;
    int connects = 0;
    std::map<std::string, std::shared_ptr<AttributionClient>> byKey;
    // Keyed by client id, so a worker job can carry a plain number and needs no pointer to the
    // client.
    std::map<int, ClientState> clients;
    std::unique_ptr<StandInWorker> worker;
};

std::mutex g_mutex;
State g_state;

void Journal(const std::string& line) { AppendStandInJournal(StandInJournalPath("attribution.log"), line); }

// The caller holds g_mutex.
void ReadSettings() {
    // The setting is read once. The setters come through here too, before they store their value;
    // otherwise a first GetClient after them would put the setting's value back over it.
    if (g_state.settingsRead) return;
    g_state.settingsRead = true;
    ReadStandInSetting("TILEGAME_ATTRIBUTION", [](const std::string& key, double n) {
        // A negative delay becomes zero and a fraction is cut off: -5 gives 0 ms and 12.9 gives 12
        // ms.
        if (key == "connect_ms") g_state.delay = std::chrono::milliseconds(n < 0 ? 0 : static_cast<int>(n));
        else if (key == "fail") g_state.fail = n != 0;
        else if (key == "never") g_state.never = n != 0;
        else return false;
        return true;
    });
}

const char* StoreName(AttributionStore store) { return store == AttributionStore::GooglePlay ? "google play" : "none"; }

}  // namespace

std::shared_ptr<AttributionClient> Attribution::GetClient(const std::string& apiKey) {
    std::lock_guard lock(g_mutex);
    ReadSettings();
    // An unknown key gets an empty slot here, and the empty pointer is the sign that a client must
    // be built.
    auto& client = g_state.byKey[apiKey];
    if (!client) {
        // The constructor is private and open to Attribution only as a friend, so std::make_shared
        // could not call it.
        client.reset(new AttributionClient());
        client->_id = static_cast<int>(g_state.clients.size()) + 1;
        g_state.clients[client->_id] = {};
        Journal("client " + std::to_string(client->_id) + " for a key of " + std::to_string(apiKey.size()) +
                " characters");
    }
    return client;
}

void AttributionClient::SetStoreType(AttributionStore store) {
    std::lock_guard lock(g_mutex);
    g_state.clients[_id].store = store;
    Journal("client " + std::to_string(_id) + " store type " + StoreName(store));
}

void AttributionClient::Connect() {
    std::lock_guard lock(g_mutex);
    ClientState& c = g_state.clients[_id];
    ++g_state.connects;
    Journal("client " + std::to_string(_id) + " connect");
    // Stops only a connected client. One that failed or is still connecting goes on and posts a
    // further answer; the call is counted in each case.
    if (c.state == AttributionState::Connected) {
        Journal("client " + std::to_string(_id) + " already connected");
        return;
    }
    c.state = AttributionState::Connecting;
    // No job is posted, so the client stays in Connecting.
    if (g_state.never) {
        Journal("client " + std::to_string(_id) + " connect kept without an answer");
        return;
    }
    if (!g_state.worker) g_state.worker = std::make_unique<StandInWorker>();
    // Delay and outcome are copied now, so turning a knob during the wait affects later connects
    // only.
    g_state.worker->Post([id = _id, delay = g_state.delay, fail = g_state.fail] {
        // Sleeps before locking, so State and the other calls are not held up for the delay.
        std::this_thread::sleep_for(delay);
        std::lock_guard inner(g_mutex);
        auto it = g_state.clients.find(id);
        // A row that is gone gets no answer; operator[] would have made it again.
        if (it == g_state.clients.end()) return;
        it->second.state = fail ? AttributionState::Failed : AttributionState::Connected;
        Journal("client " + std::to_string(id) + (fail ? " connect failed: network error" : " connected, install sent"));
    });
}

AttributionState AttributionClient::State() const {
    std::lock_guard lock(g_mutex);
    auto it = g_state.clients.find(_id);
    // Looks up with find because a mere question must not add a row, which Clients would then
    // count.
    return it == g_state.clients.end() ? AttributionState::Created : it->second.state;
}

AttributionStore AttributionClient::Store() const {
    std::lock_guard lock(g_mutex);
    auto it = g_state.clients.find(_id);
    return it == g_state.clients.end() ? AttributionStore::None : it->second.store;
}

void Attribution::SetConnectDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(g_mutex);
    ReadSettings();
    g_state.delay = delay;
}

void Attribution::SetFail(bool fail) {
    std::lock_guard lock(g_mutex);
    ReadSettings();
    g_state.fail = fail;
}

void Attribution::SetNeverAnswer(bool never) {
    std::lock_guard lock(g_mutex);
    ReadSettings();
    g_state.never = never;
}

int Attribution::Clients() {
    std::lock_guard lock(g_mutex);
    return static_cast<int>(g_state.clients.size());
}

int Attribution::Connects() {
    std::lock_guard lock(g_mutex);
    return g_state.connects;
}

void Attribution::Drain() { DrainStandIn(g_mutex, g_state); }

void Attribution::ResetForTests() { ResetStandIn(g_mutex, g_state); }

}  // namespace sdk
