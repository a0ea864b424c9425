/*
 * Runs one level of the board, from building the tiles to a win or a full tray. StartGame launches
 * CreateModels, which deals tiles from the pool and places them; PickOneModel then moves tiles
 * into MahjongPutList, and a triple there leads through DeleteHandler and DeleteRoutine to
 * CheckFinish, a full tray to CheckOutOfBox. Tray tiles stay children of Models until they return
 * to the pool, so BoardTiles lists them as well. Delayed steps carry the value of _generation from
 * their start and do nothing once EndLevelSteps has raised it.
 */
#include "game/level/board/Game3DControl.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "game/assets/audio/AudioManager.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/frame/log/LogManager.h"
#include "game/level/board/BoardFit.h"
#include "game/level/board/Placement.h"
#include "game/level/board/PlayTrace.h"
#include "game/level/leveldata/GameDataManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/MatchModel.h"
#include "game/services/analytics/SpriteManager.h"
#include "game/level/models/PlayerModel.h"
#include "game/services/ads/GameFeaturesManager.h"
#include "game/ui/screens/UISignalManager.h"
#include "game/services/report/GameReportManager.h"
#include "platform/sdk/Haptics.h"
#include "platform/tween/Shortcuts.h"

namespace {

GameSignalManager::CommandManager& Signals() { return GameSignalManager::Instance()->CommandSignalManager; }

void PlaySound(AudioId id) {
    if (::AudioManager* audio = ManagerMediator::AudioManager()) audio->PlayAudio(id);
}

void LightHaptic(engine::Behaviour* host) {
    sdk::Haptics::PlayPattern(static_cast<int>(sdk::HapticPattern::LightImpact), false, false, host, -1);
}

float Distance(engine::Vector3 a, engine::Vector3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// --- start-up and listeners ---

void Game3DControl::Listen(bool add) {
    auto& s = Signals();
    // Each signal has its own Listener type, so it is derived from the argument. Removal passes a
    // freshly bound listener, so RemoveListener has to recognise it by object and method. Sharing
    // one list keeps adding and removing in step.
    auto bind = [&](auto& signal, auto method) {
        using Listener = typename std::remove_reference_t<decltype(signal)>::Listener;
        Listener listener = Listener::Bind(this, method);
        if (add) signal.AddListener(std::move(listener));
        else signal.RemoveListener(listener);
    };
    bind(s.Start3DGameSignal, &Game3DControl::StartGame);
    bind(s.Stop3DGameSignal, &Game3DControl::StopGame);
    bind(s.PickOneModelSignal, &Game3DControl::PickOneModel);
    bind(s.GameContinueSignal, &Game3DControl::GameContinue);
    bind(s.GameHintSignal, &Game3DControl::GameHint);
    bind(s.GameUndoSignal, &Game3DControl::GameUndo);
    bind(s.GameShuffleSignal, &Game3DControl::GameShuffle);
    bind(s.AutoHintSignal, &Game3DControl::AutoGameHint);
}

void Game3DControl::Start() {
    Listen(true);
    _tileTemplate = engine::Resources::Load<engine::Template>(TilePath);
    if (!_tileTemplate) LogManager::LogError("Cannot load the tile template ", TilePath);
    GameModel* game = GameModel::Instance();
    game->Camera3D = Camera3D;
    if (Camera3D && PutPlaces.size() >= 2 && PutPlaces[0] && PutPlaces[1]) {
        const float x0 = Camera3D->WorldToScreenPoint(PutPlaces[0]->Position()).x;
        const float x1 = Camera3D->WorldToScreenPoint(PutPlaces[1]->Position()).x;
        // The on-screen distance between the first two tray slots is the unscaled tile width. On a
        // screen 1080 wide with slots 100 apart, the scale is 1080 / 8.4 / 100, about 1.29.
        // Coinciding slots would divide by zero, so the scale then keeps its value.
        game->BaseTileWidth = std::fabs(x0 - x1);
        if (game->BaseTileWidth > 0)
            game->ScaleValue = static_cast<float>(engine::Screen::Width()) / board::TileWidthsAcross / game->BaseTileWidth;
    }
    // The pool list and PoolCount must be reset together: CreateModels tops the pool up from
    // PoolCount and would build too few tiles if the count outlived the list.
    ModelPoolList.clear();
    PoolCount = 0;
    if (BotttomObj) {
        game->MinZ = BotttomObj->Position().z;
        game->MinZPos = BotttomObj->Position();
    }
    // A build that starts before MaterialLoaded is set waits for it in CreateModels. The lambda
    // captures nothing, because the closure is gone by the time the coroutine resumes.
    StartRoutine([]() -> engine::Routine {
        co_await engine::WaitForSeconds{1};
        GameModel::Instance()->InitMaterials();
    }());
    Signals().PreInit3DGameSignal.Dispatch();
}

void Game3DControl::OnDestroy() {
    Listen(false);
    // Removals may run on the static routine host and not on this component, so they are stopped
    // here by hand.
    for (auto& removal : _removals) ContextEntranceUtils::StaticStopRoutine(removal);
    _removals.clear();
}

// --- timers of a level ---

void Game3DControl::LevelDelay(float seconds, std::function<void()> step) {
    const int generation = _generation;
    // Everything the coroutine needs is passed as a parameter and so copied into its frame;
    // captures would dangle after the first wait, since the closure is a temporary.
    _levelRoutines.push_back(StartRoutine([](Game3DControl* self, float s, int g, std::function<void()> f) -> engine::Routine {
        co_await engine::WaitForSeconds{s};
        if (self->_generation == g) f();
    }(this, seconds, generation, std::move(step))));
    // Drops the handles that have gone empty, so the list does not grow with each pick of a long
    // level.
    std::erase_if(_levelRoutines, [](const engine::RoutineHandle& h) { return !h; });
}

void Game3DControl::EndLevelSteps() {
    // Raised before the routines are stopped, so a step that still gets to run sees another
    // generation and leaves the new level alone.
    ++_generation;
    for (auto& routine : _levelRoutines) StopRoutine(routine);
    _levelRoutines.clear();
    for (auto& removal : _removals) ContextEntranceUtils::StaticStopRoutine(removal);
    _removals.clear();
    // The delayed step that would clear this flag has just been stopped; left set, it would refuse
    // undo and shuffle for the whole next level.
    IsUsingUndo = false;
}

// --- start and stop ---

void Game3DControl::StartGame(int /*level*/) {
    // The flag holds until two seconds after StartPlayEndSignal, so a second start signal during a
    // build is ignored.
    if (IsStarting) return;
    GameModel* game = GameModel::Instance();
    if (PlateObj) PlateObj->GetTransform()->SetLocalScale({game->ScaleValue, 1, game->ScaleValue});
    game->Status = GameStatus::Start;
    IsStarting = true;
    IsFinish = false;
    EndLevelSteps();
    // BoardTiles returns its own vector, so moving tiles out of Models does not disturb the loop.
    for (MahjongControl* tile : BoardTiles()) PutModelToPool(tile);
    GameDataManager::Instance()->ResetCurrentData(PlayerModel::Instance()->Level(),
                                                  {game->CurrentMapId, game->CurrentDifficulty, game->CurrentLevelData});
    _levelRoutines.push_back(StartRoutine(CreateModels(), "CreateModels"));
    MahjongPutList.clear();
    game->PickedCount = 0;
    if (PlateObj) PlateObj->SetActive(true);
    // A hint cut off by EndLevelSteps never reaches the line in DeleteRoutine that releases this
    // flag, and taps would stay blocked.
    IsUseingHint = false;
    InsertAdFlags = com::velmora::ChannelSDK::GameFeaturesManager::Instance()->AdShowFlags(
        game->CurrentLevelData ? game->CurrentLevelData->PairCount : 0);
}

void Game3DControl::StopGame() {
    // Comes first, so that no running build, hint or removal touches the tiles and the tray while
    // they are cleared.
    EndLevelSteps();
    // A build cut short would otherwise refuse every later start.
    IsStarting = false;
    MahjongPutList.clear();
    CancelAutoGameHint();
    for (MahjongControl* tile : BoardTiles()) PutModelToPool(tile);
    if (PlateObj) PlateObj->SetActive(false);
}

// --- pool and build ---

void Game3DControl::CreateOneModelForPool() {
    if (!_tileTemplate || !_tileTemplate->Root()) return;
    engine::SceneObject* object = engine::SceneObject::Instantiate(_tileTemplate->Root(), ModelPool.Get());
    object->GetTransform()->SetLocalScale(GameModel::Instance()->NormalScale);
    MahjongControl* tile = object->GetComponent<MahjongControl>();
    if (!tile) {
        LogManager::LogError("The tile template has no MahjongControl");
        engine::Object::Destroy(object);
        return;
    }
    PutModelToPool(tile);
}

MahjongControl* Game3DControl::CreateOneModel(int face) {
    // Drops references to tiles that no longer exist, so that the front entry can be used without
    // a check.
    std::erase_if(ModelPoolList, [](const engine::Ref<MahjongControl>& t) { return !t; });
    if (ModelPoolList.empty()) CreateOneModelForPool();
    // Still empty means that no tile could be made from the template; the caller skips a null
    // result.
    if (ModelPoolList.empty()) return nullptr;
    // The list is ordered by height, so the lowest resting tile is reused first.
    MahjongControl* tile = ModelPoolList.front().Get();
    ModelPoolList.erase(ModelPoolList.begin());
    tile->GetTransform()->SetParent(Models.Get());
    tile->GetSceneObject()->SetActive(false);
    tile->SetIsPicked(false);
    tile->GetSceneObject()->SetActive(true);
    tile->SetTemplateId(face);
    return tile;
}

void Game3DControl::PutModelToPool(MahjongControl* tile) {
    if (!tile) return;
    tile->BoxIndex = -1;
    tile->ShowGlow(false);
    tile->isEnter = false;
    // A flight or merge still running would move the tile while it rests in the pool.
    tween::Tweens::KillTarget(tile->GetTransform());
    // Read before the tile changes its parent and used as the sort key below.
    const float height = tile->GetTransform()->Position().y;
    tile->GetTransform()->SetParent(ModelPool.Get());
    tile->GetSceneObject()->SetActive(false);
    // Removing the tile itself as well keeps one entry per tile when it is returned twice;
    // otherwise two faces could be dealt to the same object.
    std::erase_if(ModelPoolList, [tile](const engine::Ref<MahjongControl>& t) { return !t || t.Get() == tile; });
    auto at = std::find_if(ModelPoolList.begin(), ModelPoolList.end(), [height](const engine::Ref<MahjongControl>& t) {
        return t->GetTransform()->Position().y >= height;
    });
    // Keeps the list ascending by height: a tile at 0.5 goes into 0.2, 0.5, 0.9 at index 1, before
    // its equal.
    ModelPoolList.insert(at, engine::Ref<MahjongControl>(tile));
}

engine::Routine Game3DControl::CreateModels() {
    GameModel* game = GameModel::Instance();
    // Counts triples, not pairs: each unit stands for three tiles. DeleteRoutine takes one off per
    // merge, and CheckFinish needs it to reach zero.
    game->MahjongPairCount = game->CurrentLevelData ? game->CurrentLevelData->PairCount : 0;
    while (!game->MaterialLoaded) co_await engine::WaitForSeconds{0.5f};
    // PoolCount is the number of triples built so far and only grows here. After a level of 20
    // triples, one of 25 adds 5 times 3, so 15 tiles.
    while (PoolCount < game->MahjongPairCount) {
        for (int i = 0; i < 3; ++i) CreateOneModelForPool();
        ++PoolCount;
    }
    game->SetCurrentLevelMjs();
    game->ClearCurrentTemplates();
    std::vector<MahjongControl*> dealt;
    for (int pair = 0; pair < game->MahjongPairCount; ++pair) {
        const int face = game->GetNextIndex();
        for (int i = 0; i < 3; ++i) {
            MahjongControl* tile = CreateOneModel(face);
            if (!tile) continue;
            // The id equals the tile's index in dealt, with no gap when a tile could not be made.
            // The placement below refers to tiles by that same index.
            tile->TileId = static_cast<int>(dealt.size());
            dealt.push_back(tile);
        }
    }
    const std::shared_ptr<MapDataVO>& map = GameDataManager::Instance()->CurrentLevelMap();
    float wait = 0.8f;
    if (!map) {
        LogManager::LogError("No layout for the level; the board stays empty");
    } else {
        // The bounds start inverted so that the first point replaces them, which works for board
        // positions within 1000 of the origin. A map without points gives the middle 0, 0.
        float minX = 1000, maxX = -1000, minZ = 1000, maxZ = -1000;
        for (const LayerDataVO& layer : map->layers)
            for (const auto& p : layer.points) {
                engine::Vector3 b = game->GetBlockPos(static_cast<float>(p[0]), static_cast<float>(p[1]),
                                                      static_cast<float>(p[2]));
                minX = std::min(minX, b.x);
                maxX = std::max(maxX, b.x);
                minZ = std::min(minZ, b.z);
                maxZ = std::max(maxZ, b.z);
            }
        // The centre of the layout's extent, not the average of its tiles: x from -2 to 4 gives 1.
        // Each tile receives it before SetPos.
        _middle = {(minX + maxX) / 2, (minZ + maxZ) / 2};
        const LevelObject* row = GameDataManager::Instance()->CurrentLevelData();
        std::vector<board::PlacedTile> placed;
        if (board::UsesHardPlacement(PlayerModel::Instance()->Level(), game->MahjongPairCount,
                                     row ? row->Difficulty : 0, map->layers.size()))
            placed = board::HardPlacement(*map, dealt.size(), game->CurrentDifficulty);
        else
            placed = board::NormalPlacement(*map, dealt.size());
        for (const board::PlacedTile& p : placed) {
            MahjongControl* tile = dealt[static_cast<std::size_t>(p.Tile)];
            tile->MiddlePos = _middle;
            // Keeps the longest time any tile reports, and at least 0.8 s: times of 0.5 and 1.4
            // make the start wait 1.4 s.
            wait = std::max(wait, tile->SetPos(static_cast<float>(p.Place[0]), static_cast<float>(p.Place[1]),
                                               static_cast<float>(p.Place[2]), p.Layer, false));
        }
    }
    LogManager::LogWarning("Map ID = ", game->CurrentMapId, ", Difficylty = ", game->CurrentDifficulty);
    // Runs after every SetPos, since which tiles are free depends on the layers and places of all
    // of them.
    CheckCanPick();
    co_await engine::WaitForSeconds{wait};
    StartGuide();
    if (PlayTrace::IsOpen()) {
        nlohmann::json tiles = nlohmann::json::array();
        for (MahjongControl* t : BoardTiles())
            tiles.push_back({{"id", t->TileId}, {"face", t->TemplateId()}, {"layer", t->Layer}, {"x", t->IndexX}, {"y", t->IndexY}});
        PlayTrace::Write("level", {{"level", PlayerModel::Instance()->Level()}, {"pairs", game->MahjongPairCount}, {"tiles", tiles}});
    }
    Signals().StartPlayEndSignal.Dispatch();
    co_await engine::WaitForSeconds{2};
    IsStarting = false;
    co_await engine::NextFrame{};
}

// --- rules on the tiles ---

std::vector<MahjongControl*> Game3DControl::BoardTiles(std::vector<board::TileRecord>* records) const {
    // When records are asked for, records[i] always describes tiles[i]; CheckCanPick and
    // GetHintList use that to get from a rule's result back to the tile. Without Models both stay
    // empty.
    std::vector<MahjongControl*> tiles;
    if (!Models) return tiles;
    tiles.reserve(Models->Children().size());
    if (records) records->reserve(Models->Children().size());
    // A big board's tiles lie scattered in memory, and finding a tile's component follows four
    // pointers: transform, object, component list, component. The walk asks ahead, one step of
    // that chain per distance, so the cache misses of several tiles overlap. (In a helper
    // function GCC drops the prefetches once it is inlined: they stay in the loop.)
    const std::vector<engine::Transform*>& children = Models->Children();
    const std::size_t n = children.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 8 < n) __builtin_prefetch(children[i + 8]->GetSceneObject());
        if (i + 4 < n) __builtin_prefetch(children[i + 4]->GetSceneObject()->Components().data());
        if (i + 2 < n)
            for (const auto& c : children[i + 2]->GetSceneObject()->Components()) __builtin_prefetch(c.get());
        auto* t = children[i]->GetSceneObject()->GetComponent<MahjongControl>();
        if (!t) continue;
        tiles.push_back(t);
        if (records) records->push_back({t->TileId, t->TemplateId(), t->Layer, t->IndexX, t->IndexY, t->IsPicked(), t->CanPicked()});
    }
    return tiles;
}

std::vector<int> Game3DControl::TrayFaces() const {
    std::vector<int> faces;
    faces.reserve(MahjongPutList.size());
    // A lost tile becomes 0 instead of being left out, so positions in this list match positions
    // in MahjongPutList, where the found indexes are used.
    for (const auto& t : MahjongPutList) faces.push_back(t ? t->TemplateId() : 0);
    return faces;
}

nlohmann::json Game3DControl::TrayIds() const {
    nlohmann::json ids = nlohmann::json::array();
    // Uses -1 for a lost tile, because 0 is the id of the first tile dealt.
    for (const auto& t : MahjongPutList) ids.push_back(t ? t->TileId : -1);
    return ids;
}

void Game3DControl::TraceFree(std::span<const board::TileRecord> records) {
    if (!PlayTrace::IsOpen()) return;
    nlohmann::json ids = nlohmann::json::array();
    for (const board::TileRecord& t : records)
        if (!t.IsPicked && t.CanPicked) ids.push_back(t.Id);
    PlayTrace::Write("free", {{"ids", ids}});
}

void Game3DControl::CheckCanPick() {
    std::vector<board::TileRecord> records;
    const std::vector<MahjongControl*> tiles = BoardTiles(&records);
    std::vector<bool> wasFree(records.size());
    // The old state is saved because board::CheckCanPick works on the records themselves and
    // overwrites it.
    for (std::size_t i = 0; i < records.size(); ++i) wasFree[i] = records[i].CanPicked;
    board::CheckCanPick(records);
    // Only the tiles whose state changed are visited again.
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (!records[i].IsPicked && records[i].CanPicked != wasFree[i]) tiles[i]->SetCanPicked(records[i].CanPicked);
    TraceFree(records);
}

bool Game3DControl::CheckCanDelete() {
    std::optional<std::size_t> at = board::FindTriple(TrayFaces());
    if (!at) return false;
    const int i = static_cast<int>(*at);
    // Written only when a triple is found, so the indexes mean something only after a true result.
    // They ascend, which DeleteRoutine relies on when it erases.
    deleteIndexes = {i, i + 1, i + 2};
    return true;
}

// --- picks and the tray ---

void Game3DControl::PickOneModel(MahjongControl* tile, bool byHint) {
    // While a hint runs, only the hint's own picks are taken; a tap in between could change the
    // tray under it.
    if (!tile || (IsUseingHint && !byHint)) return;
    LightHaptic(this);
    if (GuideFlag > 0 && Hand) Hand->GetSceneObject()->SetActive(false);
    // A running hint may go past the slot limit, since its triple is removed again;
    // ResetPickedPlace leaves tiles without a slot where they are.
    if (static_cast<int>(MahjongPutList.size()) >= board::TraySlots && !IsUseingHint) return;
    // A tile already in the tray, or one of another board, is not picked twice.
    if (tile->IsPicked() || tile->GetTransform()->Parent() != Models.Get()) return;
    for (const auto& t : MahjongPutList)
        if (t.Get() == tile) return;
    engine::Vector3 p = tile->GetTransform()->Position();
    tile->GetTransform()->SetPosition({p.x, p.y + 1, p.z});
    // The faces are read before the tile is added, so the index counts positions in the old tray.
    const std::vector<int> faces = TrayFaces();
    const std::size_t at = board::TrayInsertIndex(faces, tile->TemplateId());
    MahjongPutList.insert(MahjongPutList.begin() + static_cast<std::ptrdiff_t>(at), engine::Ref<MahjongControl>(tile));
    GameModel::Instance()->PickedCount = static_cast<int>(MahjongPutList.size());
    PlayTrace::Write("pick", {{"id", tile->TileId}, {"hint", byHint}, {"tray", TrayIds()}});
    // The new tile is not yet marked as picked, which is how ResetPickedPlace tells it from tiles
    // that merely shift.
    ResetPickedPlace(byHint);
    // A triple is looked for first, so a last slot that completes one does not end the level. The
    // 0.35 s delay lets the 0.3 s flight into the tray finish.
    if (CheckCanDelete()) {
        LevelDelay(0.35f, [this] { DeleteHandler(); });
        GameReportManager::Instance()->AddMerge();
    } else if (static_cast<int>(MahjongPutList.size()) >= board::TraySlots) {
        LevelDelay(0.8f, [this] { CheckOutOfBox(); });
    } else {
        StartGuide();
    }
    // A pick of another face drops the outlines of the current hint; the hint's own picks leave
    // them to HintRoutine.
    if (!byHint && !HintList.empty() && HintList.front() && HintList.front()->TemplateId() != tile->TemplateId())
        CancelAutoGameHint();
}

void Game3DControl::ResetPickedPlace(bool byHint) {
    const std::size_t slots = PutPlaces.size();
    for (std::size_t i = 0; i < MahjongPutList.size() && i < slots; ++i) {
        MahjongControl* tile = MahjongPutList[i].Get();
        if (!tile || !PutPlaces[i]) continue;
        const engine::Vector3 slot = PutPlaces[i]->Position();
        engine::Transform* t = tile->GetTransform();
        const int index = static_cast<int>(i);
        // A tile new to the tray is marked, announced with effect and sound, and flown down to the
        // slot; the others only slide sideways if their slot changed.
        if (!tile->IsPicked()) {
            tile->SetIsPicked(true);
            tile->SetCanPicked(true);
            tile->BoxIndex = index;
            if (i < PutDownEffects.size() && PutDownEffects[i]) PutDownEffects[i]->Play(true);
            PlaySound(AudioId::PickUp);
            tween::Tweens::KillTarget(t);
            tween::DoMove(t, {slot.x, 0.22f, slot.z + 0.05f}, 0.3f);
        } else if (tile->BoxIndex != index || t->Position().x != slot.x) {
            // The running move is completed first because the next one keeps the current y; a tile
            // caught in flight would otherwise stay at a height between board and tray.
            tween::Tweens::CompleteTarget(t);
            tween::DoMove(t, {slot.x, t->Position().y, slot.z + 0.05f}, 0.2f);
            tile->BoxIndex = index;
        }
    }
    // Hint picks skip this so that the board is not re-evaluated three times; DeleteRoutine calls
    // with false after the merge and catches up.
    if (!byHint) CheckCanPick();
    Signals().GamePickedChangeSignal.Dispatch(static_cast<int>(MahjongPutList.size()));
}

void Game3DControl::DeleteHandler() {
    // The tray may have changed since the pick, through an undo for example, so the triple is
    // searched again.
    if (!CheckCanDelete() || deleteIndexes[2] >= static_cast<int>(MahjongPutList.size())) return;
    engine::Routine routine = DeleteRoutine(_generation);
    engine::RoutineHandle handle = engine::Application::IsPlaying()
                                       ? ContextEntranceUtils::StaticStartRoutine(std::move(routine))
                                       : engine::RoutineHandle{};
    // Outside play, or when the static host gave no handle and the routine is still unstarted,
    // this component runs it.
    if (!handle && routine) handle = StartRoutine(std::move(routine));
    std::erase_if(_removals, [](const engine::RoutineHandle& h) { return !h; });
    // The handle is kept so that EndLevelSteps and OnDestroy can stop the removal.
    if (handle) _removals.push_back(handle);
}

engine::Routine Game3DControl::DeleteRoutine(int generation) {
    // The routine can outlive this component on the static host. After each wait self is tested
    // before _generation, because the latter is a member of an object that may be gone.
    engine::Ref<Game3DControl> self(this);
    GameModel* game = GameModel::Instance();
    if (IsUseingHint) co_await engine::WaitForSeconds{0.2f};
    if (!self || _generation != generation) co_return;
    // The tray may have shrunk during the hint's wait, so the indexes are checked against it once
    // more.
    if (deleteIndexes[2] >= static_cast<int>(MahjongPutList.size())) co_return;
    std::array<engine::Ref<MahjongControl>, 3> three;
    for (int k = 0; k < 3; ++k) three[static_cast<std::size_t>(k)] = MahjongPutList[static_cast<std::size_t>(deleteIndexes[static_cast<std::size_t>(k)])];
    // Erases from the back so that the remaining indexes stay valid: for 2, 3, 4 the order is 4,
    // 3, 2.
    for (int k = 2; k >= 0; --k) MahjongPutList.erase(MahjongPutList.begin() + deleteIndexes[static_cast<std::size_t>(k)]);
    PlayTrace::Write("remove", {{"ids", {three[0] ? three[0]->TileId : -1, three[1] ? three[1]->TileId : -1, three[2] ? three[2]->TileId : -1}},
                                {"tray", TrayIds()}});
    // The tiles meet at the x of the middle one and the z of the first; a lost tile contributes 0.
    const engine::Vector3 merge{three[1] ? three[1]->GetTransform()->Position().x : 0, 1.5f,
                                three[0] ? three[0]->GetTransform()->Position().z : 0};
    for (auto& t : three)
        if (t) {
            tween::Tweens::KillTarget(t->GetTransform());
            tween::DoMove(t->GetTransform(), merge, 0.15f);
        }
    --game->MahjongPairCount;
    if (MergeEffect) MergeEffect->GetTransform()->SetPosition(merge);
    // This wait and the next add up to 0.15 s, the length of the move, so the tiles go to the pool
    // as they meet.
    co_await engine::WaitForSeconds{0.05f};
    if (!self || _generation != generation) co_return;
    if (MergeEffect) MergeEffect->Play(true);
    PlaySound(AudioId::Merge2);
    LightHaptic(this);
    co_await engine::WaitForSeconds{0.1f};
    if (!self || _generation != generation) co_return;
    Signals().DeleteOnePairSignal.Dispatch(merge);
    // A tile that has already left Models is not returned to the pool again.
    for (auto& t : three)
        if (t && t->GetTransform()->Parent() == Models.Get()) PutModelToPool(t.Get());
    co_await engine::WaitForSeconds{0.2f};
    if (!self || _generation != generation) co_return;
    // Closes the gap in the tray and, through CheckCanPick, updates which board tiles are free.
    ResetPickedPlace(false);
    StartGuide();
    CheckInsertAD();
    // The normal end of a hint: GameHint sets the flag, HintRoutine's picks complete the triple,
    // and only after its removal are taps accepted again.
    IsUseingHint = false;
    co_await engine::WaitForSeconds{1};
    if (!self || _generation != generation) co_return;
    CheckFinish();
    co_await engine::NextFrame{};
}

void Game3DControl::CheckInsertAD() {
    if (!InsertAdFlags) return;
    const int left = GameModel::Instance()->MahjongPairCount;
    // Each entry is a number of triples left at which an ad is due. With entries 12 and 6, a merge
    // that leaves 6 shows "GameInsertAD2"; only the first match counts.
    for (std::size_t p = 0; p < InsertAdFlags->size(); ++p)
        if ((*InsertAdFlags)[p] == left) {
            GameModel::Instance()->ShowInterstitalAD("GameInsertAD" + std::to_string(p + 1));
            return;
        }
}

void Game3DControl::CheckFinish() {
    GameModel* game = GameModel::Instance();
    // Removals can overlap and each ends here, so IsFinish lets the finish signals go out once.
    // Tray tiles count as board tiles, so the tray must be empty too.
    if (!BoardTiles().empty() || IsFinish || game->MahjongPairCount > 0) return;
    IsFinish = true;
    game->Status = GameStatus::Finish;
    PlayTrace::Write("win");
    Signals().Pause3DGameSignal.Dispatch();
    Signals().Finish3DGameSignal.Dispatch();
}

void Game3DControl::CheckOutOfBox() {
    // Checked again because an undo within the 0.8 s delay may have freed a slot.
    if (!board::IsOutOfBox(TrayFaces(), IsUseingHint)) return;
    GameModel* game = GameModel::Instance();
    game->ResetDifficulty();
    Signals().Pause3DGameSignal.Dispatch();
    PlayTrace::Write("outofbox", {{"flag", 2}});
    OpenUICommandParam param;
    param.UIName = UIDefine::Name::OutOfBox;
    param.ShowParams = {2};
    UISignalManager::Instance()->OpenUISignal.Dispatch(param);
    game->Status = GameStatus::Failed;
}

void Game3DControl::GameContinue(int flag) {
    PlayTrace::Write("continue", {{"flag", flag}});
    // Acts only on 2, the value CheckOutOfBox passes to the screen it opens.
    if (flag != 2) return;
    for (auto& t : MahjongPutList) {
        if (!t) continue;
        engine::Transform* tr = t->GetTransform();
        const engine::Vector3 home = t->GetResetPos();
        tween::Tweens::KillTarget(tr);
        // The time grows with the way to go, a quarter second per unit: 2 units take 0.5 s.
        tween::DoMove(tr, home, 0.25f * Distance(tr->Position(), home));
    }
    // Play goes on: the level screen pauses on focus loss only while the level is started.
    GameModel::Instance()->Status = GameStatus::Start;
    // The tiles stay in the tray list until this step, so a full tray keeps refusing picks while
    // they fly home. They are unmarked before CheckCanPick so that it counts them as board tiles
    // again.
    LevelDelay(0.5f, [this] {
        for (auto& t : MahjongPutList)
            if (t) {
                t->SetIsPicked(false);
                t->BoxIndex = -1;
            }
        MahjongPutList.clear();
        GameModel::Instance()->PickedCount = 0;
        CheckCanPick();
        PlayTrace::Write("continue_end");
    });
}

// --- guide ---

void Game3DControl::StartGuide() {
    if (PlayerModel::Instance()->Level() != 1 || !Hand) return;
    GetHintList(false);
    MahjongControl* target = nullptr;
    // Searches the hint from its end for a tile that can be tapped now; tiles already in the tray
    // are passed over.
    for (auto it = HintList.rbegin(); it != HintList.rend() && !target; ++it)
        if (*it && (*it)->CanPicked() && !(*it)->IsPicked()) target = it->Get();
    if (!target) {
        // Without a usable hint tile the hand points at a free tile of the highest layer.
        for (MahjongControl* t : BoardTiles())
            if (!t->IsPicked() && t->CanPicked() && (!target || t->Layer > target->Layer)) target = t;
    }
    if (!target) return;
    const engine::Vector3 at = target->GetTransform()->Position();
    Hand->SetPosition({at.x, Hand->Position().y, at.z});
    Hand->GetSceneObject()->SetActive(true);
    // A negative flag means that the pulse has not started. It turns positive here and only grows
    // after that, so a single pulse runs and PickOneModel knows that the hand is in use.
    if (GuideFlag < 0) {
        GuideFlag = 1;
        StartRoutine(GuidePulse(), "GuidePulse");
    }
}

engine::Routine Game3DControl::GuidePulse() {
    while (Hand) {
        // The flag's parity alternates the size: 1 grows the hand to 1.5, 2 brings it back to 1,
        // each over half a second.
        const float scale = GuideFlag % 2 == 1 ? 1.5f : 1.0f;
        ++GuideFlag;
        tween::DoScale(Hand.Get(), scale, 0.5f);
        co_await engine::WaitForSeconds{0.5f};
    }
}

// --- boosters ---

bool Game3DControl::GetHintList(bool outline) {
    std::vector<board::TileRecord> records;
    const std::vector<MahjongControl*> tiles = BoardTiles(&records);
    if (tiles.empty()) return false;
    CancelAutoGameHint();
    std::vector<int> tray;
    for (const auto& t : MahjongPutList) {
        // FindHint takes tray tiles as indexes into the records, so each is looked up among the
        // board tiles, where it is still listed.
        auto it = std::find(tiles.begin(), tiles.end(), t.Get());
        if (it != tiles.end()) tray.push_back(static_cast<int>(it - tiles.begin()));
    }
    board::HintResult hint = board::FindHint(records, tray);
    nlohmann::json ids = nlohmann::json::array();
    for (int index : hint.Tiles) {
        MahjongControl* tile = tiles[static_cast<std::size_t>(index)];
        HintList.emplace_back(tile);
        ids.push_back(tile->TileId);
        if (outline) tile->DoOnMouseEnter(false);
    }
    PlayTrace::Write("hint", {{"ids", ids}, {"complete", hint.Complete}});
    // HintList is filled even when the hint is incomplete, so a caller that gets false has to
    // clear it if the outlines should go.
    return hint.Complete;
}

void Game3DControl::CancelAutoGameHint() {
    for (auto& t : HintList)
        if (t) t->ShowGlow(false);
    HintList.clear();
}

void Game3DControl::OpenBuyProps(GameItem item, engine::Transform* button) {
    Signals().Pause3DGameSignal.Dispatch();
    OpenUICommandParam param;
    param.UIName = UIDefine::Name::BuyProps;
    param.ShowParams = {item, button};
    UISignalManager::Instance()->OpenUISignal.Dispatch(param);
}

void Game3DControl::SendSpend(GameItem item, const char* tool, const char* source) {
    PlayerModel* player = PlayerModel::Instance();
    // The boosters call this after ChangeItemCnt, so the count is read after the spend.
    SpriteManager::GetSingleton()->SendSpendToolEvent(1, player->GetItemCnt(item), tool, source);
}

void Game3DControl::GameHint(engine::Transform* button) {
    if (IsUseingHint) return;
    // Each early return below releases the flag; on success it stays set until DeleteRoutine has
    // removed the triple.
    IsUseingHint = true;
    PlayerModel* player = PlayerModel::Instance();
    if (player->GetItemCnt(GameItem::Hint) <= 0) {
        IsUseingHint = false;
        OpenBuyProps(GameItem::Hint, button);
        return;
    }
    if (!GetHintList(true)) {
        // No triple can be completed: nothing spent, and the board must not stay held.
        IsUseingHint = false;
        CancelAutoGameHint();
        return;
    }
    _levelRoutines.push_back(StartRoutine(HintRoutine(_generation), "HintRoutine"));
    LevelDelay(2.3f, [] { MatchModel::Instance()->CheckOpenBuyFullTool(GameItem::Hint); });
    player->ChangeItemCnt(GameItem::Hint, -1, true);
    SendSpend(GameItem::Hint, "hint", "useHint");
}

engine::Routine Game3DControl::HintRoutine(int generation) {
    co_await engine::WaitForSeconds{0.5f};
    if (_generation != generation) co_return;
    // Works on a copy: on level 1 a pick can reach StartGuide, whose GetHintList call clears and
    // refills HintList during the loop.
    std::vector<engine::Ref<MahjongControl>> list = HintList;
    for (std::size_t i = 0; i < list.size() && i < 3; ++i) {
        MahjongControl* tile = list[i].Get();
        if (!tile || tile->IsPicked()) continue;
        tile->ShowGlow(false);
        Signals().PickOneModelSignal.Dispatch(tile, true);
        co_await engine::WaitForSeconds{0.1f};
        if (_generation != generation) co_return;
    }
    CancelAutoGameHint();
}

void Game3DControl::AutoGameHint() {
    LogManager::LogWarning("AutoGameHint in 3D called.");
    // Only outlines the tiles: nothing is picked, no item is spent and taps stay allowed.
    GetHintList(true);
}

void Game3DControl::GameUndo(engine::Transform* button) {
    if (IsUsingUndo || IsUseingHint || MahjongPutList.empty()) return;
    PlayerModel* player = PlayerModel::Instance();
    if (player->GetItemCnt(GameItem::Undo) <= 0) {
        OpenBuyProps(GameItem::Undo, button);
        return;
    }
    IsUsingUndo = true;
    // Takes the tile in the last tray position, which need not be the latest pick, since
    // PickOneModel can insert further forward.
    engine::Ref<MahjongControl> tile = MahjongPutList.back();
    MahjongPutList.pop_back();
    float seconds = 0;
    if (tile) {
        engine::Transform* t = tile->GetTransform();
        const engine::Vector3 home = tile->GetResetPos();
        // The flight runs at 6 units a second, so 3 units take 0.5 s.
        seconds = Distance(t->Position(), home) / 6;
        tween::Tweens::KillTarget(t);
        tween::DoMove(t, home, seconds);
        tile->BoxIndex = -1;
        PlayTrace::Write("undo", {{"id", tile->TileId}, {"tray", TrayIds()}});
    }
    GameModel::Instance()->PickedCount = static_cast<int>(MahjongPutList.size());
    ResetPickedPlace(false);
    player->ChangeItemCnt(GameItem::Undo, -1, true);
    SendSpend(GameItem::Undo, "undo", "useUndo");
    // The tile stays marked as picked until it lands, so PickOneModel refuses it in the air.
    // CheckCanPick then runs again, because only now does it count as lying on the board.
    LevelDelay(seconds, [this, tile] {
        if (tile) {
            tile->SetIsPicked(false);
            PlayTrace::Write("undo_end", {{"id", tile->TileId}});
        }
        CheckCanPick();
        MatchModel::Instance()->CheckOpenBuyFullTool(GameItem::Undo);
        IsUsingUndo = false;
    });
}

void Game3DControl::GameShuffle(engine::Transform* button) {
    if (IsUsingUndo || IsUseingHint) return;
    PlayerModel* player = PlayerModel::Instance();
    if (player->GetItemCnt(GameItem::Shuffle) <= 0) {
        OpenBuyProps(GameItem::Shuffle, button);
        return;
    }
    // Shuffle shares this flag with undo, so neither can start while the other is moving tiles.
    IsUsingUndo = true;
    std::vector<MahjongControl*> tiles;
    std::vector<MapPosPoint> slots;
    // All places are collected before the first tile moves, since ResetPos gives a tile a new
    // layer and place. Tray tiles are left out and keep theirs.
    for (MahjongControl* t : BoardTiles())
        if (!t->IsPicked()) {
            tiles.push_back(t);
            slots.push_back({t->Layer, t->Place()});
        }
    float longest = 0;
    nlohmann::json places = nlohmann::json::array();
    for (MahjongControl* t : tiles) {
        // Draws without putting back: with three tiles the ranges are 0 to 2, 0 to 1 and 0, so
        // each place is used exactly once. A tile may draw its own place.
        const auto pick = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(slots.size())));
        const MapPosPoint slot = slots[pick];
        slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(pick));
        longest = std::max(longest, t->ResetPos(slot));
        places.push_back({{"id", t->TileId}, {"layer", t->Layer}, {"x", t->IndexX}, {"y", t->IndexY}});
    }
    PlayTrace::Write("shuffle", {{"tiles", places}});
    CheckCanPick();
    player->ChangeItemCnt(GameItem::Shuffle, -1, true);
    SendSpend(GameItem::Shuffle, "shuffle", "useShuffle");
    // Waits for the slowest tile plus 0.8 s before undo and shuffle are allowed again.
    LevelDelay(longest + 0.8f, [this] {
        MatchModel::Instance()->CheckOpenBuyFullTool(GameItem::Shuffle);
        IsUsingUndo = false;
    });
}
