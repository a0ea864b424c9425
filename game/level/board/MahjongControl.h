#pragma once
// A tile on the board: its face, its place on the map and its blocking grid position, whether
// it is in the tray and whether it is free. It shows its face and its free or blocked look,
// outlines itself while pressed or hinted, turns a completed tap into PickOneModelSignal and
// flies itself to a place. The board owns the tiles and decides everything else.
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/EventHandlers.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Vector.h"
#include "game/level/leveldata/LevelRecords.h"

class MahjongControl final : public engine::Behaviour,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerExitHandler {
public:
    engine::Ref<engine::SceneObject> imageObj;  // the face plate
    engine::Ref<engine::SceneObject> maskObj;   // dark cover while blocked
    engine::Ref<engine::SceneObject> glowObj;   // the outline
    engine::Ref<engine::Renderer> mesh2;        // the tile body
    std::string matNormal;                      // resource paths of the body's two looks
    std::string matDisable;
    bool IsUnlockShow = false;

    // A press is in progress anywhere on the board.
    static inline bool IsMouseDown = false;

    int TemplateId() const { return _templateID; }
    void SetTemplateId(int face);
    bool IsPicked() const { return _isPicked; }
    void SetIsPicked(bool picked) { _isPicked = picked; }
    bool CanPicked() const { return _canPicked; }
    void SetCanPicked(bool free);
    int BoxIndex = -1;
    engine::Vector3 Place() const { return _place; }
    int Layer = 0;
    int IndexX = 0;
    int IndexY = 0;
    engine::Vector2 MiddlePos;
    bool isEnter = false;
    // Stable within a level: the tile's position in the deal.
    int TileId = 0;

    void SetMaterial();
    void ShowGlow(bool show);
    bool IsGlowing() const { return _glow; }
    void DoOnMouseEnter(bool isPress);
    void DoMouseExit(bool isPress);
    // Places the tile and starts its flight; the flight's length in seconds.
    float SetPos(float x, float y, float z, int layer, bool fromCurrent);
    engine::Vector3 GetDestPos() const;
    engine::Vector3 GetResetPos() const;
    float ResetPos(const MapPosPoint& slot);

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

    static void Fields(engine::FieldTable<MahjongControl>& t) {
        t.Field("imageObj", &MahjongControl::imageObj)
            .Field("maskObj", &MahjongControl::maskObj)
            .Field("glowObj", &MahjongControl::glowObj)
            .Field("mesh2", &MahjongControl::mesh2)
            .Field("matNormal", &MahjongControl::matNormal)
            .Field("matDisable", &MahjongControl::matDisable)
            .Field("IsUnlockShow", &MahjongControl::IsUnlockShow);
    }

protected:
    void Start() override;

private:
    void ApplyBodyLook();

    int _templateID = 0;
    bool _isPicked = false;
    bool _canPicked = true;
    bool _glow = false;
    engine::Vector3 _place;
};
ENGINE_COMPONENT(MahjongControl);

// The preview tiles of the unlock card: shows the faces unlocked at the current level.
class UnlockMahjongControl : public engine::Behaviour {
public:
    std::vector<engine::Ref<MahjongControl>> Mahjongs;
    engine::Ref<engine::Camera> MajCamera;

    void Show(bool show, const std::vector<int>& faceIds);

    static void Fields(engine::FieldTable<UnlockMahjongControl>& t) {
        t.Field("Mahjongs", &UnlockMahjongControl::Mahjongs).Field("MajCamera", &UnlockMahjongControl::MajCamera);
    }

protected:
    void Start() override;
    void OnDestroy() override;
};
ENGINE_COMPONENT(UnlockMahjongControl);
