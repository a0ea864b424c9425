#pragma once
// The only code that talks to the analytics SDK: it starts it with the app's settings, gives it
// the player's identity, keeps the super properties, normalises property values, adds the
// user token to every event and sets the user properties a few events carry. Events sent
// before the start are lost.
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/Singleton.h"

class ThinkSDK : public ComponentSingleton<ThinkSDK> {
public:
    using Table = nlohmann::ordered_json;

    static inline std::string ThinkAppID;
    static inline std::string ThinkURL;
    static inline std::string ThinkAccountID;
    static Table& SuperProperties();

    void Init();
    bool IsInited() const { return isInited; }
    void SendAnalyticsEvent(const std::string& eventName, const Table& properties);
    void SendFirstEvent(const std::string& eventName, const std::string& firstCheckId, const Table& properties);
    void SetLevelProperty(int level);
    void SetDynamicProperty();
    const Table& GetDynamicSuperProperties() const { return DynamicSuperProperties; }

    // Values the SDK takes as they are (texts, numbers, booleans, lists); anything else becomes
    // its text form, an absent value the empty text.
    static Table Normalised(const Table& properties);

    static void ResetForTests();

private:
    bool isInited = false;
    Table DynamicSuperProperties = Table::object();
};
