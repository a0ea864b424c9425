/*
 * Runs each request as a coroutine on this component. A POST is logged, enciphered, sent a frame
 * later and awaited; OnPostDone then deciphers the reply, reads its envelope and calls the handler
 * registered for the operation, or reports the failure. A GET passes its reply on without
 * deciphering and is the only kind that GetProgress follows. Init must come before any reply,
 * since it fills the handler table.
 */
#include "game/services/userreport/ZorrelHttp.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "game/frame/log/LogManager.h"
#include "game/services/analytics/SpriteManager.h"
#include "game/services/userreport/HalvexUtils.h"
#include "game/services/userreport/ZorrelDefine.h"
#include "game/services/userreport/ZorrelRecords.h"
#include "game/services/userreport/ZorrelUserData.h"
#include "toolkit/Message.h"

namespace ThirdInnerSdk {
namespace {

using Base::HalvexUtils;

// Reply texts in log lines: long enough to see what came, never a whole capped reply.
constexpr std::size_t LoggedReplyBytes = 2048;

std::string Logged(const std::string& text) {
    if (text.size() <= LoggedReplyBytes) return text;
    // The limit counts bytes of the reply: 5000 bytes are logged as 2048 and the three dots.
    return text.substr(0, LoggedReplyBytes) + "...";
}

// The request's data part of a log line: only where identifiers may be logged, and never the
// service key the report carries; elsewhere the line ends at the address.
std::string LoggedData(const std::string& postData) {
    if (!LogManager::Instance()->IdentifiersAllowed()) return {};
    auto json = nlohmann::ordered_json::parse(postData, nullptr, false);
    // Text that does not parse cannot have its key masked, so only the label is logged.
    if (json.is_discarded()) return ", data = ";
    if (json.is_object() && json.contains("appCode")) json["appCode"] = "***";
    return ", data = " + json.dump();
}

std::optional<HttpPackage> ReadEnvelope(const std::string& text) {
    // With exceptions turned off, text that is no JSON gives a discarded value, which is not an
    // object and so is refused here; an empty text ends the same way.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    HttpPackage package;
    auto code = json.find("code");
    if (code != json.end()) {
        if (!code->is_number_integer()) return std::nullopt;
        std::int64_t value = code->get<std::int64_t>();
        // Refused rather than narrowed: 3000000000 would otherwise turn into a negative code.
        if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
        package.code = static_cast<std::int32_t>(value);
    }
    auto msg = json.find("msg");
    if (msg != json.end() && !msg->is_null()) {
        if (!msg->is_string()) return std::nullopt;
        package.msg = msg->get<std::string>();
    }
    auto data = json.find("data");
    // The data is turned back into JSON text because the handlers take text: an object holding
    // payTotal 5 becomes {"payTotal":5}. When it is missing or null, the package keeps its initial
    // data.
    if (data != json.end() && !data->is_null()) package.data = data->dump();
    return package;
}

}  // namespace

void ZorrelHttp::Init() {
    _handers.clear();
    accountHander.RegisterMsg(_handers);
    // Keeps the component through scene loads, so that requests still running are not cut off with
    // their scene.
    engine::Object::DontDestroyOnLoad(GetSceneObject());
}

void ZorrelHttp::SendPost(OPERATION op, const std::string& postData) {
    // Without a usable address there is nothing to send; SetServerUrl said so once.
    if (ZorrelDefine::ipAddress.empty()) return;
    // The routine takes its address and text by value, because it goes on after this call has
    // returned.
    StartRoutine(PostRoutine(op, ZorrelDefine::ipAddress + ZorrelDefine::mURLs().at(op), postData));
}

void ZorrelHttp::SendGet(OPERATION op, const std::string& name) {
    if (ZorrelDefine::ipAddress.empty()) return;
    StartRoutine(GetRoutine(op, ZorrelDefine::ipAddress + ZorrelDefine::mURLs().at(op) + "/" + name, name));
}

void ZorrelHttp::SetRequestHeader(engine::WebRequest* target) const {
    if (!target) return;
    target->SetRequestHeader("User-Agent", "Android Client");
    target->SetRequestHeader("Content-Type", "application/json;charset=utf-8");
    target->SetRequestHeader("token", UserSetting::Token());
    target->SetRequestHeader("salt", "");
}

// Follows the latest GET only, and gives 0 when none is running.
float ZorrelHttp::GetProgress() const { return isStartDownload && request ? request->DownloadProgress() : 0.0f; }

engine::Routine ZorrelHttp::PostRoutine(OPERATION op, std::string url, std::string postData) {
    // Taken from the plain text before it is enciphered, since the key can be masked only there.
    const std::string data = LoggedData(postData);
    engine::Log::Info("ZorrelHttp Post = " + url + data);
    if (url.empty()) co_return;
    engine::Log::Info("ZorrelHttp called  Post = " + url + data);
    std::string body = HalvexUtils::encryptWithAES(postData);
    // Added after the log lines, so they show the address without it; the time stamp makes
    // addresses differ from one request to the next.
    url += "?" + std::to_string(HalvexUtils::GetMillisecondsByUtcNow());
    auto post = engine::WebRequest::Post(url, std::move(body), "");
    post->SetTimeout(TimeoutSeconds);
    SetRequestHeader(post.get());
    post->SetUseHttpContinue(false);
    co_await engine::NextFrame{};
    post->Send();
    // The routine's own `post` keeps the request alive until OnPostDone has read it.
    co_await post;
    OnPostDone(op, url, *post);
}

void ZorrelHttp::OnPostDone(OPERATION op, const std::string& url, engine::WebRequest& done) {
    const std::string name = ZorrelDefine::OperationName(op);
    const std::string reply = done.Text();
    if (!done.Error().empty()) {
        engine::Log::Info("Http 请求失败:" + name + " ,error:" + done.Error() + " ");
        engine::Log::Info("[Post response] " + Logged(reply));
        LogManager::LogWarning(name, "_NET_FAIL", ":error = ", done.Error());
        // No service code exists when the transport fails, so the fixed text "10000" goes where a
        // service failure puts its code.
        if (SpriteManager* events = SpriteManager::GetSingleton()) events->SendServerFailedEvent(name, "10000", done.Error());
        Message::Send(op);
        return;
    }
    engine::Log::Info("[Post response] " + Logged(reply));
    // The service may send the Base64 text as a JSON string.
    std::string cipher = reply;
    // The quote mark is not in the Base64 alphabet, so removing it cannot alter the cipher text.
    cipher.erase(std::remove(cipher.begin(), cipher.end(), '"'), cipher.end());
    std::optional<std::string> plain = HalvexUtils::decryptWithAES(cipher);
    if (!plain) return;  // the decipher logged why
    std::optional<HttpPackage> package = ReadEnvelope(*plain);
    if (!package) {
        LogManager::LogError(name, " reply is no envelope");
        return;
    }
    if (package->code == 200) {
        if (auto handler = _handers.find(op); handler != _handers.end() && handler->second)
            handler->second(GetSceneObject()->Name(), package->data);
        // Tells that the envelope's code was 200, not that the handler could read the data. No
        // message is sent here because the handler sends its own.
        LogManager::LogWarning(name, "_SUCC");
        return;
    }
    const std::string code = std::to_string(package->code);
    engine::Log::Info("Http 请求失败: [" + code + "]: " + package->msg + "  url:" + url);
    LogManager::LogWarning(name, "_SERVER_FAIL", ":code = ", code, ", error = ", package->msg);
    if (SpriteManager* events = SpriteManager::GetSingleton()) events->SendServerFailedEvent(name, code, package->msg);
    // The empty message tells listeners of the failure, as it does after a transport error.
    Message::Send(op);
}

engine::Routine ZorrelHttp::GetRoutine(OPERATION op, std::string url, std::string name) {
    if (url.empty()) co_return;
    auto get = engine::WebRequest::Get(url);
    get->SetTimeout(TimeoutSeconds);
    request = get;
    isStartDownload = true;
    get->Send();
    co_await get;
    // A later GET may have replaced `request` meanwhile. If A starts, then B, and A ends first,
    // `request` is B, so the flag stays set and B's progress can still be read.
    if (request == get) isStartDownload = false;
    if (!get->Error().empty()) {
        engine::Log::Info(get->Error());
    } else if (auto handler = _handers.find(op); handler != _handers.end() && handler->second) {
        handler->second(name, get->Text());
    }
    // Compared again because the handler has run in between and may have started another GET.
    if (request == get) request.reset();
}

}  // namespace ThirdInnerSdk
