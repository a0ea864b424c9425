/*
 * Checks how red-dot flags travel through a tree of ids. Each test starts from the tree built in
 * SetUp, sets flags on leaves through SetRedPoint, and then reads the stored flag with
 * GetShowOrHideRedPointByRedId or the state derived from the children with GetRedPointStateById.
 * The two readings can differ, and one test forces them apart on purpose.
 */
#include "game/ui/UIRedPointManager.h"

#include <gtest/gtest.h>

#include "tests/game/core/ClientLogLines.h"
#include "tests/support/TestWorld.h"

namespace {

// A root 1001 with children 2001 and 2002, and 3001 below 2001.
class UIRedPointManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        m = UIRedPointManager::Instance();
        // The arguments are node id, child id and parent id, with 0 for none. A node with two
        // children therefore takes one call per child.
        m->InitRedPoint(1001, 2001, 0);
        m->InitRedPoint(1001, 2002, 0);
        m->InitRedPoint(1001, 2002, 0);  // listed once
        m->InitRedPoint(2001, 3001, 1001);
        m->InitRedPoint(2002, 0, 1001);
        m->InitRedPoint(3001, 0, 2001);
    }
    std::vector<std::string> Errors() const { return ClientLines(log, engine::LogType::Error); }
    bool Shown(int id) const { return m->GetShowOrHideRedPointByRedId(id); }
    UIRedPointManager* m = nullptr;
};

}  // namespace

TEST_F(UIRedPointManagerTest, AParentShowsWhileAnyChildShows) {
    EXPECT_EQ(m->RedPointsDictionary.at(1001).NodeIdList, (std::vector<int>{2001, 2002}));
    m->SetRedPoint(3001, true);
    EXPECT_TRUE(Shown(2001));
    EXPECT_TRUE(Shown(1001));
    m->SetRedPoint(2002, true);
    // Hiding 3001 hides 2001, which has no other child, but the walk must stop turning flags off
    // at 1001 while 2002 is still shown.
    m->SetRedPoint(3001, false);
    EXPECT_FALSE(Shown(2001));
    EXPECT_TRUE(Shown(1001));  // 2002 still shows
    m->SetRedPoint(2002, false);
    EXPECT_FALSE(Shown(1001));
    EXPECT_FALSE(m->GetRedPointStateById(1001));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(UIRedPointManagerTest, ShowingAShownNodeDoesNothingEvenWhenItsParentWasCleared) {
    m->SetRedPoint(2002, true);
    // Writing the flag directly breaks the parent and child agreement, so a second walk up from
    // 2002 would be visible as 1001 turning true again.
    m->RedPointsDictionary.at(1001).IsShow = false;
    m->SetRedPoint(2002, true);
    EXPECT_FALSE(Shown(1001));
    // The derived state reads the children, not the parent's own flag.
    EXPECT_TRUE(m->GetRedPointStateById(1001));
}

TEST_F(UIRedPointManagerTest, ClearAndClearFromANodeHideBadgesTogether) {
    m->SetRedPoint(3001, true);
    m->SetRedPoint(2002, true);
    m->SetAllRedPointFalseFromSelfId(1001);
    EXPECT_FALSE(Shown(1001));
    EXPECT_FALSE(Shown(2001));
    EXPECT_FALSE(Shown(3001));
    EXPECT_FALSE(Shown(2002));

    m->SetRedPoint(3001, true);
    m->SetRedPoint(2002, true);
    m->Clear();
    for (const auto& [id, point] : m->RedPointsDictionary) EXPECT_FALSE(point.IsShow) << id;
    EXPECT_EQ(m->RedPointsDictionary.size(), 4u);  // the tree stays

    // A manager with no nodes of its own shows that Clear copes with an empty dictionary.
    UIRedPointManager empty;
    empty.Clear();
    EXPECT_TRUE(empty.RedPointsDictionary.empty());
}

TEST_F(UIRedPointManagerTest, UnknownIdsAreLogged) {
    m->SetRedPoint(RedPointNameDefine::RedPointNameType::Email, true);
    EXPECT_FALSE(m->GetShowOrHideRedPointByRedId(42));
    EXPECT_FALSE(m->GetRedPointStateById(42));  // the derived state logs nothing
    // The parent id 999 is never given a node, so the flag of 4001 is set first and the missing
    // parent is logged afterwards.
    m->InitRedPoint(4001, 0, 999);
    m->SetRedPoint(4001, true);  // the walk up meets a parent without a node
    EXPECT_TRUE(Shown(4001));
    m->SetRedPoint(3001, true);
    // Lists the shown nodes from 1001 downwards as error lines. 2002 is hidden, so it is missing
    // from the expected list.
    m->CheckRedPointIsTrueId(1001);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"找不到红点Id = 2114001", "找不到红点Id = 42", "找不到红点Id = 999",
                                                  "显示true的Id = 1001", "显示true的Id = 2001", "显示true的Id = 3001"}));
}
