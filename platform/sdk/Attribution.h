#pragma once
// Desktop stand-in of the install-attribution SDK: a client for an api key, the app store it
// reports for, and a connection that answers after a delay on the SDK's own thread. Nothing
// leaves the machine; every call and answer is appended to "sdk/attribution.log" in the
// persistent data folder (the key itself never: it is a secret).
//
// Its behaviour comes from the TILEGAME_ATTRIBUTION setting ("connect_ms=300,fail=0,never=0"),
// read when the first client is made, or from a test.
#include <chrono>
#include <memory>
#include <string>

namespace sdk {

enum class AttributionStore { None, GooglePlay };
enum class AttributionState { Created, Connecting, Connected, Failed };

class AttributionClient {
public:
    void SetStoreType(AttributionStore store);
    void Connect();
    AttributionState State() const;
    AttributionStore Store() const;

private:
    friend class Attribution;
    AttributionClient() = default;
    int _id = 0;
};

class Attribution {
public:
    // One client per key for the run, as the SDK keeps them.
    static std::shared_ptr<AttributionClient> GetClient(const std::string& apiKey);

    // Desktop knobs and records.
    static void SetConnectDelay(std::chrono::milliseconds delay);
    static void SetFail(bool fail);
    static void SetNeverAnswer(bool never);
    static int Clients();
    static int Connects();
    static void Drain();
    static void ResetForTests();
};

}  // namespace sdk
