/*
 * Hands RemoteConfigData to the message manager and checks whom it accepts, what it saves and when
 * it raises ShowRemoteMessage. Init compares MsgUsers with the user token; a message for this
 * player is copied, marked in the save record and shown. The tests compare the role in memory with
 * StoredRole, which loads a new GameRecord from the store, to tell a change from a save.
 */
#include "game/data/remote/RemoteMessageManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/data/save/GameRecord.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/services/report/GameReportManager.h"
#include "tests/support/TestWorld.h"

namespace {

class RemoteMessageManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Token returns a reference to the report manager's own field, so this sets the token that
        // the address list is compared with.
        Token() = "tok-b";
        record = ManagerMediator::GameRecord();
        GameSignalManager::Instance()->CommandSignalManager.ShowRemoteMessage.AddListener(
            engine::Delegate<void()>::WithToken(this, [this] { ++shown; }));
    }
    static RemoteConfigData Message(std::string users, int id = 5, int type = 0, std::string gift = {}) {
        RemoteConfigData d;
        d.MsgUsers = std::move(users);
        d.MsgID = id;
        d.MsgTitle = "Hello";
        d.MsgInfo = "News";
        d.MsgType = type;
        d.MsgGift = std::move(gift);
        return d;
    }
    static RemoteMessageManager* Manager() { return RemoteMessageManager::Instance(); }

    // The player save as the store holds it.
    static std::shared_ptr<RoleSetting> StoredRole() { return GameRecord().Role(); }

    // The hub's save record and the activation tracking's user token.
    GameRecord* record = nullptr;
    static std::string& Token() { return GameReportManager::Instance()->usertoken; }
    int shown = 0;
};

TEST_F(RemoteMessageManagerTest, TheAddresseesDecideWhetherThePlayerIsMeant) {
    struct Case {
        std::string users;
        bool mine;
    };
    // Entries are split at commas and must match exactly: case counts, and in the seventh case the
    // space after tok-b belongs to the entry and prevents a match.
    const Case cases[] = {
        {"", false}, {"all", true}, {"tok-a,tok-b,tok-c", true}, {"tok-b", true},
        {"tok-a,tok-c", false}, {"TOK-B", false}, {"tok-b ,tok-a", false}, {"ALL", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("users \"" + c.users + "\"");
        ResetWorld();
        SetUp();
        // SetUp leaves this counter alone, so it would carry over from the last case.
        shown = 0;
        Manager()->Init(Message(c.users));
        EXPECT_EQ(Manager()->IsMine, c.mine);
        EXPECT_TRUE(Manager()->HaveInit);
        EXPECT_EQ(shown, c.mine ? 1 : 0);
        EXPECT_EQ(Manager()->ID, c.mine ? 5 : 0);
        EXPECT_EQ(Manager()->Title, c.mine ? "Hello" : "");
    }
}

TEST_F(RemoteMessageManagerTest, AGiftMessageReadsItsPairsInOrder) {
    Manager()->Init(Message("all", 5, 1, "1,100,9,2"));
    EXPECT_TRUE(Manager()->IsMine);
    EXPECT_FALSE(Manager()->IsNormal);
    // The text is item id and amount in turn: 1,100 gives 100 coins and 9,2 gives 2 hearts.
    EXPECT_EQ(Manager()->GiftList, (std::vector<ItemReward>{{GameItem::Coin, 100}, {GameItem::Heart, 2}}));

    // Type 0 is a normal message even when gift text comes with it.
    Manager()->Init(Message("all", 6, 0, "1,100"));
    EXPECT_TRUE(Manager()->IsNormal);
}

TEST_F(RemoteMessageManagerTest, ALaterMessageForOthersClearsTheEarlierClaim) {
    Manager()->Init(Message("all"));
    ASSERT_TRUE(Manager()->IsMine);
    Manager()->Init(Message("tok-x,tok-y", 6));
    EXPECT_FALSE(Manager()->IsMine);
    EXPECT_EQ(shown, 1);
}

TEST_F(RemoteMessageManagerTest, ANewIdMarksTheRecordAndTheSameIdOnlyShowsAgain) {
    Manager()->Init(Message("all", 5));
    EXPECT_EQ(StoredRole()->RemoteMessageId, 5);
    EXPECT_EQ(StoredRole()->RemoteMessageStatus, 1);
    record->Role()->RemoteMessageStatus = 2;  // the player has seen it, not yet saved
    Manager()->Init(Message("all", 5));
    EXPECT_EQ(record->Role()->RemoteMessageStatus, 2);
    EXPECT_EQ(StoredRole()->RemoteMessageStatus, 1) << "the same id saves nothing";
    EXPECT_EQ(shown, 2);
    // A new id puts the status back to 1 in the store, over the 2 held in memory.
    Manager()->Init(Message("all", 6));
    EXPECT_EQ(StoredRole()->RemoteMessageId, 6);
    EXPECT_EQ(StoredRole()->RemoteMessageStatus, 1);
}

TEST_F(RemoteMessageManagerTest, WithoutAUserTokenTheValuesWaitForIt) {
    Token().clear();
    // Init keeps the values but does not count as done; InitFromToken applies them once the token
    // is set.
    Manager()->Init(Message("tok-b", 8));
    EXPECT_FALSE(Manager()->HaveInit);
    EXPECT_EQ(shown, 0);
    Token() = "tok-b";
    Manager()->InitFromToken();
    EXPECT_TRUE(Manager()->HaveInit);
    EXPECT_TRUE(Manager()->IsMine);
    EXPECT_EQ(Manager()->ID, 8);
    EXPECT_EQ(shown, 1);
}

TEST_F(RemoteMessageManagerTest, InitFromTokenWithNothingKeptDoesNothing) {
    Manager()->InitFromToken();
    EXPECT_FALSE(Manager()->HaveInit);
    EXPECT_EQ(shown, 0);
}

}  // namespace
