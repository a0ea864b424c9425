#pragma once
// A smooth path through the control points under a scene object. Each control point carries a
// segment component; the segment that starts at a point is approximated by `Granularity` + 1
// points, which give the lengths, the fast look-ups and an up-vector frame along the path. A
// total fraction `tf` runs from 0 at the first control point to 1 at the end.
//
// A path can also be built at run time from world positions (Create, Add), and a path template
// drawn from its origin towards a child "AimedPoint" can be placed, turned and scaled so that it
// spans from a source to a destination (RefreshToAimedTarget).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Delegate.h"
#include "engine/Quaternion.h"
#include "engine/Vector.h"

enum class SprelleInterpolation { Linear = 0, CatmulRom = 1, TCB = 2 };
enum class SprelleClamping { Clamp = 0, Loop = 1, PingPong = 2 };
enum class SprelleOrientation { None = 0, Tangent = 1, ControlPoints = 2 };
enum class SprelleOrientationSwirl { None = 0, Segment = 1, Spline = 2 };
enum class SprelleInitialUpDefinition { ControlPoint = 0, MinAxis = 1 };

class SprelleSpline;

// A control point, and the segment that starts at it when it has the neighbours its spline's
// interpolation needs.
class SprelleSplineSegment : public engine::Component {
public:
    bool SynchronizeTCB = true;
    bool SmoothEdgeTangent = false;
    bool OverrideGlobalTension = false;
    bool OverrideGlobalContinuity = false;
    bool OverrideGlobalBias = false;
    float StartTension = 0, StartContinuity = 0, StartBias = 0;
    float EndTension = 0, EndContinuity = 0, EndBias = 0;
    // Kept for templates; nothing at run time reads them.
    std::vector<engine::Vector3> UserValues;

    std::vector<engine::Vector3> Approximation;
    std::vector<float> ApproximationDistances;  // from the segment's start
    std::vector<engine::Vector3> ApproximationUp;
    std::vector<engine::Vector3> ApproximationT;  // tangents
    float Length = 0;
    float Distance = 0;  // of the segment's start from the spline's start

    SprelleSpline* Spline() const { return _spline.Get(); }
    int ControlPointIndex() const { return _controlPointIndex; }
    // -1 when the point starts no valid segment.
    int SegmentIndex() const { return _segmentIndex; }
    // The world position and rotation read at the last refresh.
    engine::Vector3 CachedPosition() const { return _position; }
    engine::Quaternion CachedRotation() const { return _rotation; }

    // The exact curve at the local fraction f (clamped to 0 .. 1).
    engine::Vector3 Interpolate(float f) const;
    // The exact tangent at f: the direction to the curve a little further on.
    engine::Vector3 GetTangent(float f) const;
    // Linear blends of the approximation arrays.
    engine::Vector3 InterpolateFast(float f) const;
    engine::Vector3 GetTangentFast(float f) const;
    engine::Vector3 GetUpFast(float f) const;

    static void Fields(engine::FieldTable<SprelleSplineSegment>& t) {
        t.Field("SynchronizeTCB", &SprelleSplineSegment::SynchronizeTCB)
            .Field("SmoothEdgeTangent", &SprelleSplineSegment::SmoothEdgeTangent)
            .Field("OverrideGlobalTension", &SprelleSplineSegment::OverrideGlobalTension)
            .Field("OverrideGlobalContinuity", &SprelleSplineSegment::OverrideGlobalContinuity)
            .Field("OverrideGlobalBias", &SprelleSplineSegment::OverrideGlobalBias)
            .Field("StartTension", &SprelleSplineSegment::StartTension)
            .Field("StartContinuity", &SprelleSplineSegment::StartContinuity)
            .Field("StartBias", &SprelleSplineSegment::StartBias)
            .Field("EndTension", &SprelleSplineSegment::EndTension)
            .Field("EndContinuity", &SprelleSplineSegment::EndContinuity)
            .Field("EndBias", &SprelleSplineSegment::EndBias)
            .Field("UserValues", &SprelleSplineSegment::UserValues);
    }

private:
    friend class SprelleSpline;
    // Re-reads the placement used for the curve and for change detection.
    void ReadTransform();
    bool TransformChanged() const;
    // The approximation index and the fraction between it and the next entry.
    void Lookup(float f, std::size_t& index, float& fragment) const;
    // The segment that continues this one, or null.
    const SprelleSplineSegment* NextSegment() const;

    engine::Ref<SprelleSpline> _spline;
    engine::Vector3 _position;
    engine::Quaternion _rotation;
    float _stepSize = 0.05f;
    int _controlPointIndex = -1;
    int _segmentIndex = -1;
};
ENGINE_COMPONENT(SprelleSplineSegment);

class SprelleSpline : public engine::Script {
public:
    static constexpr const char* AimedPointName = "AimedPoint";

    engine::Event<SprelleSpline*> OnRefresh;
    SprelleInterpolation Interpolation = SprelleInterpolation::Linear;
    bool Closed = false;
    bool AutoEndTangents = true;
    SprelleInitialUpDefinition InitialUpVector = SprelleInitialUpDefinition::ControlPoint;
    SprelleOrientation Orientation = SprelleOrientation::ControlPoints;
    SprelleOrientationSwirl Swirl = SprelleOrientationSwirl::None;
    float SwirlTurns = 0;
    int Granularity = 20;
    // Editor drawing switches: kept for templates, nothing draws them.
    bool ShowApproximation = false, ShowOrientation = true, ShowTangents = false, ShowUserValues = false,
         ShowGizmos = true;
    bool AutoRefresh = true;
    bool AutoRefreshLength = true;
    bool AutoRefreshOrientation = true;
    int UserValueSize = 0;
    float Tension = 0, Continuity = 0, Bias = 0;
    bool IsInitialized = false;
    float Length = 0;
    engine::Ref<engine::Transform> AimedPoint;
    engine::Vector3 AimedPointPosition;
    engine::Vector3 SourcePosition, DestPosition;
    engine::Ref<engine::Transform> DestTransform;
    engine::Vector3 DestOffset;

    // A new object "Sprelle Spline" with one control point at the world origin.
    static SprelleSpline* Create();
    // Appends one control point per world position, then refreshes once.
    std::vector<SprelleSplineSegment*> Add(const std::vector<engine::Vector3>& controlPoints);
    // A new control point "NewCP": appended at the origin, or inserted after `insertAfter` half
    // way along its segment. Every point is then renamed "CP000", "CP001", ... by its place.
    SprelleSplineSegment* Add(SprelleSplineSegment* insertAfter, bool refresh);
    engine::Transform* AddAimedPoint(bool refresh);
    // Destroys every control point and refreshes; a point only waiting for its destruction
    // is no longer part of the path.
    void Clear();
    void Refresh(bool refreshLength, bool refreshOrientation, bool skipIfInitialized);
    void RefreshToAimedTarget();

    int Count() const { return static_cast<int>(_segments.size()); }
    int ControlPointCount() const { return static_cast<int>(_controlPoints.size()); }
    SprelleSplineSegment* Item(int index) const;
    std::vector<SprelleSplineSegment*> Segments() const;
    std::vector<SprelleSplineSegment*> ControlPoints() const;

    engine::Vector3 Interpolate(float tf) const;
    engine::Vector3 InterpolateFast(float tf) const;
    engine::Vector3 GetTangent(float tf) const;
    engine::Vector3 GetTangentFast(float tf) const;
    engine::Quaternion GetOrientationFast(float tf) const;
    engine::Vector3 GetOrientationUpFast(float tf) const;
    // The segment holding tf (limited to 0 .. 1) and the fraction inside it; null without segments.
    SprelleSplineSegment* TFToSegment(float tf, float& localF) const;

    // Moves tf by a tf amount.
    engine::Vector3 Move(float& tf, int& direction, float fDistance, SprelleClamping clamping) const;
    engine::Vector3 MoveFast(float& tf, int& direction, float fDistance, SprelleClamping clamping) const;
    // Moves tf by a world distance, from the curve's local speed over a chord of tf length stepSize.
    engine::Vector3 MoveBy(float& tf, int& direction, float distance, SprelleClamping clamping,
                           float stepSize) const;
    engine::Vector3 MoveByFast(float& tf, int& direction, float distance, SprelleClamping clamping,
                               float stepSize) const;
    // True when an end was crossed.
    static bool ClampTF(float& tf, int& direction, SprelleClamping clamping);

    // Neighbours in the control point order; a closed spline wraps.
    SprelleSplineSegment* NextControlPoint(const SprelleSplineSegment* point) const;
    SprelleSplineSegment* PreviousControlPoint(const SprelleSplineSegment* point) const;
    // The point whose position follows (or precedes) this one on the curve: the neighbour, or at
    // an open end the point itself when end tangents are automatic and the curve is not linear.
    const SprelleSplineSegment* NextTransform(const SprelleSplineSegment* point) const;
    const SprelleSplineSegment* PreviousTransform(const SprelleSplineSegment* point) const;
    bool IsValidSegment(const SprelleSplineSegment* point) const;

    static void Fields(engine::FieldTable<SprelleSpline>& t) {
        t.Field("Interpolation", &SprelleSpline::Interpolation)
            .Field("Closed", &SprelleSpline::Closed)
            .Field("AutoEndTangents", &SprelleSpline::AutoEndTangents)
            .Field("InitialUpVector", &SprelleSpline::InitialUpVector)
            .Field("Orientation", &SprelleSpline::Orientation)
            .Field("Swirl", &SprelleSpline::Swirl)
            .Field("SwirlTurns", &SprelleSpline::SwirlTurns)
            .Field("Granularity", &SprelleSpline::Granularity)
            .Field("ShowApproximation", &SprelleSpline::ShowApproximation)
            .Field("ShowOrientation", &SprelleSpline::ShowOrientation)
            .Field("ShowTangents", &SprelleSpline::ShowTangents)
            .Field("ShowUserValues", &SprelleSpline::ShowUserValues)
            .Field("ShowGizmos", &SprelleSpline::ShowGizmos)
            .Field("AutoRefresh", &SprelleSpline::AutoRefresh)
            .Field("AutoRefreshLength", &SprelleSpline::AutoRefreshLength)
            .Field("AutoRefreshOrientation", &SprelleSpline::AutoRefreshOrientation)
            .Field("UserValueSize", &SprelleSpline::UserValueSize)
            .Field("Tension", &SprelleSpline::Tension)
            .Field("Continuity", &SprelleSpline::Continuity)
            .Field("Bias", &SprelleSpline::Bias)
            .Field("AimedPoint", &SprelleSpline::AimedPoint)
            .Field("SourcePosition", &SprelleSpline::SourcePosition)
            .Field("DestPosition", &SprelleSpline::DestPosition)
            .Field("DestTransform", &SprelleSpline::DestTransform)
            .Field("DestOffset", &SprelleSpline::DestOffset);
    }

protected:
    void Start() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    friend class SprelleSplineSegment;
    void BuildApproximation(SprelleSplineSegment& segment, int granularity);
    void RefreshTangents();
    void RefreshUpVectors();
    void RefreshLengths();
    void Renumber();
    engine::Vector3 MoveByFrom(float& tf, int& direction, float distance, SprelleClamping clamping, float stepSize,
                               bool fast, int wraps) const;

    std::vector<engine::Ref<SprelleSplineSegment>> _controlPoints;
    std::vector<engine::Ref<SprelleSplineSegment>> _segments;
    float _stepSize = 0.05f;
};
ENGINE_COMPONENT(SprelleSpline);
