#pragma once
// The controller kinds that fly an effect between two transforms (the play's items 0 and 1),
// each end seen as a UI element (UI 2D camera) or a 3D object (UI 3D camera). Before the view's
// group plays, both ends become anchored points of the view's parent, the view is put on the
// start and its anchored-position tween gets start and end. One kind also turns the view from
// the first end's rotation to the second's; another stretches a line from the start point to
// the moving view.
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "game/ui/effects/UIDynamicEffectController.h"

class UIDynamicEffectControllerBetweenTwo : public UIDynamicEffectController {
public:
    using UIDynamicEffectController::UIDynamicEffectController;
    // Items 0 and 1 when they are transforms; a single item is the end, and the start only on
    // the first play. A missing end is logged.
    void GetTwo(engine::Transform*& from, engine::Transform*& to, const UIDynamicEffectModeParams& modeParams) const;
};

class UIDynamicEffectControllerMoveBetweenTwo : public UIDynamicEffectControllerBetweenTwo {
public:
    using UIDynamicEffectControllerBetweenTwo::UIDynamicEffectControllerBetweenTwo;
    bool From2D = false;
    bool To2D = false;
    void SetPlayParam(const UIDynamicEffectModeParams& modeParams) override;

protected:
    // The end's world position as a point of the view's parent rectangle, at depth z.
    engine::Vector3 PointOf(engine::Transform* end, bool is2D, float z) const;
};

template <bool From, bool To>
class UIDynamicEffectControllerMoveEnds : public UIDynamicEffectControllerMoveBetweenTwo {
public:
    UIDynamicEffectControllerMoveEnds(const UIDynamicEffectControllerData& data, UIDynamicEffectName name, TweenGroup* view,
                                      UIDynamicEffectDestroyEvent destroyEvent)
        : UIDynamicEffectControllerMoveBetweenTwo(data, name, view, std::move(destroyEvent)) {
        From2D = From;
        To2D = To;
    }
};

class UIDynamicEffectControllerMove2To2D : public UIDynamicEffectControllerMoveEnds<true, true> {
public:
    using UIDynamicEffectControllerMoveEnds::UIDynamicEffectControllerMoveEnds;
};
class UIDynamicEffectControllerMove2To3D : public UIDynamicEffectControllerMoveEnds<true, false> {
public:
    using UIDynamicEffectControllerMoveEnds::UIDynamicEffectControllerMoveEnds;
};
class UIDynamicEffectControllerMove3To2D : public UIDynamicEffectControllerMoveEnds<false, true> {
public:
    using UIDynamicEffectControllerMoveEnds::UIDynamicEffectControllerMoveEnds;
};
class UIDynamicEffectControllerMove3To3D : public UIDynamicEffectControllerMoveEnds<false, false> {
public:
    using UIDynamicEffectControllerMoveEnds::UIDynamicEffectControllerMoveEnds;
};

class UIDynamicEffectControllerMoveAndRotateBetweenTwo : public UIDynamicEffectControllerMoveBetweenTwo {
public:
    using UIDynamicEffectControllerMoveBetweenTwo::UIDynamicEffectControllerMoveBetweenTwo;
    // The view's first rotation tween, looked up once the view has arrived.
    Tween* RotationTween() const;
};

class UIDynamicEffectControllerMoveAndRotate3To3 : public UIDynamicEffectControllerMoveAndRotateBetweenTwo {
public:
    using UIDynamicEffectControllerMoveAndRotateBetweenTwo::UIDynamicEffectControllerMoveAndRotateBetweenTwo;
    void SetPlayParam(const UIDynamicEffectModeParams& modeParams) override;
};

class UIDynamicEffectControllerLineRenderMove2To2D : public UIDynamicEffectControllerMoveEnds<true, true> {
public:
    using UIDynamicEffectControllerMoveEnds::UIDynamicEffectControllerMoveEnds;
    void SetPlayParam(const UIDynamicEffectModeParams& modeParams) override;
};
