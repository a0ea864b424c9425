/*
 * Carries calls both ways between the game and the Java ad SDK. Outgoing calls go through the
 * ZqApi singleton, which holds the Java class and the activity; ad types cross as their type names
 * and structured data as JSON text. Incoming calls land in handlers the two proxies register by
 * Java method name. A handler unpacks its positional arguments on the calling thread, then queues
 * a step for the main thread. The ad client is held weakly throughout, so it may disappear at any
 * moment and its pending steps are then dropped.
 */
#include "game/services/ads/ZqApi.h"

#include <nlohmann/json.hpp>

#include "game/frame/log/LogManager.h"
#include "toolkit/Loom.h"

namespace ZqSDK {
namespace {

// A missing argument reads as the empty text instead of indexing past the end: with two arguments,
// Text(a, 2) gives "".
std::string Text(const engine::JavaArgs& args, std::size_t i) { return i < args.size() ? args[i].As<std::string>() : ""; }

// Runs the step against the client on the main thread, when the client still exists.
void Forward(const std::weak_ptr<IAdListener>& weak, std::function<void(IAdListener&)> step) {
    if (weak.expired()) return;  // a proxy without a listener forwards nothing
    // The step captures the weak pointer, so a queued callback does not keep the client alive. The
    // client is looked up again when the step runs, because it may have gone since the check
    // above.
    Halvex::Loom::QueueOnMainThread([weak, step = std::move(step)] {
        if (auto listener = weak.lock()) step(*listener);
    });
}

}  // namespace

// The parameter is not called listener on purpose-critical grounds: inside the lambdas that name
// has to mean the member, since the parameter is gone once the constructor returns. Handlers
// capture this, so the proxy must outlive the calls made to it. Argument 0 is the list name and 1
// the unit id in each of them.
ADListener::ADListener(std::weak_ptr<IAdListener> target) : JavaProxy(InterfaceName), listener(std::move(target)) {
    On("OnAdGroupLoadStart", [this](const engine::JavaArgs& a) {
        LogManager::Log("ADListener OnAdGroupLoadStart:", Text(a, 1));
        Forward(listener, [l = Text(a, 0), u = Text(a, 1)](IAdListener& x) { x.OnAdGroupLoadStart(l, u); });
        return engine::JavaValue{};
    });
    On("OnAdLoad", [this](const engine::JavaArgs& a) {
        LogManager::Log("ADListener OnAdLoad:", Text(a, 1), " adInfoStr:", Text(a, 2));
        // The ad record is parsed here, before queueing, so the main-thread step only receives
        // finished values.
        Forward(listener, [l = Text(a, 0), u = Text(a, 1), i = AdReportInfo::Phase(Text(a, 2))](IAdListener& x) {
            x.OnAdLoad(l, u, i);
        });
        return engine::JavaValue{};
    });
    On("OnAdFail", [this](const engine::JavaArgs& a) {
        LogManager::Log("ADListener OnAdFail:", Text(a, 1));
        // Argument 2 is the error text here, not an ad record.
        Forward(listener, [l = Text(a, 0), u = Text(a, 1), e = Text(a, 2)](IAdListener& x) { x.OnAdFail(l, u, e); });
        return engine::JavaValue{};
    });
    On("OnAdImpression", [this](const engine::JavaArgs& a) {
        LogManager::Log("ADListener OnAdImpression:", Text(a, 1));
        Forward(listener, [l = Text(a, 0), u = Text(a, 1), i = AdReportInfo::Phase(Text(a, 2))](IAdListener& x) {
            x.OnAdImpression(l, u, i);
        });
        return engine::JavaValue{};
    });
    On("OnAdImpressionFaild", [this](const engine::JavaArgs& a) {
        LogManager::Log("ADListener OnAdImpressionFaild:", Text(a, 1));
        // This callback has both: the ad record at 2 and the error text at 3.
        Forward(listener, [l = Text(a, 0), u = Text(a, 1), i = AdReportInfo::Phase(Text(a, 2)),
                           e = Text(a, 3)](IAdListener& x) { x.OnAdImpressionFaild(l, u, i, e); });
        return engine::JavaValue{};
    });
    On("OnAdClick", [this](const engine::JavaArgs& a) {
        LogManager::Log("ADListener OnAdClick:", Text(a, 1));
        Forward(listener, [l = Text(a, 0), u = Text(a, 1), i = AdReportInfo::Phase(Text(a, 2))](IAdListener& x) {
            x.OnAdClick(l, u, i);
        });
        return engine::JavaValue{};
    });
    On("OnAdClose", [this](const engine::JavaArgs& a) {
        LogManager::Log("ADListener OnAdClose:", Text(a, 1));
        // With fewer than four arguments the ad counts as not rewarded.
        const bool rewarded = a.size() > 3 && a[3].As<bool>();
        Forward(listener, [l = Text(a, 0), u = Text(a, 1), i = AdReportInfo::Phase(Text(a, 2)), rewarded](IAdListener& x) {
            x.OnAdClose(l, u, i, rewarded);
        });
        return engine::JavaValue{};
    });
    On("OnReward", [this](const engine::JavaArgs& a) {
        LogManager::Log("ADListener OnReward:", Text(a, 1));
        Forward(listener, [l = Text(a, 0), u = Text(a, 1), i = AdReportInfo::Phase(Text(a, 2))](IAdListener& x) {
            x.OnReward(l, u, i);
        });
        return engine::JavaValue{};
    });
}

InitListener::InitListener(std::function<void(bool)> onInited) : JavaProxy(InterfaceName), action(std::move(onInited)) {
    On("OnInited", [this](const engine::JavaArgs& a) {
        // A call without arguments counts as a failed start.
        const bool success = !a.empty() && a[0].As<bool>();
        LogManager::Log("InitListener OnInit:", success);
        // The action is copied into the step, so the step does not depend on this proxy still
        // existing. An empty action is skipped, as calling it would throw.
        if (action) Halvex::Loom::QueueOnMainThread([run = action, success] { run(success); });
        return engine::JavaValue{};
    });
}

// The activity is read once, at construction; Init, Load, Show and Close pass that same object
// from then on.
ZqApi::ZqApi()
    : mContext(engine::JavaClass(engine::NativeBridge::HostActivityClass)
                   .GetStatic<engine::JavaObject>(engine::NativeBridge::CurrentActivityField)) {}

void ZqApi::SetLogEnable(bool enable) { GetSingleton()->api.CallStatic("SetLogEnable", enable); }

// Returns without waiting for a result: onFinish is run later by the InitListener made here.
void ZqApi::Init(std::function<void(bool)> onFinish, const std::string& customConfig, const std::string& userId) {
    ZqApi* self = GetSingleton();
    self->api.CallStatic("Init", self->mContext, std::make_shared<InitListener>(std::move(onFinish)), customConfig, userId);
}

void ZqApi::SetAdListener(ZqAdType adType, std::shared_ptr<ADListener> listener) {
    GetSingleton()->api.CallStatic("SetAdListener", TypeName(adType), std::move(listener));
}

void ZqApi::Load(ZqAdType adType, const CustomData& customData) {
    LogManager::Log("Call Load:", TypeName(adType));
    ZqApi* self = GetSingleton();
    self->api.CallStatic("Load", self->mContext, TypeName(adType), customData.ToJson());
}

void ZqApi::Show(ZqAdType adType) {
    LogManager::Log("Call Show:", TypeName(adType));
    ZqApi* self = GetSingleton();
    self->api.CallStatic("Show", self->mContext, TypeName(adType));
}

void ZqApi::Close(ZqAdType adType) {
    LogManager::Log("Call Close:", TypeName(adType));
    ZqApi* self = GetSingleton();
    self->api.CallStatic("Close", self->mContext, TypeName(adType));
}

bool ZqApi::IsAvaiable(ZqAdType adType) { return GetSingleton()->api.CallStatic<bool>("IsAvaiable", TypeName(adType)); }

bool ZqApi::HasSupportAdType(ZqAdType adType) {
    return GetSingleton()->api.CallStatic<bool>("HasSupportAdType", TypeName(adType));
}

void ZqApi::OnPause() { GetSingleton()->api.CallStatic("OnPause"); }
void ZqApi::OnResume() { GetSingleton()->api.CallStatic("OnResume"); }
std::string ZqApi::GetUserType() { return GetSingleton()->api.CallStatic<std::string>("GetUserType"); }

// The map crosses as one JSON object text, such as {"a":"1"}; an empty map gives {}.
void ZqApi::initCustomMap(const std::map<std::string, std::string>& map) {
    GetSingleton()->api.CallStatic("initCustomMap", nlohmann::json(map).dump());
}

void ZqApi::IntegrationChecking(const std::string& mediation) {
    GetSingleton()->api.CallStatic("IntegrationChecking", mediation);
}

double ZqApi::GetPrice(ZqAdType adType) { return GetSingleton()->api.CallStatic<double>("GetPrice", TypeName(adType)); }

// Runs the callback at once, on the caller's thread, before returning.
void ZqApi::GetIDFAPremission(const std::function<void()>& onFinish) {
    if (onFinish) onFinish();
}

}  // namespace ZqSDK
