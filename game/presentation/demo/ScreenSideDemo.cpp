/*
 * Builds small scene objects in code, works one component after another on them and reports
 * through the caller's line callback what each did. PlayVideo runs a clip through VideoManager and
 * watches it frame by frame; ShowComponents goes through its components in a fixed order, waiting
 * a frame where a component needs one. Both are routines, so they keep engine::Ref handles to what
 * must be removed at the end and test them before use.
 */
#include "game/presentation/demo/ScreenSideDemo.h"

#include <memory>
#include <vector>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/JsonRecord.h"
#include "engine/Mesh.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Texture.h"
#include "engine/TrailRenderer.h"
#include "engine/Transform.h"
#include "engine/VideoPlayer.h"
#include "game/core/StringUtils.h"
#include "game/data/FuBenStageMapToolsData.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/presentation/Lightbeam.h"
#include "game/presentation/ScreenSideComponents.h"
#include "game/presentation/VideoManager.h"

namespace {

// Anchors and pivot all sit at the centre, so `at` is the offset from the parent's centre: {0,
// 300} stands 300 units from it on the y axis. A null parent leaves the object at the scene root.
engine::RectTransform* UIObject(const std::string& name, engine::Transform* parent, engine::Vector2 size,
                                engine::Vector2 at = {}) {
    auto* rect = engine::RectTransform::Ensure(engine::SceneObject::Create(name));
    if (parent) rect->SetParent(parent, false);
    rect->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, at);
    return rect;
}

// The position is set after the parent, which makes `at` relative to that parent; with a null
// parent it is relative to the scene root.
engine::SceneObject* Plain(const std::string& name, engine::Transform* parent, engine::Vector3 at = {}) {
    auto* go = engine::SceneObject::Create(name);
    if (parent) go->GetTransform()->SetParent(parent, false);
    go->GetTransform()->SetLocalPosition(at);
    return go;
}

// An image whose sprite carries a sprite-table name (no picture: the stage map reads names only).
void Named(engine::SceneObject* go, const std::string& spriteName) {
    go->AddComponent<engine::Image>()->SetSprite(
        std::make_shared<engine::Sprite>(spriteName, nullptr, engine::Rect{}, engine::Vector2{0.5f, 0.5f}));
}

std::string Xyz(engine::Vector3 v) { return StringUtils::LinkText("(", v.x, ", ", v.y, ", ", v.z, ")"); }

}  // namespace

// Builds the panel and its video player, hands the player to VideoManager and stays alive until
// playback ends. One line reports the clip at the start and another the last frame seen.
engine::Routine ScreenSideDemo::PlayVideo(engine::Transform* uiParent, Line line) {
    engine::RectTransform* panel = UIObject("VideoPanel", uiParent, {520, 320});
    panel->GetSceneObject()->AddComponent<engine::Image>()->color = {0.14f, 0.2f, 0.25f, 0.92f};
    engine::RectTransform* screen = UIObject("Screen", panel, {480, 270});
    screen->GetSceneObject()->AddComponent<engine::RawImage>();
    auto* player = screen->GetSceneObject()->AddComponent<engine::VideoPlayer>();
    // The panel can go away while this routine is suspended, so the refs are tested at each use
    // below instead of the raw pointers.
    engine::Ref<engine::SceneObject> panelRef(panel->GetSceneObject());
    engine::Ref<engine::VideoPlayer> playerRef(player);

    VideoManager* videos = VideoManager::Instance();
    videos->Init(player);
    long lastFrame = -1;
    // Playback runs as a routine of its own instead of being awaited here, which leaves this one
    // free to sample the frame number while it plays.
    engine::RoutineHandle play = ContextEntranceUtils::StaticStartRoutine(videos->PlayAsync(VideoPath, 0), "DemoVideo");
    if (playerRef) {
        const auto& clip = playerRef->PlayingClip();
        line(clip ? StringUtils::LinkText("video: ", VideoPath, ", ", clip->FrameCount(), " frames of ", clip->Width(), "x",
                                          clip->Height(), " at ", clip->FrameRate(), " a second, sound ",
                                          clip->Audio() != nullptr, ", panel shown ", panelRef && panelRef->ActiveSelf())
                  : std::string("video: the clip did not play"));
    }
    while (play.IsRunning()) {
        // Keeps the highest frame seen, so a player that drops back to a lower number at its end
        // does not spoil the report. It stays -1 when no frame was ever read.
        if (playerRef) lastFrame = std::max(lastFrame, playerRef->frame());
        co_await engine::NextFrame{};
    }
    line(StringUtils::LinkText("video: ended after frame ", lastFrame, ", panel shown ",
                               panelRef && panelRef->ActiveSelf()));
    if (panelRef) engine::Object::Destroy(panelRef.Get());
}

// Each block builds one component's objects, works it and reports a line. Only the root of each
// block goes into `made`; its children are removed along with it.
engine::Routine ScreenSideDemo::ShowComponents(engine::Transform* uiParent, Line line) {
    std::vector<engine::Ref<engine::SceneObject>> made;

    // A row of three stars; the middle one is clicked.
    engine::RectTransform* row = UIObject("StarRow", uiParent, {360, 120}, {0, 300});
    made.emplace_back(row->GetSceneObject());
    std::vector<StarItem*> stars;
    // Shared between this routine and the three callbacks, so each callback holds the value alive
    // by itself. The value -1 means that no star was clicked.
    auto clicked = std::make_shared<int>(-1);
    for (int i = 0; i < 3; ++i) {
        // Offsets of -120, 0 and 120 for i = 0, 1, 2 centre the row on its middle star.
        engine::RectTransform* star = UIObject("Star" + std::to_string(i), row, {100, 100}, {(i - 1) * 120.0f, 0});
        star->GetSceneObject()->AddComponent<engine::Image>()->color = {0.96f, 0.72f, 0, 1};
        star->GetSceneObject()->AddComponent<engine::Button>();
        engine::RectTransform* shine = UIObject("Shine", star, {60, 60});
        auto* shineImage = shine->GetSceneObject()->AddComponent<engine::Image>();
        auto* item = star->GetSceneObject()->AddComponent<StarItem>();
        item->startItem = star->GetSceneObject();
        item->StaImg = shineImage;
        item->index = i;
        item->ClickCallback = [clicked](int index) { *clicked = index; };
        item->SetShine(false);
        stars.push_back(item);
    }
    co_await engine::NextFrame{};  // the stars start and listen
    // The stars are the row's only children and were added in order, so child 1 is the middle
    // star. Invoking onClick takes the button's own path to ClickCallback instead of writing the
    // index directly.
    if (auto* button = row->GetTransform()->GetChild(1)->GetSceneObject()->GetComponent<engine::Button>()) button->onClick.Invoke();
    // The range test keeps the initial -1 from being used as an index when the click did not
    // arrive.
    if (*clicked >= 0 && *clicked < 3) stars[static_cast<std::size_t>(*clicked)]->SetShine(true);
    line(StringUtils::LinkText("stars: star ", *clicked, " clicked, its shine shown"));

    // An element adapted to the screen's UI scale when it is made.
    engine::RectTransform* scaled = UIObject("ScaledElement", uiParent, {200, 80}, {0, 150});
    made.emplace_back(scaled->GetSceneObject());
    // The component is added while the object is inactive, so it comes to life with the activation
    // two lines below. The scale is read straight after that.
    scaled->GetSceneObject()->SetActive(false);
    scaled->GetSceneObject()->AddComponent<AutoSetUIScaleOrSize>();
    scaled->GetSceneObject()->SetActive(true);
    line("ui scale: element scale " + Xyz(scaled->LocalScale()));

    // A light beam shaped by its settings asset.
    engine::SceneObject* beamObject = Plain("DemoLightbeam", nullptr, {0, 3, 0});
    made.emplace_back(beamObject);
    // Kept inactive until Settings is filled in; activating it earlier would start the beam
    // without its settings path.
    beamObject->SetActive(false);
    auto* beam = beamObject->AddComponent<Lightbeam>();
    beam->Settings = "Settings/DemoLightbeam";
    beamObject->SetActive(true);
    // The mesh stores three indices for each triangle, hence the division: 36 indices are reported
    // as 12 triangles. Without a mesh the line is left out.
    if (const auto& mesh = beam->BeamMesh())
        line(StringUtils::LinkText("light beam: ", mesh->vertices.size(), " vertices, ", mesh->triangles.size() / 3,
                                   " triangles, bounds ", Xyz(mesh->bounds.min()), " to ", Xyz(mesh->bounds.max())));

    // A trail that is cleared when its object is put away.
    engine::SceneObject* comet = Plain("DemoComet", nullptr);
    made.emplace_back(comet);
    auto* trail = comet->AddComponent<engine::TrailRenderer>();
    comet->AddComponent<TrailHelper>();
    // One frame passes after each move, to x 1, 2 and 3, so the trail can record the positions
    // separately instead of seeing just the last.
    for (int i = 1; i <= 3; ++i) {
        comet->GetTransform()->SetPosition({static_cast<float>(i), 0, 0});
        co_await engine::NextFrame{};
    }
    // Read before the object is put away, because the line compares this count with the one left
    // afterwards.
    const int points = trail->PositionCount();
    comet->SetActive(false);
    line(StringUtils::LinkText("trail: ", points, " points while moving, ", trail->PositionCount(), " once put away"));

    // Background pieces scrolled by their caller; the first one far from the flag goes last.
    engine::SceneObject* strip = Plain("DemoBackgroundStrip", nullptr);
    made.emplace_back(strip);
    auto* mover = strip->AddComponent<ZhuiJiBackgroundMoveHelper>();
    // The pieces stand 512 apart at x 0, 512 and 1024. The flag at x 1000 is therefore nearest the
    // third piece and farthest from the first.
    for (float x : {0.0f, 512.0f, 1024.0f}) mover->_targets.emplace_back(Plain("Piece", strip->GetTransform(), {x, 0, 0}));
    mover->flag = Plain("Flag", strip->GetTransform(), {1000, 0, 0});
    // The pointer is taken before the move, since the move may reorder _targets. Comparing it with
    // the back of the list afterwards tells whether this piece went last.
    engine::SceneObject* first = mover->_targets.front().Get();
    mover->SetPostion(50, 0);
    line(StringUtils::LinkText("background: the first piece moved to x ", first->GetTransform()->LocalPosition().x,
                               ", now piece ", mover->_targets.back().Get() == first ? "last" : "first"));

    // A stage map filled from a laid-out map screen.
    engine::SceneObject* map = Plain("DemoStageMap", nullptr);
    made.emplace_back(map);
    auto* down = engine::RectTransform::Ensure(Plain("DownBackground", map->GetTransform()));
    down->SetSizeDelta({720, 1280});
    Named(Plain("1", down), "Game_BG");
    Named(Plain("1", Plain("UpBackground", map->GetTransform())->GetTransform()), "bgrepeat");
    engine::SceneObject* stage = Plain("Stage", map->GetTransform(), {100, 200, 0});
    Plain("Background", stage->GetTransform(), {5, 6, 0});
    Plain("Box", stage->GetTransform(), {-10, 30, 0});
    engine::SceneObject* arrows = Plain("JianTou", stage->GetTransform());
    // Both arrows share one name and differ in sprite and position, so the reported list can show
    // two separate sprite ids.
    Named(Plain("Arrow", arrows->GetTransform()), "Game_bt_NoVideo");
    Named(Plain("Arrow", arrows->GetTransform(), {20, 0, 0}), "Icon_140_Email01");
    FuBenStageMapToolsData record;
    // The map supplies the backgrounds and the stage object supplies one stage entry; the line
    // below reads both parts from the same record.
    record.SetBackground(map);
    record.SetFuBenStageToolsDataBySceneObject(stage);
    // Each id is added with a leading space, which separates it from the words before it in the
    // line. With no stage stored, the list stays empty and the line still prints.
    std::string ids;
    if (!record.StageDatas.empty())
        for (SpriteId id : record.StageDatas[0].JianTouSpriteIds()) ids += " " + std::to_string(static_cast<int>(id));
    line(StringUtils::LinkText("stage map: background ", StageMapSprites::NameOf(record.DownBackgroundSpriteId()), ", ",
                               record.StageDatas.size(), " stage, arrow sprites", ids, ", stored in ",
                               engine::JsonRecord::ToJson(record).size(), " bytes"));

    // Runs after the last report, because the lines above read the live objects. A ref whose
    // object went away during one of the waits is skipped.
    for (auto& go : made)
        if (go) engine::Object::Destroy(go.Get());
}
