#pragma once
// The values that can change for every player without a new app version, and their key
// texts at the remote-configuration service. Stored as the JSON of its fields.
#include <string>
#include <tuple>

#include "engine/JsonRecord.h"
#include "game/data/JsonData.h"

class RemoteConfigType {
public:
    static constexpr const char* ActiveCheckType = "ActiveCheckType";
    static constexpr const char* ActiveCheckValue = "ActiveCheckValue";
    static constexpr const char* CheckVersion = "CheckVersion";
    static constexpr const char* DownloadURL = "DownloadURL";
    static constexpr const char* DownloadInfo = "DownloadInfo";
    static constexpr const char* IsForceUpdate = "IsForceUpdate";
    static constexpr const char* IsLoadSuccess = "IsLoadSuccess";
    static constexpr const char* MsgID = "MsgID";
    static constexpr const char* MsgTitle = "MsgTitle";
    static constexpr const char* MsgInfo = "MsgInfo";
    static constexpr const char* MsgType = "MsgType";
    static constexpr const char* MsgGift = "MsgGift";
    static constexpr const char* MsgUsers = "MsgUsers";
    static constexpr const char* NextVersion = "NextVersion";
    static constexpr const char* AutoShowLang = "AutoShowLang";
};

class RemoteConfigData : public JsonData {
public:
    // Fresh values: the app's version as the newest, and the shipped ad configuration.
    RemoteConfigData();

    int ActiveCheckType = 5;
    int ActiveCheckValue = 1;
    std::string CheckVersion;
    std::string DownloadURL;
    std::string DownloadInfo;
    bool IsForceUpdate = false;
    // True only in values that came from the service.
    bool IsLoadSuccess = false;
    int MsgID = 0;
    std::string MsgTitle;
    std::string MsgInfo;
    int MsgType = 0;  // 0 a plain message, else one with gifts
    std::string MsgGift;   // "item,count,item,count..."
    std::string MsgUsers;  // empty nobody, "all" everybody, else "," separated user tokens
    // Not a remote key; empty when nothing is shipped.
    std::string AdConfig;
    int NextVersion = 100;
    int AutoShowLang = 0;  // percent

    static auto JsonFields() {
        using D = RemoteConfigData;
        return std::make_tuple(
            engine::JsonField("ActiveCheckType", &D::ActiveCheckType),
            engine::JsonField("ActiveCheckValue", &D::ActiveCheckValue),
            engine::JsonField("CheckVersion", &D::CheckVersion), engine::JsonField("DownloadURL", &D::DownloadURL),
            engine::JsonField("DownloadInfo", &D::DownloadInfo), engine::JsonField("IsForceUpdate", &D::IsForceUpdate),
            engine::JsonField("IsLoadSuccess", &D::IsLoadSuccess), engine::JsonField("MsgID", &D::MsgID),
            engine::JsonField("MsgTitle", &D::MsgTitle), engine::JsonField("MsgInfo", &D::MsgInfo),
            engine::JsonField("MsgType", &D::MsgType), engine::JsonField("MsgGift", &D::MsgGift),
            engine::JsonField("MsgUsers", &D::MsgUsers), engine::JsonField("AdConfig", &D::AdConfig),
            engine::JsonField("NextVersion", &D::NextVersion), engine::JsonField("AutoShowLang", &D::AutoShowLang));
    }
};
