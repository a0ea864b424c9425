#pragma once
// What the meta services' tests share: the shipped tables the services read, screens that count
// as part of the build, and a record from an earlier run.
#include <any>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "game/data/save/GameRecord.h"
#include "game/level/models/MatchContext.h"
#include "game/ui/UIDefine.h"
#include "game/ui/screens/UISignalManager.h"
#include "tests/game/data/ConfigFiles.h"
#include "tests/game/data/TableTestSupport.h"

namespace metatest {

// A shipped table source, as the data build packs it.
inline DataPacker::Rows ShippedRows(const std::string& table) {
    DataPacker::Rows rows;
    std::ifstream in(SourceRoot() + "/content/tables/public/" + table + ".tsv");
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        DataPacker::Row row;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) row.push_back(cell);
        rows.push_back(row);
    }
    return rows;
}

// The shop, gift and win-streak tables into the game's store.
inline void LoadShippedShopTables() {
    LoadTables(HubData(), {{"shop", ShippedRows("shop")},
                           {"shop_gift", ShippedRows("shop_gift")},
                           {"win_streak", ShippedRows("win_streak")}});
    TableLoader::PostImportRows(TablesOf(HubData()));
}

// A screen counts as in the game once a module context has bound a view for it.
inline void Build(UIDefine::Name name) {
    engine::SceneObject* root = engine::SceneObject::Find("MatchRoot");
    if (!root) {
        root = engine::SceneObject::Create("MatchRoot");
        root->AddComponent<MatchRoot>();
    }
    UIDefine::NameDefineDict()[name] = UIDefine::ViewDefine("HomeUIView", root->GetComponent<MatchRoot>()->GetContext());
}

// The screens asked to open and to close.
struct ScreenLog {
    std::vector<OpenUICommandParam> opened;
    std::vector<UIDefine::Name> closed;
    void Listen() {
        auto* ui = UISignalManager::Instance();
        ui->OpenUISignal.AddListener(context::Signal<OpenUICommandParam>::Listener::WithToken(
            this, [this](OpenUICommandParam p) { opened.push_back(std::move(p)); }));
        ui->CloseUISignal.AddListener(
            context::Signal<UIDefine::Name>::Listener::WithToken(this, [this](UIDefine::Name n) { closed.push_back(n); }));
    }
    std::vector<UIDefine::Name> OpenedNames() const {
        std::vector<UIDefine::Name> names;
        for (const auto& p : opened) names.push_back(p.UIName);
        return names;
    }
};

// A save from an earlier run; call before the models' first use.
template <class F>
void EarlierRun(F&& edit) {
    GameRecord record;
    edit(*record.Role());
    record.SaveRole();
}

}  // namespace metatest
