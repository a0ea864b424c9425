#pragma once
// The opening times of one screen, filled by the client log's UI stopwatch and written as one
// row of the watch report.
#include <cstdint>
#include <string>
#include <vector>

class StopWatchPrefabPerReport {
public:
    std::string Name;
    std::int64_t InstiateTime = 0;
    std::int64_t UiInjectTime = 0;
    std::int64_t CreateUIviewTime = 0;
    std::int64_t ShowUiTime = 0;
    std::int64_t InitAfterShowTime = 0;
    std::vector<std::string> AtliasNameList;
    int AtlasCount = 0;
    bool IsFull = false;

    static std::string GetFileHead();
    // Name, the five times, their total, the atlas count, each followed by a tab; then each
    // atlas name after a tab.
    std::string GetFileContent() const;
};
