#include "game/services/redpacket/NetworkManager.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "game/core/FileUtils.h"
#include "game/data/save/PlayerPrefsSystem.h"
#include "game/services/redpacket/HTTPRequest.h"

namespace RedPacket {
namespace {

bool g_addressSaid = false;

bool IsHttps(const std::string& url) {
    std::string scheme = url.substr(0, url.find("://"));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "https" && url.find("://") != std::string::npos && url.size() > scheme.size() + 3;
}

}  // namespace

void NetworkManager::Init() {
    haveOpenThread.clear();
    while (messsageBuffer.Dequeue()) {
    }
    MainThreadDispatcher::Create();
}

std::string NetworkManager::ServerUrl() {
    const char* value = std::getenv(AddressSetting);
    return value ? std::string(value) : std::string();
}

bool NetworkManager::SendMessage(const std::string& serverURL, const std::string& type, const Bytes& payload,
                                 int timeout) {
    if (!IsHttps(serverURL)) {
        if (!g_addressSaid) {
            g_addressSaid = true;
            engine::Log::Warning(std::string("[NetworkManager] the red-packet address is ") +
                                 (serverURL.empty() ? "not set" : "not an HTTPS address") + " (" + AddressSetting +
                                 "); nothing is sent");
        }
        return false;
    }
    ByteBuffer buffer(payload.size() + 4);
    buffer.Put(payload);
    buffer.Put(Bytes(4, 0));
    buffer.Rewind();
    Bytes body(payload.size() + 4);
    buffer.Get(body);
    auto request = std::make_shared<HTTPRequest>(serverURL, "POST", timeout, [type](const HTTPResponse& response) {
        Bytes bytes = response.responseBytes;
        MainThreadDispatcher::Enqueue([type, bytes = std::move(bytes)] {
            if (!bytes.empty()) messsageBuffer.Enqueue(Message(type, bytes));
        });
    });
    request->AddHeader("gamePackage", engine::Application::Identifier());
    request->AddHeader("deviceudid", GetUDID());
    request->SetPostBytes(std::move(body));
    request->Start();
    return true;
}

std::string NetworkManager::GetUDID() {
    PlayerPrefsSystem* prefs = PlayerPrefsSystem::Instance();
    if (prefs->HasPref(CommonUtils_UDID)) return prefs->GetString(CommonUtils_UDID, "");
    const std::string udid = FileUtils::NewGuidText() + "-" + std::to_string(CurrentTimeMillis());
    prefs->SetString(CommonUtils_UDID, udid, true);
    return udid;
}

std::int64_t NetworkManager::CurrentTimeMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(engine::WallClock::Now().time_since_epoch()).count();
}

void NetworkManager::StopCurThread() {
    // No thread is ever added: the engine's worker carries the requests.
    for (int id : haveOpenThread) engine::Log::Info("关闭一个线程" + std::to_string(id));
    haveOpenThread.clear();
}

void NetworkManager::ErrorCallBack() {
    if (errorHandlerAction) errorHandlerAction();
}

void NetworkManager::ResetForTests() {
    while (messsageBuffer.Dequeue()) {
    }
    errorHandlerAction = nullptr;
    haveOpenThread.clear();
    g_addressSaid = false;
    MainThreadDispatcher::ResetForTests();
}

}  // namespace RedPacket
