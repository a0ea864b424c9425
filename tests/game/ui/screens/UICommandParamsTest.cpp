// A message box's record built from its "message_box" row: the row fills the empty texts, the
// buttons close the box as the row and the caller say.
#include "game/ui/screens/UICommandParams.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/ui/screens/UISignalManager.h"
#include "tests/game/data/TableTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

// Builds message box records straight from the constructor and presses their buttons by calling
// the stored actions, with no screen open. The fixture loads two rows and listens on the close
// signal, so each close request lands in a list instead of being checked on a real view. The tests
// then compare the record's fields and that list for given texts, for the mix of row and caller
// flags, and for a row that does not exist.
class UICommandParamsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Apart from their id, name and screen, the two rows differ only in the last cell, true
        // against false.
        LoadTables(HubData(), {{"message_box",
                                {{"3", "SeverClose", "MessageBox", "t", "10005", "c", "10006", "", "", "-1", "w", "12", "ok",
                                  "10026", "no", "10027", "true"},
                                 {"4", "SeverClosing", "MessageBox1", "t", "10005", "c", "10006", "", "", "-1", "w", "12",
                                  "ok", "10026", "no", "10027", "false"}}}});
        UISignalManager::Instance()->CloseUISignal.AddListener(context::Signal<UIDefine::Name>::Listener::WithToken(
            this, [this](UIDefine::Name n) { closed.push_back(n); }));
    }
    // Names in the order they were dispatched, repeats kept, so its size is the number of close
    // requests.
    std::vector<UIDefine::Name> closed;
};

TEST_F(UICommandParamsTest, GivenTextsWinAndTheContentFillsBothLines) {
    OpenMessageBoxCommandParam box(MessageBoxDictType::SeverClose, {}, {}, "Title", "Hello", "", "", "", 7);
    EXPECT_EQ(box.TitleString, "Title");
    EXPECT_EQ(box.ContentString1, "Hello");
    EXPECT_EQ(box.ContentString2, "Hello");
    EXPECT_EQ(box.CurrencyTypeCount, 7);
    EXPECT_EQ(box.MessageBoxUIName, UIDefine::Name::MessageBox);
    // Without actions both buttons only close the box.
    box.ConfirmAction();
    box.CancelAction();
    EXPECT_EQ(closed, (std::vector<UIDefine::Name>{UIDefine::Name::MessageBox, UIDefine::Name::MessageBox}));
}

TEST_F(UICommandParamsTest, ConfirmClosesAfterItsActionOnlyWhenTheRowAndTheCallerAgree) {
    struct Case {
        MessageBoxDictType row;
        bool isClose;
        std::size_t closes;
    };
    // A close needs both flags: true with true gives 1, and either one false gives 0.
    for (const Case& c : {Case{MessageBoxDictType::SeverClose, true, 1}, Case{MessageBoxDictType::SeverClose, false, 0},
                          Case{MessageBoxDictType::SeverClosing, true, 0}}) {
        // The list belongs to the fixture and outlives a pass of the loop, so a close from the
        // previous case would be counted again.
        closed.clear();
        int confirmed = 0, cancelled = 0;
        OpenMessageBoxCommandParam box(c.row, [&] { ++confirmed; }, [&] { ++cancelled; }, "", "", "", "", "", 0, c.isClose);
        box.ConfirmAction();
        EXPECT_EQ(confirmed, 1);
        // Checked before the cancel button runs, so a close counted here can only come from
        // confirming.
        EXPECT_EQ(closed.size(), c.closes) << static_cast<int>(c.row) << " " << c.isClose;
        box.CancelAction();
        EXPECT_EQ(cancelled, 1);
        EXPECT_EQ(closed.size(), c.closes);  // a given cancel action does not close
    }
}

TEST_F(UICommandParamsTest, AnUnknownRowIsLoggedAndLeavesTheRecordEmpty) {
    // No loaded row has the id 99. The title and the confirm action are passed in all the same, to
    // show that neither reaches the record when the row is not found.
    OpenMessageBoxCommandParam box(static_cast<MessageBoxDictType>(99), [] {}, {}, "Title");
    EXPECT_TRUE(log.Contains("无效的MessageBoxDictType:99"));
    EXPECT_TRUE(box.TitleString.empty());
    EXPECT_FALSE(box.ConfirmAction);
    EXPECT_EQ(box.MessageBoxUIName, static_cast<UIDefine::Name>(-1));
}

}  // namespace
