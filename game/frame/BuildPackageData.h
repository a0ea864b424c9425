#pragma once
// What the build tools record about a package, next to the project. Only the tools read it;
// the running game never does.
#include <optional>
#include <string>
#include <tuple>

#include "engine/JsonRecord.h"
#include "game/core/EnumRegistry.h"

enum class PatchType { All = 0, OnlyResource = 1, OnlyCode = 2, OnlyData = 3 };
GAME_ENUM(PatchType, All, OnlyResource, OnlyCode, OnlyData)

class BuildPackageData {
public:
    int PlatformType = 0;
    int Channel = 0;
    std::string Version;
    bool IsRenewGenerateBasePackage = false;
    int PackageType = 0;
    std::string SdkPath;
    std::string ProjectPath;
    int PatchType = 0;

    // The record of PathUtils::BuildPackageDataFilePath; none (logged) when the file is
    // missing or does not parse.
    static std::optional<BuildPackageData> GetBuildPackageData();

    static auto JsonFields() {
        using engine::JsonField;
        using B = BuildPackageData;
        return std::make_tuple(JsonField("PlatformType", &B::PlatformType), JsonField("Channel", &B::Channel),
                               JsonField("Version", &B::Version),
                               JsonField("IsRenewGenerateBasePackage", &B::IsRenewGenerateBasePackage),
                               JsonField("PackageType", &B::PackageType), JsonField("SdkPath", &B::SdkPath),
                               JsonField("ProjectPath", &B::ProjectPath), JsonField("PatchType", &B::PatchType));
    }
};
