/*
 * Polled until it returns false, BeforeFrame moves one way through three states: waiting for Home
 * and the HTTP manager, upload running, and over. _started keeps the upload from starting twice.
 */
#include "game/debug/LogUploadRun.h"

#include "engine/Time.h"
#include "game/frame/CommonManager.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/log/LogManager.h"
#include "game/ui/screens/UIModel.h"

bool LogUploadRun::BeforeFrame() {
    if (_over) return false;
    if (_started) {
        _over = !_upload.IsRunning();
        return !_over;
    }
    UIModel* ui = UIModel::Instance();
    CommonManager* hub = CommonManager::Instance();
    if (ui && ui->IsUIActive(UIDefine::Name::Home) && hub && hub->HttpManager()) {
        _usable = HttpManager::IsUsableUploadUrl(HttpManager::UploadUrl());
        _upload = ContextEntranceUtils::StaticStartRoutine(hub->HttpManager()->WWWUpload(), "WWWUpload");
        _started = true;
        return true;
    }
    // Tested after the Home check, so a call that meets both conditions still starts the upload.
    if (engine::Time::Seconds() > BootSeconds) {
        LogManager::LogError("UploadLogFiles: the boot did not reach Home; nothing is sent");
        _over = true;
    }
    return !_over;
}
