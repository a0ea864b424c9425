#pragma once
// The board of a level: lays out the tiles, decides which may be picked, moves picked tiles into
// the tray of 7 slots, removes three equal tiles side by side, tries the in-level interstitials,
// declares the loss on a full tray and the win when no tile is left, brings the tray back after
// a continue, and runs the boosters hint, undo and shuffle and the first-level hand guide. It
// talks to the level screen through game signals; the rules themselves are those of TileRules.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/ParticleSystem.h"
#include "engine/Template.h"
#include <nlohmann/json.hpp>
#include "game/level/board/MahjongControl.h"
#include "game/level/board/TileRules.h"
#include "game/level/models/GameItem.h"

class Game3DControl : public engine::Behaviour {
public:
    static constexpr const char* TilePath = "Prefabs/Match3D/Mahjong";

    // Scene references.
    engine::Ref<engine::Camera> Camera3D;
    engine::Ref<engine::Transform> Models;
    engine::Ref<engine::Transform> ModelPool;
    std::vector<engine::Ref<engine::Transform>> PutPlaces;
    std::vector<engine::Ref<engine::ParticleSystem>> PutDownEffects;
    engine::Ref<engine::ParticleSystem> MergeEffect;
    engine::Ref<engine::SceneObject> PlateObj;
    engine::Ref<engine::Transform> BotttomObj;
    engine::Ref<engine::Transform> Hand;

    // State.
    std::vector<engine::Ref<MahjongControl>> ModelPoolList;
    int PoolCount = 0;
    std::vector<engine::Ref<MahjongControl>> MahjongPutList;
    std::array<int, 3> deleteIndexes{};
    std::optional<std::vector<int>> InsertAdFlags;
    std::vector<engine::Ref<MahjongControl>> HintList;
    bool IsStarting = false;
    bool IsFinish = false;
    bool IsUseingHint = false;
    bool IsUsingUndo = false;
    int GuideFlag = -1;

    void StartGame(int level);
    void StopGame();
    void PickOneModel(MahjongControl* tile, bool byHint);
    void GameContinue(int flag);
    void CheckCanPick();
    void ResetPickedPlace(bool byHint);
    bool CheckCanDelete();
    void CheckOutOfBox();
    void CheckFinish();
    void CheckInsertAD();
    void StartGuide();

    // Boosters.
    void GameHint(engine::Transform* button);
    void AutoGameHint();
    void GameUndo(engine::Transform* button);
    void GameShuffle(engine::Transform* button);
    bool GetHintList(bool outline);
    void CancelAutoGameHint();

    // Build and pool.
    void CreateOneModelForPool();
    MahjongControl* CreateOneModel(int face);
    void PutModelToPool(MahjongControl* tile);

    // The tiles under Models, in board order; with records, their rule records too, read in
    // the same walk (a big board's tiles are scattered in memory: each one is visited once).
    std::vector<MahjongControl*> BoardTiles(std::vector<board::TileRecord>* records = nullptr) const;
    std::vector<int> TrayFaces() const;

    static void Fields(engine::FieldTable<Game3DControl>& t) {
        t.Field("Camera3D", &Game3DControl::Camera3D)
            .Field("Models", &Game3DControl::Models)
            .Field("ModelPool", &Game3DControl::ModelPool)
            .Field("PutPlaces", &Game3DControl::PutPlaces)
            .Field("PutDownEffects", &Game3DControl::PutDownEffects)
            .Field("MergeEffect", &Game3DControl::MergeEffect)
            .Field("PlateObj", &Game3DControl::PlateObj)
            .Field("BotttomObj", &Game3DControl::BotttomObj)
            .Field("Hand", &Game3DControl::Hand);
    }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine CreateModels();
    engine::Routine DeleteRoutine(int generation);
    engine::Routine HintRoutine(int generation);
    engine::Routine GuidePulse();
    // Runs the step after the delay unless the level ended meanwhile.
    void LevelDelay(float seconds, std::function<void()> step);
    void EndLevelSteps();
    void DeleteHandler();
    void OpenBuyProps(GameItem item, engine::Transform* button);
    void SendSpend(GameItem item, const char* tool, const char* source);
    nlohmann::json TrayIds() const;
    void TraceFree(std::span<const board::TileRecord> records);
    void Listen(bool add);

    std::shared_ptr<engine::Template> _tileTemplate;
    engine::Vector2 _middle;
    // Counts level starts and stops: a delayed step of an earlier level finds it changed.
    int _generation = 0;
    std::vector<engine::RoutineHandle> _levelRoutines;
    std::vector<engine::RoutineHandle> _removals;
    bool _guidePulsing = false;
};
ENGINE_COMPONENT(Game3DControl);
