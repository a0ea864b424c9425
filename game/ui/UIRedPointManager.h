#pragma once
// New-item badges as a tree of numbered nodes: a node with children is shown when any child
// is, a leaf when it is set itself. Nodes are never removed; Clear hides every badge.
#include <cstdint>
#include <map>
#include <vector>

#include "game/core/Singleton.h"

// Holder of the badge ids.
class RedPointNameDefine {
public:
    // The first digit of a value is the node's depth; the rest mostly repeats the parent's code.
    enum class RedPointNameType : std::int32_t {
        ChouKaZhuJieMian = 1001,
        ZhenRongZhuJieMian = 1002,
        BagZhuJieMianRed = 1003,
        JiaLiNingMain = 1180,
        RongYaoBeiSai = 1180,
        QiangDiLaiXi = 2101105,
        Email = 2114001,
        JiaLiNingZhenYing = 2118001,
        RongYaoBeiSaiReward = 2118001,
        BossMaQiNuo = 2119001,
        QiangDiLaiXiShangHai = 310110501,
    };
};

class UIRedPointManager : public Singleton<UIRedPointManager> {
public:
    struct RedPoint {
        int LastId = 0;  // the parent; 0 or below for a root
        int SelfId = 0;
        bool IsShow = false;
        std::vector<int> NodeIdList;  // children in the order they were added
    };

    // Registers node `id` (with parent `lastNode`) or adds child `nodeId` (1 or more) to it.
    // The parent's own child list is a separate call.
    void InitRedPoint(int id, int nodeId, int lastNode);
    void SetRedPoint(RedPointNameDefine::RedPointNameType id, bool show) { SetRedPoint(static_cast<int>(id), show); }
    void SetRedPoint(int id, bool show);
    // Hides a shown node and, below it, every shown descendant reached through shown nodes.
    void SetAllRedPointFalseFromSelfId(int id);
    // The derived state: a leaf's own flag, else whether any child's state is shown.
    bool GetRedPointStateById(int id) const;
    bool GetShowOrHideRedPointByRedId(RedPointNameDefine::RedPointNameType id) const {
        return GetShowOrHideRedPointByRedId(static_cast<int>(id));
    }
    // The node's own flag.
    bool GetShowOrHideRedPointByRedId(int id) const;
    // Logs every shown node of the subtree as an error.
    void CheckRedPointIsTrueId(int selfId) const;
    void Clear();

    std::map<int, RedPoint> RedPointsDictionary;

private:
    static void Missing(int id);
};
