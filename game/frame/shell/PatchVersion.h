/*
 * Holds the fields of the patch version record and maps each one to its JSON key, so that the
 * engine's JSON code can work on the struct.
 */
#pragma once
// The record of the patch version file (PathUtils::PatchVersionPath).
#include <string>
#include <tuple>
#include <vector>

#include "engine/JsonRecord.h"

struct PatchVersion {
    std::string AppVersion;
    int UpdateDataVersion = 0;
    int UpdateCodeVersion = 0;
    std::string ResourceVersion;
    std::vector<bool> ContainBytes;
    std::vector<std::string> PatchFiles;

    // Keys are tied to members by this list, not by declaration, so a new member needs an entry
    // here as well to take part in the JSON.
    static auto JsonFields() {
        return std::make_tuple(engine::JsonField("AppVersion", &PatchVersion::AppVersion),
                               engine::JsonField("UpdateDataVersion", &PatchVersion::UpdateDataVersion),
                               engine::JsonField("UpdateCodeVersion", &PatchVersion::UpdateCodeVersion),
                               engine::JsonField("ResourceVersion", &PatchVersion::ResourceVersion),
                               engine::JsonField("ContainBytes", &PatchVersion::ContainBytes),
                               engine::JsonField("PatchFiles", &PatchVersion::PatchFiles));
    }
};
