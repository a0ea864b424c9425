#pragma once
// The red-packet client: sends a message (the payload and 4 zero bytes) to the service and
// queues the whole reply body, under the type it was sent with, for the game to take. The
// address is the caller's or the setting TILEGAME_RED_PACKET_URL; only HTTPS is sent, an empty
// or other address sends nothing and says so once. Nothing in the game sends a message yet.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/services/redpacket/MainThreadDispatcher.h"
#include "game/services/redpacket/RedPacketMessage.h"

namespace RedPacket {

template <class T>
class Singleton {
public:
    static T& Instance() {
        static T instance;
        return instance;
    }
};

template <class T>
class Manager : public Singleton<T> {
public:
    virtual ~Manager() = default;
    virtual void Init() {}
};

class NetworkManager : public Manager<NetworkManager> {
public:
    static constexpr const char* AddressSetting = "TILEGAME_RED_PACKET_URL";
    static constexpr const char* CommonUtils_UDID = "__CommonUtils_UDID___";

    static inline MessageBuffer messsageBuffer;
    static inline std::function<void()> errorHandlerAction;
    static inline std::vector<int> haveOpenThread;  // nothing adds to it

    // Empties the buffer and makes the main-thread dispatcher (main thread).
    void Init() override;
    // The setting's address, empty when unset.
    static std::string ServerUrl();
    // Sends the message; false (and nothing sent) when the address is not HTTPS.
    static bool SendMessage(const std::string& serverURL, const std::string& type, const Bytes& payload, int timeout);
    static std::string GetUDID();
    static bool HasBufferedMessage() { return messsageBuffer.HasMessage(); }
    // The oldest reply; none when nothing waits.
    static std::optional<Message> GetBufferedMessage() { return messsageBuffer.Dequeue(); }
    static std::int64_t CurrentTimeMillis();
    static void StopCurThread();
    static void ErrorCallBack();

    static void ResetForTests();
};

}  // namespace RedPacket
