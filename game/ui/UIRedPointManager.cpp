/*
 * Stores the tree in a map by id, with LastId leading up and NodeIdList leading down. Each node
 * has a stored flag, and changes made through SetRedPoint are carried up to its ancestors. Both
 * directions must be registered and agree: showing follows parents, while hiding recomputes each
 * ancestor from its children. The links must form no cycle, or these walks would not end.
 */
#include "game/ui/UIRedPointManager.h"

#include <algorithm>

#include "game/frame/log/LogManager.h"

void UIRedPointManager::Missing(int id) { LogManager::LogError("找不到红点Id = ", id); }

void UIRedPointManager::InitRedPoint(int id, int nodeId, int lastNode) {
    auto it = RedPointsDictionary.find(id);
    if (it != RedPointsDictionary.end()) {
        // For a known id the parent given first is kept and lastNode is ignored; a repeated child
        // is added once.
        std::vector<int>& children = it->second.NodeIdList;
        if (nodeId >= 1 && std::find(children.begin(), children.end(), nodeId) == children.end()) children.push_back(nodeId);
        return;
    }
    RedPoint point;
    point.LastId = lastNode;
    point.SelfId = id;
    if (nodeId >= 1) point.NodeIdList.push_back(nodeId);
    RedPointsDictionary.emplace(id, std::move(point));
}

void UIRedPointManager::SetRedPoint(int id, bool show) {
    auto it = RedPointsDictionary.find(id);
    if (it == RedPointsDictionary.end()) {
        Missing(id);
        return;
    }
    // An unchanged flag ends the call, so the ancestors are not visited again.
    if (it->second.IsShow == show) return;
    it->second.IsShow = show;
    if (show) {
        // One shown child is enough for every ancestor. With 3 under 2 under 1, showing 3 sets 3,
        // 2 and 1, then stops at the root's parent of 0.
        for (int at = id; at > 0;) {
            auto node = RedPointsDictionary.find(at);
            if (node == RedPointsDictionary.end()) {
                Missing(at);
                return;
            }
            node->second.IsShow = true;
            at = node->second.LastId;
        }
        return;
    }
    // An ancestor may have another shown child, so each is recomputed. If 1 has shown leaves 2 and
    // 3, hiding 2 leaves 1 shown, and hiding 3 as well hides it.
    for (int at = it->second.LastId; at > 0;) {
        auto node = RedPointsDictionary.find(at);
        if (node == RedPointsDictionary.end()) return;
        node->second.IsShow = GetRedPointStateById(at);
        at = node->second.LastId;
    }
}

void UIRedPointManager::SetAllRedPointFalseFromSelfId(int id) {
    auto it = RedPointsDictionary.find(id);
    if (it == RedPointsDictionary.end() || !it->second.IsShow) return;
    // Ancestors keep their flags here, and a branch is left at its first hidden node.
    it->second.IsShow = false;
    const std::vector<int> children = it->second.NodeIdList;
    for (int child : children) SetAllRedPointFalseFromSelfId(child);
}

bool UIRedPointManager::GetRedPointStateById(int id) const {
    auto it = RedPointsDictionary.find(id);
    if (it == RedPointsDictionary.end()) return false;
    // The stored flag counts just for a leaf; for a parent it is ignored. An unknown id reads as
    // hidden without a log entry.
    if (it->second.NodeIdList.empty()) return it->second.IsShow;
    return std::any_of(it->second.NodeIdList.begin(), it->second.NodeIdList.end(),
                       [this](int child) { return GetRedPointStateById(child); });
}

bool UIRedPointManager::GetShowOrHideRedPointByRedId(int id) const {
    auto it = RedPointsDictionary.find(id);
    if (it == RedPointsDictionary.end()) {
        Missing(id);
        return false;
    }
    return it->second.IsShow;
}

void UIRedPointManager::CheckRedPointIsTrueId(int selfId) const {
    auto it = RedPointsDictionary.find(selfId);
    if (it == RedPointsDictionary.end()) {
        Missing(selfId);
        return;
    }
    if (it->second.IsShow) LogManager::LogError("显示true的Id = ", selfId);
    // Goes on through hidden nodes too, so a shown child under a hidden parent is still reported.
    for (int child : it->second.NodeIdList) CheckRedPointIsTrueId(child);
}

void UIRedPointManager::Clear() {
    for (auto& [id, point] : RedPointsDictionary) point.IsShow = false;
}
