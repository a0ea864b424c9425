/*
 * Feeds bar-separated rows to RemoteAdjust and decimal text to ParseBool, and checks the parsed
 * fields and the log.
 */
#include "game/data/remote/BaseTableVO.h"

#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

namespace {

class BaseTableVOTest : public WorldTest {};

TEST_F(BaseTableVOTest, RemoteAdjustRowsSplitAtBarsAndLogTheirValue) {
    RemoteAdjust adjust;
    adjust.AddItem("3|2|1.5|tok-a");
    adjust.AddItem("4|1");  // a short row reads what it has
    ASSERT_EQ(adjust.ExcelTableList.size(), 2u);
    const RemoteAdjustItem& a = adjust.ExcelTableList[0];
    EXPECT_EQ(a.ID, 3);
    EXPECT_EQ(a.Type, 2);
    EXPECT_FLOAT_EQ(a.Value, 1.5f);
    EXPECT_EQ(a.Token, "tok-a");
    EXPECT_EQ(adjust.ExcelTableList[1].ID, 4);
    EXPECT_EQ(adjust.ExcelTableList[1].Token, "");
    EXPECT_EQ(log.Count(engine::LogType::Warning, "Value = 1.5"), 1);
    // Each AddItem logs one line, the short row too, so the wider text is found twice and the line
    // with 1.5 once.
    EXPECT_EQ(log.Count(engine::LogType::Warning, "Value = "), 2);
}

TEST_F(BaseTableVOTest, ParseBoolIsANonZeroDecimal) {
    EXPECT_TRUE(BaseTableVO::ParseBool("1"));
    EXPECT_TRUE(BaseTableVO::ParseBool("-2"));
    EXPECT_FALSE(BaseTableVO::ParseBool("0"));
    // A word is not a number, even this one, and reads as false.
    EXPECT_FALSE(BaseTableVO::ParseBool("true"));
}

}  // namespace
