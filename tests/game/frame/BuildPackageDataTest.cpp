/*
 * Checks how the package record is read from JSON at a fixed path under a temporary data folder.
 * One test calls GetBuildPackageData with no file, with broken JSON and with a full record, and
 * the file is read anew at each call. Failure shows as an empty optional and one logged error.
 */
#include "game/frame/BuildPackageData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/core/PathUtils.h"
#include "tests/game/core/ClientLogLines.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

class BuildPackageDataTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        folder.UseAsDataFolders();
    }
    // The parent folder is made first, as a stream does not create folders. Opening truncates, so
    // a second call replaces the earlier text.
    static void Write(const std::string& text) {
        std::filesystem::path path = PathUtils::BuildPackageDataFilePath();
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    TempFolder folder;
};

TEST_F(BuildPackageDataTest, TheToolsRecordIsReadWhenItIsThereAndLoggedWhenNot) {
    EXPECT_FALSE(BuildPackageData::GetBuildPackageData());
    EXPECT_EQ(ClientLines(log, engine::LogType::Error),
              (std::vector<std::string>{"File not exist : " + PathUtils::BuildPackageDataFilePath()}));

    // Without this the missing-file error would still be in the list compared below.
    log.Clear();
    Write("{\"Channel\": 3, ");
    EXPECT_FALSE(BuildPackageData::GetBuildPackageData());
    EXPECT_EQ(ClientLines(log, engine::LogType::Error), (std::vector<std::string>{"无法加载"}));

    Write(R"({"PlatformType": 2, "Channel": 3, "Version": "1.2.3", "IsRenewGenerateBasePackage": true,
              "PackageType": 1, "SdkPath": "/sdk", "ProjectPath": "/p", "PatchType": 3})");
    std::optional<BuildPackageData> data = BuildPackageData::GetBuildPackageData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Channel, 3);
    EXPECT_EQ(data->Version, "1.2.3");
    EXPECT_TRUE(data->IsRenewGenerateBasePackage);
    EXPECT_EQ(data->ProjectPath, "/p");
    // The number 3 from the JSON must match the enum's value for OnlyData.
    EXPECT_EQ(static_cast<PatchType>(data->PatchType), PatchType::OnlyData);
}

}  // namespace
