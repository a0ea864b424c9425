/*
 * Tests the decision whether a player must install a newer build, and the alert that follows from
 * it. The installed version is set on engine::Application and the remote values are passed in;
 * CheckRenewInstall returns the decision and, when it is true, hands an alert to the presenter.
 * The fixture's presenter stores that alert instead of drawing it, so a test can read its fields
 * and press confirm itself.
 */
#include "game/frame/shell/DownloadManager.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/Application.h"
#include "game/core/FileUtils.h"
#include "tests/game/core/ClientLogLines.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

// Keeps the last alert and the number of times one was shown. The presenter captures the fixture,
// so it is valid just as long as the test object lives.
class DownloadManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        folder.UseAsDataFolders();
        DownloadManager::SetAlertPresenter([this](RenewInstallAlert a) { shown = std::move(a); ++shows; });
    }
    static RenewInstallValues Remote(bool force, const char* checkVersion) {
        return {force, checkVersion, "A new version is out", "https://example.invalid/get"};
    }
    TempFolder folder;
    std::optional<RenewInstallAlert> shown;
    int shows = 0;
};

TEST_F(DownloadManagerTest, ForcedUpdateNeedsAForceFlagAndANewerVersion) {
    struct Case {
        const char* app;
        bool force;
        const char* check;
        bool renew;
    };
    const Case cases[] = {
        {"1.2.3", true, "1.2.4", true},
        {"1.2.3", false, "1.2.4", false},
        {"1.2.3", true, "1.2.3", false},
        {"1.2.4", true, "1.2.3", false},
        {"1.10.0", true, "2.0.0", true},
        {"1.10.0", true, "1.9.9", false},
        {"1.2.3", true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.app) + " -> " + c.check);
        engine::Application::SetVersion(c.app);
        // The optional outlives a row; without the reset an alert from an earlier row would pass
        // for one of this row.
        shown.reset();
        EXPECT_EQ(DownloadManager::IsRenewInstall(Remote(c.force, c.check)), c.renew);
        EXPECT_EQ(DownloadManager::CheckRenewInstall(Remote(c.force, c.check)), c.renew);
        EXPECT_EQ(shown.has_value(), c.renew);
    }
    EXPECT_TRUE(engine::Application::OpenedURLs().empty());
}

// The line holds the check version, the installed and the remote version with their dots removed,
// and the result. The first case logs 1100 against 200 and still says True, so these numbers are
// not what decides.
TEST_F(DownloadManagerTest, TheCheckIsLoggedWithTheJoinedNumbers) {
    engine::Application::SetVersion("1.10.0");
    DownloadManager::IsRenewInstall(Remote(true, "2.0.0"));
    DownloadManager::IsRenewInstall(Remote(false, "1.2.3"));
    EXPECT_EQ(ClientLines(log, engine::LogType::Warning),
              (std::vector<std::string>{"2.0.0  1100  200   True", "1.2.3  1100  123   False"}));
}

TEST_F(DownloadManagerTest, ConfirmingTheAlertOpensTheDownloadAddress) {
    engine::Application::SetVersion("1.2.3");
    ASSERT_TRUE(DownloadManager::CheckRenewInstall(Remote(true, "1.3.0")));
    ASSERT_EQ(shows, 1);
    EXPECT_EQ(shown->title, "System");
    EXPECT_EQ(shown->content, "A new version is out");
    EXPECT_EQ(shown->confirmButtonLabel, "Confirm");
    EXPECT_FALSE(shown->cancelCallback);
    EXPECT_FALSE(shown->isConfirmClose);
    // An ASSERT, because the callback is called below. Showing the alert has opened no address
    // yet.
    ASSERT_TRUE(shown->confirmCallback);
    EXPECT_TRUE(engine::Application::OpenedURLs().empty());

    // Close-on-confirm is off: every press opens the address again.
    shown->confirmCallback();
    shown->confirmCallback();
    EXPECT_EQ(engine::Application::OpenedURLs(),
              (std::vector<std::string>{"https://example.invalid/get", "https://example.invalid/get"}));
    // The opened addresses are also appended to a file in the data folder, one line per press.
    EXPECT_EQ(FileUtils::ReadAllText(engine::Application::PersistentDataPath() + "/" +
                                     engine::Application::OpenedUrlFileName),
              "https://example.invalid/get\nhttps://example.invalid/get\n");
}

// The return value says that an update is required, not that an alert was seen: it stays true when
// there is no presenter, and the error line is the sole sign.
TEST_F(DownloadManagerTest, WithoutAnAlertBoxThePromptIsAnError) {
    DownloadManager::SetAlertPresenter(nullptr);
    engine::Application::SetVersion("1.0.0");
    EXPECT_TRUE(DownloadManager::CheckRenewInstall(Remote(true, "1.0.1")));
    EXPECT_EQ(log.Count(engine::LogType::Error, "no alert box"), 1);
}

}  // namespace
