/*
 * Calls static methods of a Java SDK class, handing each the host activity. The operator queries
 * return their text directly. The referrer query instead passes a proxy, whose Call logs the text
 * and forwards it to a lambda that parses the JSON and runs the caller's callback. The class
 * handle and the activity are kept between calls and shared by all three queries.
 */
#include "toolkit/HalvexSecurit.h"

#include <memory>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace Halvex::Securit {
namespace {

// Reads the SDK's answer as the record does: known keys of the right type, the rest kept.
bool ReadReferrer(const std::string& text, ReferrerInfo& info) {
    // Parsing with exceptions off marks bad text as discarded, so no parse error is thrown into
    // the SDK's calling thread.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    // A missing key or one of another type leaves the field's default: a click time sent as "17"
    // or 1.5 stays 0, and {} still counts as a valid record.
    if (auto it = j.find("referrerUrl"); it != j.end() && it->is_string()) info.referrerUrl = it->get<std::string>();
    if (auto it = j.find("referrerClickTime"); it != j.end() && it->is_number_integer())
        info.referrerClickTime = it->get<std::int64_t>();
    if (auto it = j.find("appInstallTime"); it != j.end() && it->is_number_integer())
        info.appInstallTime = it->get<std::int64_t>();
    if (auto it = j.find("instantExperienceLaunched"); it != j.end() && it->is_boolean())
        info.instantExperienceLaunched = it->get<bool>();
    return true;
}

}  // namespace

WithString::WithString(std::function<void(const std::string&)> callback)
    : JavaProxy(Interface), onGetResult(std::move(callback)) {
    // The handler captures this, so it may run only while the proxy is alive. A call without
    // arguments is treated as an empty text.
    On("Call", [this](const engine::JavaArgs& args) {
        Call(args.empty() ? std::string() : args[0].As<std::string>());
        return engine::JavaValue();
    });
}

void WithString::Call(const std::string& result) {
    engine::Log::Info(result);
    if (onGetResult) onGetResult(result);
}

const engine::JavaClass& HalvexSecurit::api() {
    static const engine::JavaClass cls(ApiClass);
    return cls;
}

engine::JavaObject HalvexSecurit::mContext() {
    // Kept once read; read again while the host has no activity to give.
    static std::mutex mutex;
    static engine::JavaObject activity;
    std::lock_guard lock(mutex);
    if (!activity)
        activity = engine::JavaClass(engine::NativeBridge::HostActivityClass)
                       .GetStatic<engine::JavaObject>(engine::NativeBridge::CurrentActivityField);
    // The returned copy is made before the lock is released, so callers on several threads never
    // read the static while it is being assigned.
    return activity;
}

void HalvexSecurit::GetReferrerUrl(std::function<void(const ReferrerInfo&)> onCheckCallBack) {
    // The proxy holds its own copy of the callback, because the answer can arrive after this
    // function has returned.
    auto proxy = std::make_shared<WithString>([onCheckCallBack](const std::string& text) {
        engine::Log::Info("GetReferrerUrl res = " + text);
        ReferrerInfo info;
        if (!ReadReferrer(text, info)) {
            engine::Log::Error("GetReferrerUrl: the answer is no referrer record: " + text);
            return;
        }
        if (onCheckCallBack) onCheckCallBack(info);
    });
    api().CallStatic("GetReferrerUrl", mContext(), proxy);
}

std::string HalvexSecurit::getNetworkOperatorName() {
    return api().CallStatic<std::string>("getNetworkOperatorName", mContext());
}

std::string HalvexSecurit::getNetworkOperator() { return api().CallStatic<std::string>("getNetworkOperator", mContext()); }

}  // namespace Halvex::Securit
