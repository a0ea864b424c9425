/*
 * Decides whether a newer install is being forced and raises the alert for it. CheckRenewInstall
 * builds the alert from the remote values and hands it to the presenter, which must be registered
 * beforehand for anything to be shown.
 */
#include "game/frame/shell/DownloadManager.h"

#include <utility>

#include "engine/Application.h"
#include "game/core/Version.h"
#include "game/frame/log/LogManager.h"

namespace {
std::function<void(RenewInstallAlert)>& AlertPresenter() {
    static std::function<void(RenewInstallAlert)> presenter;
    return presenter;
}
}  // namespace

bool DownloadManager::IsRenewInstall(const RenewInstallValues& remote) {
    std::string appVersion = Version::GetAppVersion();
    // The joined-digit numbers go to the log as they always did; the order is part by part.
    LogManager::LogWarning(remote.CheckVersion, "  ", Version::GetVersionNum(appVersion), "  ",
                           Version::GetVersionNum(remote.CheckVersion), "   ", remote.IsForceUpdate ? "True" : "False");
    // Equal versions do not prompt: the comparison has to be below zero.
    return remote.IsForceUpdate && Version::Compare(appVersion, remote.CheckVersion) < 0;
}

bool DownloadManager::CheckRenewInstall(const RenewInstallValues& remote) {
    if (!IsRenewInstall(remote)) return false;
    RenewInstallAlert alert;
    alert.title = "System";
    alert.content = remote.DownloadInfo;
    alert.confirmButtonLabel = "Confirm";
    // The address is copied into the callback, so it does not depend on the remote values still
    // existing when the button is pressed.
    alert.confirmCallback = [url = remote.DownloadURL] { engine::Application::OpenURL(url); };
    alert.isConfirmClose = false;
    if (AlertPresenter()) {
        AlertPresenter()(std::move(alert));
    } else {
        LogManager::LogError("DownloadManager has no alert box for the update prompt");
    }
    // True even when no presenter was set, since it reports the need for an update, not that the
    // alert appeared.
    return true;
}

void DownloadManager::SetAlertPresenter(std::function<void(RenewInstallAlert)> presenter) {
    AlertPresenter() = std::move(presenter);
}

void DownloadManager::ResetForTests() { AlertPresenter() = nullptr; }
