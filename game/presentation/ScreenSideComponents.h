#pragma once
// Small components that UI and scene templates carry and that act by themselves when their
// object is made, enabled or clicked: a star of a row of stars, the adaptation of an element to
// the screen's UI scale, the notch offset settings, a trail cleared on reuse, and a row of
// background pieces scrolled and recycled by its caller.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Object.h"

namespace engine {
class Image;
class SceneObject;
class TrailRenderer;
}  // namespace engine

class StarItem : public engine::Script {
public:
    // The object carrying the star's button.
    engine::Ref<engine::SceneObject> startItem;
    // The shine.
    engine::Ref<engine::Image> StaImg;
    int index = 0;
    std::function<void(int)> ClickCallback;

    void SetShine(bool isShine);

    static void Fields(engine::FieldTable<StarItem>& t) {
        t.Field("startItem", &StarItem::startItem).Field("StaImg", &StarItem::StaImg).Field("index", &StarItem::index);
    }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Component> _button;
};
ENGINE_COMPONENT(StarItem);

class AutoSetUIScaleOrSize : public engine::Script {
public:
    enum class DirectionType { OnlyHorizontal = 0, OnlyVertical = 1, Both = 2 };

    bool IsScale = true;
    bool IsSingleDirection = false;
    DirectionType DirType = DirectionType::Both;

    static void Fields(engine::FieldTable<AutoSetUIScaleOrSize>& t) {
        t.Field("IsScale", &AutoSetUIScaleOrSize::IsScale)
            .Field("IsSingleDirection", &AutoSetUIScaleOrSize::IsSingleDirection)
            .Field("DirType", &AutoSetUIScaleOrSize::DirType);
    }

protected:
    void Awake() override;
};
ENGINE_COMPONENT(AutoSetUIScaleOrSize);

// Settings of a notch offset; nothing in this game reads them (the desktop has no notch).
class CheckLiuHaiScreen : public engine::Script {
public:
    float OffsetX = 80;
    bool IsChangeWidth = false;
    bool IsLeft = true;

    static void Fields(engine::FieldTable<CheckLiuHaiScreen>& t) {
        t.Field("OffsetX", &CheckLiuHaiScreen::OffsetX)
            .Field("IsChangeWidth", &CheckLiuHaiScreen::IsChangeWidth)
            .Field("IsLeft", &CheckLiuHaiScreen::IsLeft);
    }
};
ENGINE_COMPONENT(CheckLiuHaiScreen);

// Clears its object's trail when the object is made and when it is disabled, so a pooled
// object never draws a streak from where it was before.
class TrailHelper : public engine::Script {
public:
    static void Fields(engine::FieldTable<TrailHelper>&) {}

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ClearTrail();
    engine::Ref<engine::TrailRenderer> _traiObj;
    engine::Ref<engine::TrailRenderer> _tempTraiObj;
};
ENGINE_COMPONENT(TrailHelper);

// Background pieces from left to right; the caller moves them with SetPostion, and the first
// piece, once it is far enough from `flag`, goes to the end of the row.
class ZhuiJiBackgroundMoveHelper : public engine::Script {
public:
    std::vector<engine::Ref<engine::SceneObject>> _targets;
    engine::Ref<engine::SceneObject> flag;
    float _constdis = 960;

    ZhuiJiBackgroundMoveHelper() { _targets.reserve(8); }

    void SetInit(float speed, bool isMove) {
        _speed = speed;
        _isMove = isMove;
    }
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    bool IsMove() const { return _isMove; }
    void SetIsMove(bool isMove) { _isMove = isMove; }
    // Moves every piece left by x; y is not used.
    void SetPostion(float x, float y);
    void Desory() {}

    static void Fields(engine::FieldTable<ZhuiJiBackgroundMoveHelper>& t) {
        t.Field("_targets", &ZhuiJiBackgroundMoveHelper::_targets)
            .Field("flag", &ZhuiJiBackgroundMoveHelper::flag)
            .Field("_constdis", &ZhuiJiBackgroundMoveHelper::_constdis);
    }

private:
    float _speed = 0;
    bool _isMove = false;
    float _currentOffsetX = 0;
};
ENGINE_COMPONENT(ZhuiJiBackgroundMoveHelper);
