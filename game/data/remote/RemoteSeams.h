#pragma once
// SEAM: the services the remote configuration and the localisation call that have not landed
// yet (analytics, activation tracking, text resources, the player model's record, the boot
// command's end). Each call goes to its owner once that
// code is merged; until then whoever owns the service (the boot, a test) fills these in.
// An unset hook does nothing and reads as empty.
#include <functional>
#include <string>

class GameRecord;

class RemoteSeams {
public:
    // SpriteManager::SendRemoteConfigFailedEvent(source).
    static inline std::function<void(const std::string&)> SendRemoteConfigFailedEvent;
    // The activation tracking's user token.
    static inline std::function<std::string()> UserToken;
    // The text of a text resource by path; empty when there is none.
    static inline std::function<std::string(const std::string&)> LoadText;

    // The local save that PlayerModel holds; its player save carries the remote message
    // (RemoteMessageId, RemoteMessageStatus) and the language choice.
    static inline GameRecord* Record = nullptr;

    // GameStartCommand::GotoMain: the end of the remote configuration at start.
    static void GotoMain();

    static void ResetForTests();
};
