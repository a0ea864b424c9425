/*
 * Turns separated row text into typed items: a row is split, its parts are converted by position,
 * and the item joins the list.
 */
#include "game/data/remote/BaseTableVO.h"

#include "engine/Log.h"
#include "game/core/StringUtils.h"
#include "game/data/tables/ITableSerializer.h"

bool BaseTableVO::ParseBool(std::string_view text) {
    std::int32_t value = 0;
    return StringUtils::TryToInt(text, value) && value != 0;
}

void RemoteAdjust::AddItem(const std::string& row) {
    std::vector<std::string> parts = ITableSerializer::SplitCell(row);
    // The view points into parts, so text that outlives this call has to be copied.
    auto part = [&](std::size_t i) { return i < parts.size() ? parts[i] : std::string_view(); };

    RemoteAdjustItem item;
    item.ID = StringUtils::ToInt(part(0));
    item.Type = StringUtils::ToInt(part(1));
    item.Value = StringUtils::ToFloat(part(2));
    item.Token = std::string(part(3));
    engine::Log::Warning("Value = " + StringUtils::LinkText(item.Value));
    ExcelTableList.push_back(std::move(item));
}
