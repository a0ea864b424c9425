/*
 * Takes the remote values, matches the player's token against the addressees and, on a match,
 * copies the message and its gifts into the fields, marks a new ID in the role record and
 * dispatches the signal. Without a token the values are copied aside and HaveInit is left alone,
 * so InitFromToken can run the same path later.
 */
#include "game/data/remote/RemoteMessageManager.h"

#include <string_view>

#include "game/core/StringUtils.h"
#include "game/data/save/GameRecord.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/services/report/GameReportManager.h"

namespace {

// Parts between the separators, empty parts kept.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    // The tail counts as a part too: an empty text gives one empty part, "a," gives two.
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

void RemoteMessageManager::Init(const RemoteConfigData& data) {
    GameReportManager* report = GameReportManager::Instance();
    std::string token = report ? report->usertoken : std::string();
    if (token.empty()) {
        _remoteConfigData = std::make_shared<RemoteConfigData>(data);
        return;
    }
    if (data.MsgUsers.empty()) {
        IsMine = false;
        HaveInit = true;
        return;
    }
    if (data.MsgUsers == "all") {
        IsMine = true;
    } else {
        IsMine = false;
        for (std::string_view user : SplitAt(data.MsgUsers, ','))
            if (user == token) IsMine = true;
        if (!IsMine) {
            HaveInit = true;
            return;
        }
    }

    ID = data.MsgID;
    Title = data.MsgTitle;
    Info = data.MsgInfo;
    IsNormal = data.MsgType == 0;
    if (data.MsgType != 0) {
        GiftList.clear();
        // Pairs of an item and a count; an unpaired last part has no count and is dropped.
        std::vector<std::string_view> parts = SplitAt(data.MsgGift, ',');
        // With "3,10,5" there are three parts: i = 0 takes item 3 with count 10, and i = 2 stops
        // because 3 < 3 fails.
        for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
            GiftList.push_back({static_cast<GameItem>(StringUtils::ToInt(parts[i])), StringUtils::ToInt(parts[i + 1])});
    }

    if (GameRecord* record = ManagerMediator::GameRecord()) {
        std::shared_ptr<RoleSetting> role = record->Role();
        // The status goes back to 1 only when the ID differs from the recorded one, so the same
        // message read again keeps its status.
        if (role && role->RemoteMessageId != ID) {
            role->RemoteMessageId = ID;
            role->RemoteMessageStatus = 1;
            record->SaveRole();
        }
    }

    GameSignalManager::Instance()->CommandSignalManager.ShowRemoteMessage.Dispatch();
    HaveInit = true;
}

void RemoteMessageManager::InitFromToken() {
    if (!_remoteConfigData) return;
    // Without a token Init replaces the kept pointer while its parameter still refers to the old
    // values; this second owner keeps them alive.
    std::shared_ptr<RemoteConfigData> kept = _remoteConfigData;
    Init(*kept);
}
