#pragma once
// The forced-update prompt: when the remote configuration asks for an app newer than this
// one, the player is sent to the download address. Consulted once per run by the remote
// configuration's load end, after the remote values are settled.
#include <functional>
#include <string>

#include "game/core/Singleton.h"

// The remote values the prompt reads.
struct RenewInstallValues {
    bool IsForceUpdate = false;
    std::string CheckVersion;
    std::string DownloadInfo;
    std::string DownloadURL;
};

// What the prompt asks of the game's alert box.
struct RenewInstallAlert {
    std::string title;
    std::string content;
    std::string confirmButtonLabel;
    std::function<void()> confirmCallback;
    std::function<void()> cancelCallback;
    bool isConfirmClose = false;
};

class DownloadManager : public PersistentSingleton<DownloadManager> {
public:
    // True when an update is forced and the check version is newer than the app's version,
    // ordered part by part.
    static bool IsRenewInstall(const RenewInstallValues& remote);
    // Shows the update alert when IsRenewInstall holds; true when it did.
    static bool CheckRenewInstall(const RenewInstallValues& remote);

    // Where the alert goes until the message box screen exists.
    static void SetAlertPresenter(std::function<void(RenewInstallAlert)> presenter);
    static void ResetForTests();
};
