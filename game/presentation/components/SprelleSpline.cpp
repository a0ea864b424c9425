/*
 * Builds a curved or straight path through control points and tells where it runs, where it heads
 * and which way is up. Refresh gathers and sorts the points, caches their transforms, picks those
 * that start a segment and samples each one; tangents, up vectors and lengths are then worked out
 * from that. Queries turn tf, 0 to 1 over the whole path, into a segment and a local fraction,
 * then compute the curve or, in the Fast forms, blend stored samples. Moves change the caller's tf
 * and direction and return the new position.
 */
#include "game/presentation/components/SprelleSpline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Application.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "game/core/MathUtils.h"
#include "game/frame/log/LogManager.h"

using engine::Quaternion;
using engine::Vector3;
using engine::Vector3d;

namespace {

// How far ahead (in local fraction) a tangent looks.
constexpr float TangentLookAhead = 0.01f;
// A wrap of a looping or ping-pong move that crosses no distance ends the move there, and so
// does a move longer than this many whole paths: a path of length 0 would wrap for ever.
constexpr int MaxWraps = 64;

Vector3 UpAxis(Quaternion rotation) { return rotation * Vector3::up(); }

// The world axis along which the direction has its smallest component.
Vector3 MinAxis(Vector3 direction) {
    // Ties go to x, then to y: a direction of (0, 0, 1) gives right.
    const float ax = std::fabs(direction.x), ay = std::fabs(direction.y), az = std::fabs(direction.z);
    if (ax <= ay && ax <= az) return Vector3::right();
    if (ay <= az) return Vector3::up();
    return Vector3::forward();
}

// Up made square to the tangent and of length 1; where it lies along the tangent, the axis the
// tangent leans on least stands in.
Vector3 Orthonormal(Vector3 up, Vector3 tangent) {
    const Vector3 t = tangent.normalized();
    // Taking away the part of up that lies along the tangent leaves the square part: up (0, 1, 0)
    // with a tangent halfway between y and z leaves (0, 0.5, -0.5) before it is scaled to length
    // 1.
    Vector3 u = (up - t * Vector3::Dot(up, t)).normalized();
    // A normalized vector has length 1, or 0 if nothing was left of it, so 0.5 tells the two
    // apart.
    if (u.sqrMagnitude() < 0.5f) {
        const Vector3 axis = MinAxis(t);
        u = (axis - t * Vector3::Dot(axis, t)).normalized();
    }
    return u.sqrMagnitude() < 0.5f ? up.normalized() : u;
}

// The up vector carried from one tangent to the next by the turn between them. Tangents that
// are parallel, opposite or zero give no axis; the up vector is then carried on unchanged.
Vector3 Transport(Vector3 up, Vector3 from, Vector3 to) {
    const Vector3 axis = Vector3::Cross(from, to);
    if (axis.sqrMagnitude() < 1e-12f) return up;
    const float cosine = Vector3::Dot(from.normalized(), to.normalized());
    // Rounding can push the cosine just past 1, where acos has no result, hence the clamp.
    const float angle = std::acos(engine::Mathf::Clamp(cosine, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
    return Quaternion::AngleAxis(angle, axis) * up;
}

Vector3 TurnAbout(Vector3 v, Vector3 axis, float degrees) {
    if (degrees == 0 || axis.sqrMagnitude() < 1e-12f) return v;
    return Quaternion::AngleAxis(degrees, axis) * v;
}

// Exact on purpose of its callers: the smallest move of a control point counts as a change, and
// only a true zero counts as zero.
bool SameVector(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Segment

void SprelleSplineSegment::ReadTransform() {
    // Interpolate reads these cached world values, not the transform, so a moved point changes the
    // path only after this has run again.
    engine::Transform* t = GetTransform();
    _position = t->Position();
    _rotation = t->Rotation();
}

// Compares against the last ReadTransform. The values are in world space, so moving a parent
// counts as well; a change of scale alone matters only if it shifts the point.
bool SprelleSplineSegment::TransformChanged() const {
    engine::Transform* t = GetTransform();
    return !SameVector(t->Position(), _position) || !t->Rotation().Equals(_rotation);
}

Vector3 SprelleSplineSegment::Interpolate(float f) const {
    const SprelleSpline* spline = _spline.Get();
    if (!spline) return _position;
    // Fractions outside 0 to 1 stay on the segment's ends; without a spline or a following point
    // the result is the point's own position.
    f = engine::Mathf::Clamp01(f);
    const SprelleSplineSegment* after = spline->NextTransform(this);
    if (!after) return _position;
    const Vector3 p0 = _position, p1 = after->_position;
    if (spline->Interpolation == SprelleInterpolation::Linear) return p0 + (p1 - p0) * f;

    // A curve needs the points on both outer sides to shape its ends. Where one is lacking, the
    // segment falls back to a straight line.
    const SprelleSplineSegment* before = spline->PreviousTransform(this);
    const SprelleSplineSegment* next = spline->NextControlPoint(this);
    const SprelleSplineSegment* afterNext = next ? spline->NextTransform(next) : nullptr;
    if (!before || !afterNext) return p0 + (p1 - p0) * f;
    const Vector3d P0(p0), P1(p1), T0(before->_position), T1(afterNext->_position);
    const double t = f;
    Vector3d a, b, c;
    if (spline->Interpolation == SprelleInterpolation::CatmulRom) {
        // The coefficients of a cubic in t that passes through both points: at t 0 only P0
        // remains, and at t 1 the weights add up to P1 alone.
        a = -0.5 * T0 + 1.5 * P0 - 1.5 * P1 + 0.5 * T1;
        b = T0 - 2.5 * P0 + 2.0 * P1 - 0.5 * T1;
        c = -0.5 * T0 + 0.5 * P1;
    } else {
        double t0 = spline->Tension, t1 = spline->Tension;
        double c0 = spline->Continuity, c1 = spline->Continuity;
        double b0 = spline->Bias, b1 = spline->Bias;
        // The overrides apply to this segment only, each with its own value for the start and for
        // the end.
        if (OverrideGlobalTension) t0 = StartTension, t1 = EndTension;
        if (OverrideGlobalContinuity) c0 = StartContinuity, c1 = EndContinuity;
        if (OverrideGlobalBias) b0 = StartBias, b1 = EndBias;
        // alpha and beta weigh the tangent at P0, gamma and delta the one at P1. With tension,
        // continuity and bias all 0 the four are 1 and the coefficients equal those of the
        // Catmull-Rom branch; tension 1 makes them 0, which gives a straight line with a soft
        // start and stop.
        const double alpha = (1 - t0) * (1 + c0) * (1 + b0);
        const double beta = (1 - t0) * (1 - c0) * (1 - b0);
        const double gamma = (1 - t1) * (1 - c1) * (1 + b1);
        const double delta = (1 - t1) * (1 + c1) * (1 - b1);
        a = -alpha / 2 * T0 + (4 + alpha - beta - gamma) / 2 * P0 + (-4 + beta + gamma - delta) / 2 * P1 +
            delta / 2 * T1;
        b = alpha * T0 + (-6 - 2 * alpha + 2 * beta + gamma) / 2 * P0 + (6 - 2 * beta - gamma + delta) / 2 * P1 -
            delta / 2 * T1;
        c = -alpha / 2 * T0 + (alpha - beta) / 2 * P0 + beta / 2 * P1;
    }
    return (((a * t + b) * t + c) * t + P0).ToVector3();
}

// Relies on the segment list and indices of the last Refresh. A point that starts no segment has
// index -1 and gets null; a closed spline of one segment gets that segment itself.
const SprelleSplineSegment* SprelleSplineSegment::NextSegment() const {
    const SprelleSpline* spline = _spline.Get();
    if (!spline || _segmentIndex < 0) return nullptr;
    const int count = spline->Count();
    if (_segmentIndex + 1 < count) return spline->Item(_segmentIndex + 1);
    return spline->Closed && count > 0 ? spline->Item(0) : nullptr;
}

Vector3 SprelleSplineSegment::GetTangent(float f) const {
    const Vector3 here = Interpolate(f);
    // The direction comes from two nearby positions. At 0.995 the look ahead reaches 1.005, which
    // is read as 0.005 on the next segment; at the end of an open path it looks back instead.
    const float ahead = f + TangentLookAhead;
    if (ahead <= 1) return (Interpolate(ahead) - here).normalized();
    if (const SprelleSplineSegment* next = NextSegment()) return (next->Interpolate(ahead - 1) - here).normalized();
    return (here - Interpolate(f - TangentLookAhead)).normalized();
}

void SprelleSplineSegment::Lookup(float f, std::size_t& index, float& fragment) const {
    // Needs at least two samples, or the unsigned subtraction wraps round; the callers test that
    // first. The index stays at most size - 2 because they also read index + 1.
    const std::size_t last = Approximation.size() - 2;
    // Written as a negated test so that a NaN also lands on the first sample.
    if (!(f > 0)) {
        index = 0;
        fragment = 0;
    } else if (f >= 1) {
        index = last;
        fragment = 1;
    } else {
        // With a step size of 0.1, f 0.37 gives 3.7 steps: sample 3 and 0.7 of the way to sample
        // 4.
        const float steps = f / _stepSize;
        index = static_cast<std::size_t>(steps);
        fragment = steps - static_cast<float>(index);
        // Rounding in the division can reach the last sample for an f just below 1.
        if (index > last) {
            index = last;
            fragment = 1;
        }
    }
}

Vector3 SprelleSplineSegment::InterpolateFast(float f) const {
    // A point that starts no segment has no samples and answers with its own position.
    if (Approximation.size() < 2) return _position;
    std::size_t i = 0;
    float fragment = 0;
    Lookup(f, i, fragment);
    return Vector3::LerpUnclamped(Approximation[i], Approximation[i + 1], fragment);
}

Vector3 SprelleSplineSegment::GetTangentFast(float f) const {
    // Lookup takes its index from the size of Approximation, so the tangent list must be just as
    // long.
    if (ApproximationT.size() < 2 || ApproximationT.size() != Approximation.size()) return Vector3::zero();
    std::size_t i = 0;
    float fragment = 0;
    Lookup(f, i, fragment);
    // The blend is not scaled back to length 1: between tangents that differ it comes out shorter,
    // so use it as a direction.
    return Vector3::LerpUnclamped(ApproximationT[i], ApproximationT[i + 1], fragment);
}

Vector3 SprelleSplineSegment::GetUpFast(float f) const {
    if (ApproximationUp.size() < 2 || ApproximationUp.size() != Approximation.size()) return Vector3::up();
    std::size_t i = 0;
    float fragment = 0;
    Lookup(f, i, fragment);
    return Vector3::LerpUnclamped(ApproximationUp[i], ApproximationUp[i + 1], fragment);
}

// ---------------------------------------------------------------------------------------------
// Building

SprelleSpline* SprelleSpline::Create() {
    auto* spline = engine::SceneObject::Create("Sprelle Spline")->AddComponent<SprelleSpline>();
    spline->Add(std::vector<Vector3>{Vector3::zero()});
    return spline;
}

std::vector<SprelleSplineSegment*> SprelleSpline::Add(const std::vector<Vector3>& controlPoints) {
    std::vector<SprelleSplineSegment*> added;
    added.reserve(controlPoints.size());
    for (const Vector3& position : controlPoints) {
        // Each point is added without a refresh and the path is rebuilt once after the loop.
        // ReadTransform runs again because the inner Add cached the position from before
        // SetPosition.
        SprelleSplineSegment* point = Add(nullptr, false);
        point->GetTransform()->SetPosition(position);
        point->ReadTransform();
        added.push_back(point);
    }
    Refresh(AutoRefreshLength, AutoRefreshOrientation, false);
    return added;
}

SprelleSplineSegment* SprelleSpline::Add(SprelleSplineSegment* insertAfter, bool refresh) {
    // Dropped before the search, since erasing would invalidate the iterator that the insert below
    // uses.
    std::erase_if(_controlPoints, [](const auto& p) { return !p || p->IsPendingDestroy(); });
    auto at = std::find(_controlPoints.begin(), _controlPoints.end(), insertAfter);
    // A null or unknown insertAfter means the new point goes to the end of the list, at the world
    // origin.
    if (!insertAfter || at == _controlPoints.end()) insertAfter = nullptr;

    Vector3 position = Vector3::zero();
    if (insertAfter) {
        // The new point goes to the middle of the curve if a segment starts here, else halfway to
        // the next point, else onto insertAfter itself.
        if (IsValidSegment(insertAfter)) {
            position = insertAfter->Interpolate(0.5f);
        } else if (const SprelleSplineSegment* next = NextControlPoint(insertAfter)) {
            position = (insertAfter->_position + next->_position) * 0.5f;
        } else {
            position = insertAfter->_position;
        }
    }

    auto* object = engine::SceneObject::Create("NewCP");
    object->GetTransform()->SetParent(GetTransform(), false);
    object->GetTransform()->SetPosition(position);
    auto* point = object->AddComponent<SprelleSplineSegment>();
    point->_spline = this;
    point->_stepSize = _stepSize;
    point->ReadTransform();
    if (insertAfter) _controlPoints.insert(at + 1, point);
    else _controlPoints.emplace_back(point);
    // Needed before any Refresh, which sorts by name: left as "NewCP", the point would sort behind
    // every "CP" name and lose its place.
    Renumber();
    if (refresh) Refresh(AutoRefreshLength, AutoRefreshOrientation, false);
    return point;
}

// Three digits make name order equal list order up to CP999: CP002 sorts before CP010, where CP2
// would sort after CP10. Entries must be alive, which Add ensures by erasing the others first.
void SprelleSpline::Renumber() {
    for (std::size_t i = 0; i < _controlPoints.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "CP%03zu", i);
        _controlPoints[i]->GetSceneObject()->SetName(name);
        _controlPoints[i]->_controlPointIndex = static_cast<int>(i);
    }
}

engine::Transform* SprelleSpline::AddAimedPoint(bool refresh) {
    auto* object = engine::SceneObject::Create(AimedPointName);
    engine::Transform* aimed = object->GetTransform();
    aimed->SetParent(GetTransform(), false);
    AimedPoint = aimed;
    // Searched from the back, so the aimed point starts at the last control point still alive;
    // with none it stays where it was created.
    for (auto it = _controlPoints.rbegin(); it != _controlPoints.rend(); ++it)
        if (*it) {
            aimed->SetLocalPosition((*it)->GetTransform()->LocalPosition());
            break;
        }
    if (refresh) Refresh(AutoRefreshLength, AutoRefreshOrientation, false);
    return aimed;
}

void SprelleSpline::Clear() {
    for (const auto& point : _controlPoints) {
        if (!point) continue;
        // During play the objects live on until the end of the frame, outside play they go at
        // once.
        if (engine::Application::IsPlaying()) engine::Object::Destroy(point->GetSceneObject());
        else engine::Object::DestroyImmediate(point->GetSceneObject());
    }
    _controlPoints.clear();
    // The list is now empty, so Refresh looks for points among the children again; it skips those
    // waiting for destruction, or the cleared points would come back.
    Refresh(AutoRefreshLength, AutoRefreshOrientation, false);
}

void SprelleSpline::Refresh(bool refreshLength, bool refreshOrientation, bool skipIfInitialized) {
    if (skipIfInitialized && IsInitialized) return;
    int granularity = Granularity;
    if (granularity < 1) {
        LogManager::LogError("SprelleSpline ", GetSceneObject()->Name(), ": Granularity ", granularity,
                             " is below 1, using 1");
        granularity = 1;
    }
    // Granularity counts steps, not samples: 20 gives a step of 0.05 and 21 samples per segment.
    _stepSize = 1.0f / static_cast<float>(granularity);

    // A point whose destruction waits for the frame's end is gone for the path already.
    auto gone = [](const engine::Ref<SprelleSplineSegment>& p) { return !p || p->IsPendingDestroy(); };
    std::erase_if(_controlPoints, gone);
    // Children are searched only when no point is known, so a point placed in the scene by hand is
    // not picked up while the list still has entries.
    if (_controlPoints.empty()) {
        for (SprelleSplineSegment* point : GetSceneObject()->GetComponentsInChildren<SprelleSplineSegment>(true))
            if (!point->IsPendingDestroy()) _controlPoints.emplace_back(point);
        engine::Transform* aimed = GetTransform()->Find(AimedPointName);
        if (aimed && aimed->Parent() != GetTransform()) aimed = nullptr;
        if (!aimed && !_controlPoints.empty()) aimed = _controlPoints.back()->GetTransform();
        AimedPoint = aimed;
        if (aimed) AimedPointPosition = aimed->Position();
    }

    // Object names decide the order of the path, compared as text; equal names keep their present
    // order.
    std::stable_sort(_controlPoints.begin(), _controlPoints.end(), [](const auto& a, const auto& b) {
        return a->GetSceneObject()->Name() < b->GetSceneObject()->Name();
    });
    _segments.clear();
    // This pass has to finish for every point before the next begins: building a segment reads the
    // cached positions and indices of its neighbours.
    for (std::size_t i = 0; i < _controlPoints.size(); ++i) {
        SprelleSplineSegment& point = *_controlPoints[i];
        point._spline = this;
        point._controlPointIndex = static_cast<int>(i);
        point._stepSize = _stepSize;
        point._segmentIndex = -1;
        point.ReadTransform();
    }
    for (const auto& ref : _controlPoints) {
        SprelleSplineSegment& point = *ref;
        if (!IsValidSegment(&point)) {
            // Empty samples make the fast queries fall back to their defaults, since those test
            // this list's size.
            point.Approximation.clear();
            continue;
        }
        point._segmentIndex = static_cast<int>(_segments.size());
        _segments.push_back(ref);
        BuildApproximation(point, granularity);
    }
    // Runs after all segments are numbered and listed, because a tangent at a segment's end looks
    // into the next one. Up vectors are carried along the tangents, so tangents come first.
    if (refreshOrientation) {
        RefreshTangents();
        RefreshUpVectors();
    }
    if (refreshLength) RefreshLengths();
    // Listeners find the rebuilt samples, but during a first refresh IsInitialized is still false
    // for them.
    OnRefresh.Invoke(this);
    IsInitialized = true;
}

void SprelleSpline::BuildApproximation(SprelleSplineSegment& segment, int granularity) {
    const std::size_t n = static_cast<std::size_t>(granularity) + 1;
    segment.Approximation.assign(n, Vector3::zero());
    // Both ends are copied from the points rather than computed, so neighbouring segments meet in
    // exactly the same position. The next point exists because Refresh builds valid segments only.
    segment.Approximation[0] = segment._position;
    segment.Approximation[n - 1] = NextTransform(&segment)->_position;
    for (int i = 1; i < granularity; ++i)
        segment.Approximation[static_cast<std::size_t>(i)] =
            segment.Interpolate(static_cast<float>(i) / static_cast<float>(granularity));
    // Left as they were when not refreshed now, but always as long as the points.
    segment.ApproximationT.resize(n);
    // New entries start as up rather than zero, which keeps them usable for a look rotation when
    // orientation is not refreshed.
    segment.ApproximationUp.resize(n, Vector3::up());
    segment.ApproximationDistances.resize(n);
}

void SprelleSpline::RefreshTangents() {
    for (const auto& ref : _segments) {
        SprelleSplineSegment& s = *ref;
        for (std::size_t i = 0; i < s.ApproximationT.size(); ++i)
            s.ApproximationT[i] = s.GetTangent(static_cast<float>(i) * _stepSize);
    }
    // Smoothed joints: the tangents that meet at the point become their average; the first
    // point decides for the joint where a closed spline wraps.
    const std::size_t count = _segments.size();
    for (std::size_t k = 0; k < count; ++k) {
        SprelleSplineSegment& s = *_segments[k];
        if (!s.SmoothEdgeTangent) continue;
        SprelleSplineSegment* previous = k > 0 ? _segments[k - 1].Get() : (Closed ? _segments[count - 1].Get() : nullptr);
        // A closed spline with a single segment would be its own neighbour and is left alone.
        if (!previous || previous == &s || NextControlPoint(previous) != &s) continue;
        // Written to both sides of the joint, so a lookup from either segment gives the same value
        // there.
        const Vector3 average = (previous->ApproximationT.back() + s.ApproximationT.front()) * 0.5f;
        previous->ApproximationT.back() = average;
        s.ApproximationT.front() = average;
    }
}

void SprelleSpline::RefreshUpVectors() {
    if (_segments.empty()) return;
    SprelleSplineSegment& first = *_segments.front();
    const Vector3 firstTangent = first.ApproximationT.front();
    Vector3 up = InitialUpVector == SprelleInitialUpDefinition::MinAxis ? MinAxis(firstTangent)
                                                                         : UpAxis(first._rotation);
    // The starting up vector must be square to the first tangent, as the later steps only turn it
    // along and do not straighten it.
    up = Orthonormal(up, firstTangent);

    const float steps = static_cast<float>(first.Approximation.size() - 1);
    float swirl = 0;
    // Degrees per sample step. One turn with 10 steps gives 36 on each segment; spread over a
    // spline of 4 segments it gives 9.
    if (Swirl == SprelleOrientationSwirl::Segment) swirl = SwirlTurns * 360.0f / steps;
    else if (Swirl == SprelleOrientationSwirl::Spline)
        swirl = SwirlTurns * 360.0f / static_cast<float>(_segments.size()) / steps;

    for (const auto& ref : _segments) {
        SprelleSplineSegment& s = *ref;
        const std::size_t n = s.ApproximationUp.size();
        if (Orientation == SprelleOrientation::ControlPoints) {
            // Here the points' own rotations decide: the up axis is blended from this point to the
            // next, and tangents and swirl play no part.
            const Vector3 from = UpAxis(s._rotation), to = UpAxis(NextTransform(&s)->_rotation);
            for (std::size_t i = 0; i < n; ++i)
                s.ApproximationUp[i] = Vector3::Lerp(from, to, static_cast<float>(i) * _stepSize);
            up = s.ApproximationUp[n - 1];
            continue;
        }
        s.ApproximationUp[0] = up;
        for (std::size_t i = 1; i < n; ++i) {
            if (Orientation == SprelleOrientation::Tangent) {
                // First follow the bend of the path, then add the swirl about the new tangent; the
                // result is the starting value for the next step and the next segment.
                up = Transport(up, s.ApproximationT[i - 1], s.ApproximationT[i]);
                up = TurnAbout(up, s.ApproximationT[i], swirl);
            }
            // With neither Tangent nor ControlPoints orientation, the starting up vector is
            // repeated unchanged.
            s.ApproximationUp[i] = up;
        }
    }

    if (Closed && Orientation == SprelleOrientation::Tangent) {
        // Spread the mismatch where the frame meets itself over every step, so that it closes.
        const Vector3 start = first.ApproximationUp.front();
        SprelleSplineSegment& last = *_segments.back();
        const Vector3 axis = last.ApproximationT.back().normalized();
        const Vector3 end = last.ApproximationUp.back();
        // The signed angle, from -180 to 180 degrees, that turns the last up vector onto the first
        // about the closing tangent. A plain arc cosine would lose the direction of the turn.
        const float angle = std::atan2(Vector3::Dot(Vector3::Cross(end, start), axis), Vector3::Dot(end, start)) *
                            engine::Mathf::Rad2Deg;
        const float total = static_cast<float>(_segments.size()) * steps;
        float step = 0;
        for (const auto& ref : _segments) {
            SprelleSplineSegment& s = *ref;
            for (std::size_t i = 1; i < s.ApproximationUp.size(); ++i)
                s.ApproximationUp[i] = TurnAbout(s.ApproximationUp[i], s.ApproximationT[i], angle * (step + static_cast<float>(i)) / total);
            step += steps;
        }
        // Copied rather than turned, so rounding leaves no gap at the closing point.
        last.ApproximationUp.back() = start;
    }
}

// Lengths are sums of straight pieces between samples, so a finer Granularity comes closer to the
// true curve. Distance is the path length before a segment: lengths 4 and 6 give distances 0 and 4
// and a total of 10.
void SprelleSpline::RefreshLengths() {
    Length = 0;
    float distance = 0;
    for (const auto& ref : _segments) {
        SprelleSplineSegment& s = *ref;
        s.ApproximationDistances[0] = 0;
        for (std::size_t i = 0; i + 1 < s.Approximation.size(); ++i)
            s.ApproximationDistances[i + 1] =
                s.ApproximationDistances[i] + Vector3::Distance(s.Approximation[i], s.Approximation[i + 1]);
        s.Length = s.ApproximationDistances.back();
        s.Distance = distance;
        distance += s.Length;
        Length += s.Length;
    }
}

void SprelleSpline::RefreshToAimedTarget() {
    // While the target is missing or inactive, the last DestPosition stays in use.
    if (engine::Transform* dest = DestTransform.Get(); dest && dest->GetSceneObject()->ActiveInHierarchy())
        DestPosition = dest->Position();
    engine::Transform* t = GetTransform();
    t->SetLocalPosition(SourcePosition);
    const Vector3 v = DestPosition + DestOffset - SourcePosition;
    t->SetEulerAngles(Quaternion::LookRotation(v).eulerAngles());
    const float aimed = AimedPointPosition.magnitude();
    // An AimedPointPosition of length 10 and a target 25 away give a scale of 2.5. A zero aimed
    // position has no length to compare with and leaves the scale at 1.
    const float k = SameVector(AimedPointPosition, Vector3::zero()) ? 1.0f : MathUtils::SafeDivideFloat(v.magnitude(), aimed);
    t->SetLocalScale({k, k, k});
}

// ---------------------------------------------------------------------------------------------
// Automatic refresh

void SprelleSpline::Start() { Refresh(AutoRefreshLength, AutoRefreshOrientation, true); }

// Makes the next Update after enabling rebuild the path; until then a SplineWalker on it stands
// still.
void SprelleSpline::OnDisable() { IsInitialized = false; }

void SprelleSpline::Update() {
    if (!IsInitialized) {
        Refresh(AutoRefreshLength, AutoRefreshOrientation, false);
        return;
    }
    if (!AutoRefresh) return;
    // One changed point rebuilds everything. The loop has to end there, because Refresh may erase
    // from and sorts the list being walked.
    for (const auto& point : _controlPoints)
        if (point && point->TransformChanged()) {
            Refresh(AutoRefreshLength, AutoRefreshOrientation, false);
            return;
        }
}

void SprelleSpline::LateUpdate() {
    // Comes after Update, so with AutoRefresh on, the points this moves are noticed in the next
    // frame's Update.
    if (engine::Transform* dest = DestTransform.Get(); dest && dest->GetSceneObject()->ActiveInHierarchy())
        RefreshToAimedTarget();
}

// ---------------------------------------------------------------------------------------------
// Queries

SprelleSplineSegment* SprelleSpline::Item(int index) const {
    // Null for an index out of range and also for a segment destroyed since the last refresh.
    return index >= 0 && index < Count() ? _segments[static_cast<std::size_t>(index)].Get() : nullptr;
}

std::vector<SprelleSplineSegment*> SprelleSpline::Segments() const {
    std::vector<SprelleSplineSegment*> out;
    // Destroyed entries are left out, so positions in this list can differ from the indices that
    // Item takes.
    for (const auto& s : _segments)
        if (s) out.push_back(s.Get());
    return out;
}

std::vector<SprelleSplineSegment*> SprelleSpline::ControlPoints() const {
    std::vector<SprelleSplineSegment*> out;
    for (const auto& p : _controlPoints)
        if (p) out.push_back(p.Get());
    return out;
}

SprelleSplineSegment* SprelleSpline::NextControlPoint(const SprelleSplineSegment* point) const {
    const int count = ControlPointCount();
    const int i = point->_controlPointIndex;
    // The stored index counts only if the list still holds this very point there; a removed or
    // shifted point has no neighbour until it is renumbered.
    if (i < 0 || i >= count || _controlPoints[static_cast<std::size_t>(i)].Get() != point) return nullptr;
    if (i + 1 < count) return _controlPoints[static_cast<std::size_t>(i + 1)].Get();
    return Closed ? _controlPoints.front().Get() : nullptr;
}

SprelleSplineSegment* SprelleSpline::PreviousControlPoint(const SprelleSplineSegment* point) const {
    const int count = ControlPointCount();
    const int i = point->_controlPointIndex;
    if (i < 0 || i >= count || _controlPoints[static_cast<std::size_t>(i)].Get() != point) return nullptr;
    if (i > 0) return _controlPoints[static_cast<std::size_t>(i - 1)].Get();
    // Going back from the first point of a closed spline leads to the last one.
    return Closed ? _controlPoints.back().Get() : nullptr;
}

const SprelleSplineSegment* SprelleSpline::NextTransform(const SprelleSplineSegment* point) const {
    if (const SprelleSplineSegment* next = NextControlPoint(point)) return next;
    // At an open end the point stands in for its own missing neighbour, so curves can reach the
    // outermost points. A linear path has no use for that, and null there means that no segment
    // follows.
    return AutoEndTangents && Interpolation != SprelleInterpolation::Linear ? point : nullptr;
}

const SprelleSplineSegment* SprelleSpline::PreviousTransform(const SprelleSplineSegment* point) const {
    if (const SprelleSplineSegment* previous = PreviousControlPoint(point)) return previous;
    return AutoEndTangents && Interpolation != SprelleInterpolation::Linear ? point : nullptr;
}

// A linear segment needs a next point; a curved one also needs a neighbour beyond each end. Four
// open points without AutoEndTangents give one curved segment, the middle one; with it they give
// three, and closed they give four.
bool SprelleSpline::IsValidSegment(const SprelleSplineSegment* point) const {
    if (!point) return false;
    if (Interpolation == SprelleInterpolation::Linear) return NextTransform(point) != nullptr;
    const SprelleSplineSegment* next = NextControlPoint(point);
    return PreviousTransform(point) && next && NextTransform(next);
}

SprelleSplineSegment* SprelleSpline::TFToSegment(float tf, float& localF) const {
    localF = 0;
    const int count = Count();
    if (count == 0) return nullptr;
    // Below 0 (or not a number) counts as 0, above 1 as 1: a uniform move's last step can
    // overshoot the end, and the segment list must not be read past its end.
    if (!(tf > 0)) tf = 0;
    if (tf > 1) tf = 1;
    // Each segment takes an equal share of tf, whatever its length: with 4 segments, 0.6 becomes
    // 2.4, which is segment 2 at 0.4.
    const float s = tf * static_cast<float>(count);
    int index = static_cast<int>(std::floor(s));
    localF = s - static_cast<float>(index);
    // Only tf 1 gets here: it becomes the end of the last segment instead of the start of one that
    // does not exist.
    if (index >= count) {
        index = count - 1;
        localF = 1;
    }
    return _segments[static_cast<std::size_t>(index)].Get();
}

Vector3 SprelleSpline::Interpolate(float tf) const {
    float f = 0;
    const SprelleSplineSegment* s = TFToSegment(tf, f);
    return s ? s->Interpolate(f) : Vector3::zero();
}

// Depends on the samples of the last Refresh and runs straight between them, so it can differ a
// little from Interpolate.
Vector3 SprelleSpline::InterpolateFast(float tf) const {
    float f = 0;
    const SprelleSplineSegment* s = TFToSegment(tf, f);
    return s ? s->InterpolateFast(f) : Vector3::zero();
}

Vector3 SprelleSpline::GetTangent(float tf) const {
    float f = 0;
    const SprelleSplineSegment* s = TFToSegment(tf, f);
    return s ? s->GetTangent(f) : Vector3::zero();
}

Vector3 SprelleSpline::GetTangentFast(float tf) const {
    float f = 0;
    const SprelleSplineSegment* s = TFToSegment(tf, f);
    return s ? s->GetTangentFast(f) : Vector3::zero();
}

Vector3 SprelleSpline::GetOrientationUpFast(float tf) const {
    float f = 0;
    const SprelleSplineSegment* s = TFToSegment(tf, f);
    return s ? s->GetUpFast(f) : Vector3::up();
}

Quaternion SprelleSpline::GetOrientationFast(float tf) const {
    float f = 0;
    const SprelleSplineSegment* s = TFToSegment(tf, f);
    if (!s) return Quaternion::identity();
    const Vector3 tangent = s->GetTangentFast(f);
    // Without a direction there is nothing to look along; this covers missing samples and tangents
    // that cancel out in the blend.
    if (tangent.sqrMagnitude() < 1e-10f) return Quaternion::identity();
    return Quaternion::LookRotation(tangent, s->GetUpFast(f));
}

// ---------------------------------------------------------------------------------------------
// Moving along

bool SprelleSpline::ClampTF(float& tf, int& direction, SprelleClamping clamping) {
    // Returns whether tf wrapped, which Clamp never reports. 1.2 becomes 0.2 with Loop, and 0.8
    // with the direction reversed for PingPong. One wrap is done per call, so steps must be
    // shorter than the whole path; exactly 1 is not wrapped.
    switch (clamping) {
        case SprelleClamping::Clamp:
            tf = engine::Mathf::Clamp01(tf);
            return false;
        case SprelleClamping::Loop:
            if (tf > 1) {
                tf -= 1;
                return true;
            }
            if (tf < 0) {
                tf += 1;
                return true;
            }
            return false;
        case SprelleClamping::PingPong:
            if (tf > 1) {
                tf = 2 - tf;
                direction = -direction;
                return true;
            }
            if (tf < 0) {
                tf = -tf;
                direction = -direction;
                return true;
            }
            return false;
    }
    return false;
}

Vector3 SprelleSpline::Move(float& tf, int& direction, float fDistance, SprelleClamping clamping) const {
    // fDistance is a share of tf, not a length, so the same step covers more ground on a long
    // segment than on a short one.
    tf += static_cast<float>(direction) * fDistance;
    ClampTF(tf, direction, clamping);
    return Interpolate(tf);
}

Vector3 SprelleSpline::MoveFast(float& tf, int& direction, float fDistance, SprelleClamping clamping) const {
    tf += static_cast<float>(direction) * fDistance;
    ClampTF(tf, direction, clamping);
    return InterpolateFast(tf);
}

Vector3 SprelleSpline::MoveBy(float& tf, int& direction, float distance, SprelleClamping clamping,
                              float stepSize) const {
    // distance is in world units here, unlike in Move; MoveByFrom turns it into a change of tf.
    return MoveByFrom(tf, direction, distance, clamping, stepSize, false, 0);
}

Vector3 SprelleSpline::MoveByFast(float& tf, int& direction, float distance, SprelleClamping clamping,
                                  float stepSize) const {
    return MoveByFrom(tf, direction, distance, clamping, stepSize, true, 0);
}

Vector3 SprelleSpline::MoveByFrom(float& tf, int& direction, float distance, SprelleClamping clamping,
                                  float stepSize, bool fast, int wraps) const {
    auto at = [this, fast](float t) { return fast ? InterpolateFast(t) : Interpolate(t); };
    const Vector3 p = at(tf);
    // A zero distance leaves tf and direction untouched.
    if (engine::Mathf::Approximately(distance, 0)) return p;
    // The lower bound keeps the probe point apart from the start; a step of 0 would measure no
    // chord and never move.
    const float s = std::max(stepSize, 0.0001f);
    float t1 = tf + s * static_cast<float>(direction);
    if (t1 > 1 || t1 < 0) {
        const float end = t1 > 1 ? 1.0f : 0.0f;
        const Vector3 e = at(end);
        const float d = Vector3::Distance(e, p);
        // The first wrap may cover no distance, since a move can start right on an end; a later
        // one that covers none stops the move.
        const bool wrapsOn = d > 0 || wraps == 0;
        switch (clamping) {
            case SprelleClamping::Clamp:
                // Set before the test, so a forward distance that starts within one probe step of
                // the end finishes on it: with a step of 0.002, from 0.999 the move goes to 1.
                tf = end;
                if (d < distance) return e;
                break;
            case SprelleClamping::Loop:
                if (d < distance) {
                    // Goes on from the opposite end with what is left: 0.5 to the end out of a
                    // distance of 2 leaves 1.5.
                    tf = 1 - end;
                    if (!wrapsOn || wraps >= MaxWraps) return at(tf);
                    return MoveByFrom(tf, direction, distance - d, clamping, stepSize, fast, wraps + 1);
                }
                t1 = end;
                break;
            case SprelleClamping::PingPong:
                if (d < distance) {
                    // Turns round and goes on from the same end, so the rest of the distance leads
                    // back along the path.
                    direction = -direction;
                    tf = end;
                    if (!wrapsOn || wraps >= MaxWraps) return e;
                    return MoveByFrom(tf, direction, distance - d, clamping, stepSize, fast, wraps + 1);
                }
                t1 = end;
                break;
        }
    }
    const float chord = Vector3::Distance(at(t1), p);
    // Scales the probe step to the wanted distance: if 0.002 of tf covers 0.01 units, a distance
    // of 0.05 adds 0.01 to tf. It is one straight estimate, so bends and uneven segments make it
    // approximate. A chord of 0 leaves tf alone instead of dividing by it.
    if (chord != 0) tf += s * distance / chord * static_cast<float>(direction);
    // The step can carry tf past an end the chord did not reach: limited (or wrapped) as a
    // move by fraction is, so that tf stays within 0 .. 1 and a clamped walk ends on 1.
    ClampTF(tf, direction, clamping);
    return at(tf);
}
