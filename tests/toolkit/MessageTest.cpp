/*
 * Exercises the message tables, which map an enum key to an ordered list of listeners. Send calls
 * the key's listeners synchronously in the sender's thread of control, handing each the payload as
 * std::any. The fixture's Ear objects write what they hear into one shared list, so a single
 * comparison checks who was called, in which order and with what.
 */
#include "toolkit/Message.h"

#include <stdexcept>

#include "game/level/models/GameItem.h"
#include "game/services/report/OPERATION.h"
#include "tests/support/TestWorld.h"
#include "toolkit/MsgType.h"

namespace {

// A listener object: its member delegates compare equal, as a screen's would.
struct Ear {
    std::string name;
    std::vector<std::string>* heard;
    // Notes the name alone when the payload is of neither type or missing; any_cast on a pointer
    // gives null instead of throwing.
    void OnMessage(const std::any& payload) {
        std::string text = name;
        if (auto* v = std::any_cast<int>(&payload)) text += "=" + std::to_string(*v);
        if (auto* d = std::any_cast<ItemChangeData>(&payload)) text += "=" + std::to_string(d->currentValue);
        heard->push_back(text);
    }
    // Each call builds a new delegate. RemoveListener still finds the one added earlier, because
    // bound delegates compare by object and method.
    Halvex::MessageListener Listener() { return Halvex::MessageListener::Bind(this, &Ear::OnMessage); }
};

class MessageTest : public WorldTest {
protected:
    std::vector<std::string> heard;
    // The ears point to heard and to themselves through their delegates, so they have to outlive
    // the sends of a test.
    Ear a{"a", &heard}, b{"b", &heard}, c{"c", &heard};
    using Lines = std::vector<std::string>;
};

TEST_F(MessageTest, SendCallsTheKeysListenersInOrderWithThePayload) {
    Message::AddListener(MsgType::RefreshLevel, a.Listener());
    Message::AddListener(MsgType::RefreshLevel, b.Listener());
    Message::AddListener(GameItem::Coin, c.Listener());
    Message::Send(MsgType::RefreshLevel, 12);
    // The ear prints currentValue, which is 8 here, so the line reads "c=8".
    Message::Send(GameItem::Coin, ItemChangeData{GameItem::Coin, 5, 3, 8});
    Message::Send(MsgType::PlayGame);  // no listeners: nothing
    EXPECT_EQ(heard, (Lines{"a=12", "b=12", "c=8"}));
}

// The enum type is part of the key, so values of different enums stay apart even if their numbers
// are equal.
TEST_F(MessageTest, KeysOfDifferentEnumsNeverMeet) {
    Message::AddListener(MsgType::RefreshLevel, a.Listener());
    Message::AddListener(OPERATION::PERFORM_USER_SPREAD, c.Listener());
    Message::Send(GameItem::NONE);
    Message::Send(MsgType::BuyCompleted);
    Message::Send(GameItem::Coin);
    EXPECT_TRUE(heard.empty());
    // The toolkit's namesake keeps a table of its own.
    Halvex::Message::AddListener(MsgType::RefreshLevel, b.Listener());
    Message::Send(MsgType::RefreshLevel);
    Halvex::Message::Send(MsgType::RefreshLevel);
    // The listener for this key sits in the other table, so "c" stays silent; each table answers
    // RefreshLevel with its own listener only.
    Halvex::Message::Send(OPERATION::PERFORM_USER_SPREAD);
    EXPECT_EQ(heard, (Lines{"a", "b"}));
}

TEST_F(MessageTest, AddedTwiceIsCalledTwiceAndRemoveTakesTheLastOne) {
    Message::AddListener(MsgType::ChangeLanguage, a.Listener());
    Message::AddListener(MsgType::ChangeLanguage, b.Listener());
    Message::AddListener(MsgType::ChangeLanguage, a.Listener());
    Message::Send(MsgType::ChangeLanguage);
    EXPECT_EQ(heard, (Lines{"a", "b", "a"}));
    heard.clear();
    // The list is a, b, a and the last match goes, leaving a, b; taking the first match would
    // leave b, a.
    Message::RemoveListener(MsgType::ChangeLanguage, a.Listener());
    Message::RemoveListener(MsgType::ChangeLanguage, c.Listener());  // never added: no change
    Message::RemoveListener(MsgType::ShowLangADFinish, a.Listener());  // no such key
    // A null listener is accepted and changes nothing.
    Message::RemoveListener(MsgType::ChangeLanguage, nullptr);
    Message::Send(MsgType::ChangeLanguage);
    EXPECT_EQ(heard, (Lines{"a", "b"}));
}

TEST_F(MessageTest, ChangesDuringASendCountFromTheNextSend) {
    bool first = true;
    Halvex::MessageListener changer = [&](const std::any&) {
        heard.push_back("changer");
        if (!first) return;
        // Keeps the second send from adding "c" again.
        first = false;
        Message::RemoveListener(MsgType::BuyCompleted, b.Listener());
        Message::AddListener(MsgType::BuyCompleted, c.Listener());
    };
    Message::AddListener(MsgType::BuyCompleted, changer);
    Message::AddListener(MsgType::BuyCompleted, b.Listener());
    // A send goes through the list as it stood at the start: "b" is still called although already
    // removed, and "c" has to wait.
    Message::Send(MsgType::BuyCompleted);
    EXPECT_EQ(heard, (Lines{"changer", "b"}));
    heard.clear();
    Message::Send(MsgType::BuyCompleted);
    EXPECT_EQ(heard, (Lines{"changer", "c"}));
}

TEST_F(MessageTest, RemovingTheLastListenerDuringASendEndsTheKeyButNotThisSend) {
    Halvex::MessageListener self;
    // Captures self by reference, so that the listener can name itself for removal when it runs;
    // self has to live until the sends are over.
    self = [&](const std::any&) {
        heard.push_back("self");
        Message::RemoveListener(MsgType::LoadRemoteConfigFinish, self);
        Message::RemoveListener(MsgType::LoadRemoteConfigFinish, a.Listener());
    };
    Message::AddListener(MsgType::LoadRemoteConfigFinish, self);
    Message::AddListener(MsgType::LoadRemoteConfigFinish, a.Listener());
    // Both listeners are removed during this send, yet "a" is still heard. The next send finds no
    // listeners and adds no line.
    Message::Send(MsgType::LoadRemoteConfigFinish);
    EXPECT_EQ(heard, (Lines{"self", "a"}));
    Message::Send(MsgType::LoadRemoteConfigFinish);
    EXPECT_EQ(heard, (Lines{"self", "a"}));
    // A new chain starts from scratch.
    Message::AddListener(MsgType::LoadRemoteConfigFinish, b.Listener());
    Message::Send(MsgType::LoadRemoteConfigFinish);
    EXPECT_EQ(heard, (Lines{"self", "a", "b"}));
}

TEST_F(MessageTest, AThrowingListenerEndsTheSendInTheSendersCall) {
    Message::AddListener(MsgType::PlayGame, Halvex::MessageListener([](const std::any&) {
        throw std::runtime_error("listener failed");
    }));
    Message::AddListener(MsgType::PlayGame, a.Listener());
    // The exception passes through Send to its caller, so "a", which comes after the throwing
    // listener, is not reached.
    EXPECT_THROW(Message::Send(MsgType::PlayGame), std::runtime_error);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
