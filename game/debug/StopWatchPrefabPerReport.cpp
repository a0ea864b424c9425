#include "game/debug/StopWatchPrefabPerReport.h"

std::string StopWatchPrefabPerReport::GetFileHead() {
    return "预设体名字\t实例化时间\t 反射时间\tcreateUIview时间\tshowUI时间\tInitAfter时间\t总的消耗时间\t图集个数个数\t";
}

std::string StopWatchPrefabPerReport::GetFileContent() const {
    std::string row = Name + '\t';
    for (std::int64_t t : {InstiateTime, UiInjectTime, CreateUIviewTime, ShowUiTime, InitAfterShowTime})
        row += std::to_string(t) + '\t';
    // The total leaves out the create-view and show times, as the report always has.
    row += std::to_string(InstiateTime + UiInjectTime + InitAfterShowTime) + '\t';
    row += std::to_string(AtlasCount) + '\t';
    for (const std::string& atlas : AtliasNameList) row += '\t' + atlas;
    return row;
}
