/*
 * Builds splines from control points and checks the curve, its look-up tables and the moves along
 * it. Add or Refresh turns the points into segments and fills their tables of positions,
 * distances, tangents and up vectors; Interpolate evaluates the curve itself, while
 * InterpolateFast blends neighbouring table entries. A place on the path is a total fraction tf
 * from 0 to 1, shared out evenly among the segments whatever their lengths. MoveBy and ClampTF
 * take tf and direction by reference and write the new values back. Frame-bound work, such as
 * noticing moved points, needs a Runtime().Step before the check.
 */
#include "game/presentation/components/SprelleSpline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "tests/support/MathNear.h"
#include "tests/support/TestWorld.h"

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

// Fails on NaN as well as on infinity, the two results that dividing by a zero length can leave in
// a vector.
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class SprelleSplineTest : public WorldTest {
protected:
    // A spline on a fresh object, set up before its points are added.
    SprelleSpline* Spline(SprelleInterpolation interpolation, const std::vector<Vector3>& points, int granularity = 20,
                          bool closed = false) {
        auto* spline = SceneObject::Create("path")->AddComponent<SprelleSpline>();
        spline->Interpolation = interpolation;
        spline->Granularity = granularity;
        spline->Closed = closed;
        // Add builds the segments and their tables at once, so length and positions can be read
        // without stepping a frame.
        spline->Add(points);
        return spline;
    }

    // The Kochanek-Bartels curve written as a cubic Hermite segment with the usual incoming
    // and outgoing tangents, to check the polynomial form against.
    static Vector3 Hermite(Vector3 t0, Vector3 p0, Vector3 p1, Vector3 t1, float tension0, float continuity0,
                           float bias0, float tension1, float continuity1, float bias1, float f) {
        // m0 is the outgoing tangent at p0 and m1 the incoming one at p1; the sign of continuity
        // is swapped between them. With all three values at 0 they become (p1 - t0) / 2 and (t1 -
        // p0) / 2, the Catmull-Rom tangents.
        const Vector3 m0 = (p0 - t0) * ((1 - tension0) * (1 + continuity0) * (1 + bias0) / 2) +
                           (p1 - p0) * ((1 - tension0) * (1 - continuity0) * (1 - bias0) / 2);
        const Vector3 m1 = (p1 - p0) * ((1 - tension1) * (1 - continuity1) * (1 + bias1) / 2) +
                           (t1 - p1) * ((1 - tension1) * (1 + continuity1) * (1 - bias1) / 2);
        const float f2 = f * f, f3 = f2 * f;
        // The weights meet the ends exactly: at f = 0 only p0 is left, at f = 1 only p1, since -2
        // + 3 = 1 and the other three sums are 0.
        return p0 * (2 * f3 - 3 * f2 + 1) + m0 * (f3 - 2 * f2 + f) + p1 * (-2 * f3 + 3 * f2) + m1 * (f3 - f2);
    }
};

TEST_F(SprelleSplineTest, PositionsAndLengthsOfSimplePaths) {
    struct Case {
        const char* name;
        SprelleInterpolation interpolation;
        std::vector<Vector3> points;
        int segments;
        float length;
        float tf;
        Vector3 position;
    } cases[] = {
        {"linear pair", SprelleInterpolation::Linear, {{0, 0, 0}, {10, 0, 0}}, 1, 10, 0.25f, {2.5f, 0, 0}},
        {"linear corner", SprelleInterpolation::Linear, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, 2, 20, 0.75f, {10, 0, 5}},
        // With automatic end tangents a pair is a straight line, run at the cubic's pace.
        {"Catmull-Rom pair", SprelleInterpolation::CatmulRom, {{0, 0, 0}, {10, 0, 0}}, 1, 10, 0.5f, {5, 0, 0}},
        // (-T0 + 9 P0 + 9 P1 - T1) / 16 in the middle of the second of three segments.
        {"Catmull-Rom middle", SprelleInterpolation::CatmulRom, {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}}, 3, -1,
         0.5f, {1.5f, 0.5f, 0}},
        {"linear end", SprelleInterpolation::Linear, {{0, 0, 0}, {10, 0, 0}}, 1, 10, 1, {10, 0, 0}},
    };
    // Each segment takes an equal share of tf. In the corner case 0.75 * 2 = 1.5 is the middle of
    // segment 1, so (10, 0, 5). In the Catmull-Rom middle case x is (0 + 9 + 18 - 3) / 16 = 1.5.
    for (const auto& c : cases) {
        SprelleSpline* s = Spline(c.interpolation, c.points);
        EXPECT_EQ(s->Count(), c.segments) << c.name;
        EXPECT_EQ(s->ControlPointCount(), static_cast<int>(c.points.size())) << c.name;
        // A negative length in the table means that the length is not checked.
        if (c.length >= 0) {
            EXPECT_NEAR(s->Length, c.length, 1e-4f) << c.name;
        }
        EXPECT_TRUE(Near(s->Interpolate(c.tf), c.position, 1e-5f)) << c.name;
        // The looser tolerance allows for the fast read, which runs along chords between table
        // entries and so cuts the corners of a curve.
        EXPECT_TRUE(Near(s->InterpolateFast(c.tf), c.position, 1e-2f)) << c.name;
    }
}

TEST_F(SprelleSplineTest, CatmullRomIsTheTensionContinuityBiasCurveAtZero) {
    const std::vector<Vector3> points{{0, 0, 0}, {3, 1, 2}, {5, -2, 4}, {9, 0, 1}, {12, 3, 3}};
    SprelleSpline* catmull = Spline(SprelleInterpolation::CatmulRom, points);
    SprelleSpline* tcb = Spline(SprelleInterpolation::TCB, points);
    // Adding 0.01 repeatedly rounds, so the bound lies a little above 1 to keep the last sample
    // in. A tf just over 1 counts as the end.
    for (float tf = 0; tf <= 1.0001f; tf += 0.01f) EXPECT_TRUE(Near(catmull->Interpolate(tf), tcb->Interpolate(tf), 1e-5f)) << tf;
    EXPECT_NEAR(catmull->Length, tcb->Length, 1e-4f);
}

TEST_F(SprelleSplineTest, TensionContinuityBiasFollowTheHermiteForm) {
    const std::vector<Vector3> points{{0, 0, 0}, {3, 1, 2}, {5, -2, 4}, {9, 0, 1}};
    // Created without points so that the three values are in place before Add builds the tables.
    SprelleSpline* s = Spline(SprelleInterpolation::TCB, {});
    s->Tension = 0.3f;
    s->Continuity = -0.4f;
    s->Bias = 0.5f;
    s->Add(points);
    // The middle one of three segments has real points on both sides, so no automatic end tangent
    // enters the comparison with Hermite.
    SprelleSplineSegment* middle = s->Item(1);
    ASSERT_NE(middle, nullptr);
    for (float f : {0.0f, 0.2f, 0.5f, 0.9f, 1.0f})
        EXPECT_TRUE(Near(middle->Interpolate(f),
                         Hermite(points[0], points[1], points[2], points[3], 0.3f, -0.4f, 0.5f, 0.3f, -0.4f, 0.5f, f),
                         1e-4f))
            << f;

    // A segment's own start and end values replace the spline's where it overrides them.
    middle->OverrideGlobalTension = true;
    // Interpolate picks up these values without a Refresh. Continuity is not overridden, so the
    // spline's -0.4 still holds at both ends in the expected curve.
    middle->StartTension = -0.2f;
    middle->EndTension = 0.7f;
    middle->OverrideGlobalBias = true;
    middle->StartBias = 0.1f;
    middle->EndBias = -0.6f;
    for (float f : {0.2f, 0.5f, 0.9f})
        EXPECT_TRUE(Near(middle->Interpolate(f),
                         Hermite(points[0], points[1], points[2], points[3], -0.2f, -0.4f, 0.1f, 0.7f, -0.4f, -0.6f, f),
                         1e-4f))
            << f;

    // Full tension pulls every segment onto its chord.
    s->Tension = 1;
    // With the overrides still on, the segment's own -0.2 and 0.7 would win over the spline's
    // tension. At tension 1 the factor 1 - tension is 0, so both tangents vanish and only the
    // blend of the two end points is left.
    middle->OverrideGlobalTension = middle->OverrideGlobalBias = false;
    const Vector3 mid = middle->Interpolate(0.3f);
    // The cross product with the chord is zero only when the point lies on the chord's line. The
    // pace along it is not checked.
    EXPECT_NEAR(Vector3::Cross(mid - points[1], points[2] - points[1]).magnitude(), 0, 1e-4f);
}

TEST_F(SprelleSplineTest, ApproximationHoldsCurvePointsAndTheirDistances) {
    SprelleSpline* s = Spline(SprelleInterpolation::CatmulRom, {{0, 0, 0}, {4, 0, 3}, {8, 2, 0}}, 4);
    ASSERT_EQ(s->Count(), 2);
    float sum = 0;
    for (SprelleSplineSegment* seg : s->Segments()) {
        // A granularity of 4 cuts the segment into four pieces, which need five entries because
        // both ends are stored.
        ASSERT_EQ(seg->Approximation.size(), 5u);
        for (int i = 0; i <= 4; ++i) EXPECT_TRUE(Near(seg->Approximation[i], seg->Interpolate(i / 4.0f), 1e-5f)) << i;
        // ApproximationDistances starts again at 0 in each segment and adds up the chords between
        // entries. Distance holds where the segment begins on the whole path, so the two together
        // give a place in world units.
        EXPECT_EQ(seg->ApproximationDistances[0], 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(seg->ApproximationDistances[i + 1] - seg->ApproximationDistances[i],
                        Vector3::Distance(seg->Approximation[i], seg->Approximation[i + 1]), 1e-5f);
        EXPECT_FLOAT_EQ(seg->Length, seg->ApproximationDistances[4]);
        EXPECT_FLOAT_EQ(seg->Distance, sum);
        sum += seg->Length;
    }
    EXPECT_FLOAT_EQ(s->Length, sum);
    // Fast look-ups blend neighbouring entries: half way between the first two of segment 0.
    SprelleSplineSegment* first = s->Item(0);
    // tf 0.0625 on two segments is local 0.125, and times 4 pieces that is 0.5, half way from
    // entry 0 to entry 1.
    EXPECT_TRUE(Near(s->InterpolateFast(0.0625f), (first->Approximation[0] + first->Approximation[1]) * 0.5f, 1e-5f));
    // Local fractions outside 0 to 1 are held at the first or last entry, so the table is not read
    // out of range.
    EXPECT_TRUE(Near(first->InterpolateFast(-1), first->Approximation[0]));
    EXPECT_TRUE(Near(first->InterpolateFast(2), first->Approximation[4]));
}

TEST_F(SprelleSplineTest, ControlPointsAreOrderedByName) {
    auto* root = SceneObject::Create("path");
    auto* s = root->AddComponent<SprelleSpline>();
    // Created out of order on purpose: the path has to follow the names and not the order in which
    // the children were added.
    const std::pair<const char*, Vector3> points[] = {{"CP002", {20, 0, 0}}, {"CP000", {0, 0, 0}}, {"CP001", {10, 0, 0}}};
    for (const auto& [name, position] : points) {
        auto* o = SceneObject::Create(name);
        o->GetTransform()->SetParent(root->GetTransform(), false);
        o->GetTransform()->SetPosition(position);
        o->AddComponent<SprelleSplineSegment>();
    }
    // Points attached by hand don't pass through Add, so the path is built by an explicit Refresh.
    s->Refresh(true, true, false);
    std::vector<std::string> names;
    for (SprelleSplineSegment* p : s->ControlPoints()) names.push_back(p->GetSceneObject()->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"CP000", "CP001", "CP002"}));
    EXPECT_TRUE(Near(s->Interpolate(0.25f), {5, 0, 0}));
    EXPECT_NEAR(s->Length, 20, 1e-4f);
}

TEST_F(SprelleSplineTest, TotalFractionToSegment) {
    SprelleSpline* s = Spline(SprelleInterpolation::Linear, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    ASSERT_EQ(s->Count(), 3);
    struct Case {
        float tf;
        int segment;
        float localF;
    } cases[] = {{1, 2, 1}, {-0.5f, 0, 0}, {0.5f, 1, 0.5f}, {0.9f, 2, 0.7f}, {0, 0, 0},
                 // Beyond the end counts as the end: the list is never read past its last segment.
                 {1.5f, 2, 1}, {7, 2, 1}, {NAN, 0, 0}};
    // The fraction is multiplied by the three segments: 0.9 * 3 = 2.7 is segment 2 at 0.7. A tf of
    // 1 would give segment 3 at 0, which doesn't exist, so it is read as segment 2 at 1. NaN falls
    // back to the start.
    for (const auto& c : cases) {
        float localF = -1;
        SprelleSplineSegment* seg = s->TFToSegment(c.tf, localF);
        ASSERT_NE(seg, nullptr) << c.tf;
        EXPECT_EQ(seg->SegmentIndex(), c.segment) << c.tf;
        EXPECT_NEAR(localF, c.localF, 1e-5f) << c.tf;
    }
    EXPECT_TRUE(Near(s->Interpolate(1.5f), {3, 0, 0}));
    EXPECT_TRUE(Near(s->InterpolateFast(1.5f), {3, 0, 0}));

    SprelleSpline* empty = Spline(SprelleInterpolation::Linear, {});
    // Preset to -1 so that the 0 checked below must have been written by the call, even though no
    // segment is found.
    float localF = -1;
    EXPECT_EQ(empty->TFToSegment(0.5f, localF), nullptr);
    EXPECT_EQ(localF, 0);
    EXPECT_TRUE(Near(empty->Interpolate(0.5f), Vector3::zero()));
    EXPECT_TRUE(empty->GetOrientationFast(0.5f).Equals(Quaternion::identity()));
}

TEST_F(SprelleSplineTest, ClampTFAtTheEnds) {
    struct Case {
        SprelleClamping clamping;
        float tf;
        float expected;
        int direction;
        bool crossed;
    } cases[] = {
        {SprelleClamping::PingPong, 1.2f, 0.8f, -1, true}, {SprelleClamping::PingPong, -0.2f, 0.2f, -1, true},
        {SprelleClamping::Loop, -0.25f, 0.75f, 1, true},   {SprelleClamping::Loop, 1.25f, 0.25f, 1, true},
        {SprelleClamping::Loop, 0.5f, 0.5f, 1, false},     {SprelleClamping::Clamp, 1.3f, 1, 1, false},
        {SprelleClamping::Clamp, -0.3f, 0, 1, false},      {SprelleClamping::PingPong, 1, 1, 1, false},
    };
    // Loop moves tf by 1, so 1.25 becomes 0.25, and PingPong mirrors it, so 1.2 becomes 0.8.
    // Bouncing flips whatever direction came in; it isn't derived from the end that was crossed.
    // The result is true for a wrap or a bounce and stays false for Clamp, even when Clamp cut tf
    // back. A tf of exactly 1 has not crossed.
    for (const auto& c : cases) {
        float tf = c.tf;
        int direction = 1;
        EXPECT_EQ(SprelleSpline::ClampTF(tf, direction, c.clamping), c.crossed) << c.tf;
        EXPECT_NEAR(tf, c.expected, 1e-6f) << c.tf;
        EXPECT_EQ(direction, c.direction) << c.tf;
    }
}

TEST_F(SprelleSplineTest, MoveByWalksWorldDistances) {
    struct Case {
        const char* name;
        SprelleClamping clamping;
        float tf;
        int direction;
        float distance;
        float tfAfter;
        int directionAfter;
        Vector3 position;
    } cases[] = {
        {"inside", SprelleClamping::Clamp, 0, 1, 2.5f, 0.25f, 1, {2.5f, 0, 0}},
        {"backwards", SprelleClamping::Clamp, 0.5f, -1, 1, 0.4f, -1, {4, 0, 0}},
        {"clamped at the end", SprelleClamping::Clamp, 0.95f, 1, 3, 1, 1, {10, 0, 0}},
        {"looping over the end", SprelleClamping::Loop, 0.9f, 1, 3, 0.2f, 1, {2, 0, 0}},
        {"bouncing off the end", SprelleClamping::PingPong, 0.9f, 1, 3, 0.8f, -1, {8, 0, 0}},
        {"bouncing off the start", SprelleClamping::PingPong, 0.1f, -1, 3, 0.2f, 1, {2, 0, 0}},
        // The end lies within the chord step: the rest of the distance goes on from the other end.
        {"wrapping at the very end", SprelleClamping::Loop, 0.9995f, 1, 3, 0.2995f, 1, {2.995f, 0, 0}},
        {"bouncing at the very end", SprelleClamping::PingPong, 0.9995f, 1, 3, 0.7005f, -1, {7.005f, 0, 0}},
        {"no distance", SprelleClamping::Clamp, 0.3f, 1, 0, 0.3f, 1, {3, 0, 0}},
    };
    SprelleSpline* s = Spline(SprelleInterpolation::Linear, {{0, 0, 0}, {10, 0, 0}});
    // On this line of length 10 one unit is 0.1 of tf, for the exact and the fast walk alike.
    // Looping from 0.9 by 3 units gives 1.2, so 0.2. From 0.9995 only 0.005 units are left before
    // the end, and the other 2.995 are walked from the start, which gives 0.2995.
    for (bool fast : {false, true})
        for (const auto& c : cases) {
            float tf = c.tf;
            int direction = c.direction;
            Vector3 p = fast ? s->MoveByFast(tf, direction, c.distance, c.clamping, 0.002f)
                             : s->MoveBy(tf, direction, c.distance, c.clamping, 0.002f);
            EXPECT_NEAR(tf, c.tfAfter, 1e-4f) << c.name << (fast ? " fast" : "");
            EXPECT_EQ(direction, c.directionAfter) << c.name;
            EXPECT_TRUE(Near(p, c.position, 1e-3f)) << c.name;
        }

    // A curve is walked at its own pace: equal distances, not equal fractions.
    SprelleSpline* curve = Spline(SprelleInterpolation::CatmulRom, {{0, 0, 0}, {4, 0, 2}, {8, 0, 0}, {12, 0, 2}});
    float tf = 0;
    int direction = 1;
    // A move by 0 returns the point at tf and leaves tf as it is, which gives the first position
    // to measure from.
    Vector3 before = curve->MoveBy(tf, direction, 0, SprelleClamping::Clamp, 0.002f);
    float lastStep = 0;
    // The 100 moves cover 5 units of a path whose three chords alone are about 4.5 each, so the
    // end is never reached and no move is cut short.
    for (int i = 0; i < 100; ++i) {
        const float tfBefore = tf;
        Vector3 after = curve->MoveBy(tf, direction, 0.05f, SprelleClamping::Clamp, 0.002f);
        EXPECT_NEAR(Vector3::Distance(before, after), 0.05f, 0.005f) << i;
        before = after;
        lastStep = tf - tfBefore;
    }
    // The path starts slowly (half the chord's speed at an automatic end): early steps take more tf.
    float tf0 = 0;
    direction = 1;
    curve->MoveBy(tf0, direction, 0.05f, SprelleClamping::Clamp, 0.002f);
    // At the same distance, a slower start means a larger change of tf. The last step, taken well
    // inside the path, is the one to compare with.
    EXPECT_GT(tf0, lastStep * 1.2f);
}

TEST_F(SprelleSplineTest, ClearedPathKeepsNoPointWaitingToBeDestroyed) {
    SprelleSpline* s = SprelleSpline::Create();
    EXPECT_EQ(s->GetSceneObject()->Name(), "Sprelle Spline");
    ASSERT_EQ(s->ControlPointCount(), 1);
    EXPECT_TRUE(Near(s->ControlPoints()[0]->GetTransform()->Position(), Vector3::zero()));

    // Clear has to empty the lists at once, although the destroyed objects may stay under the
    // spline until the frame is over.
    s->Clear();
    EXPECT_EQ(s->ControlPointCount(), 0);
    EXPECT_EQ(s->Count(), 0);
    EXPECT_EQ(s->Length, 0);

    // Still in the same frame: the destroyed origin point must not come back.
    s->Add({{5, 0, 0}, {10, 0, 0}});
    ASSERT_EQ(s->ControlPointCount(), 2);
    EXPECT_TRUE(Near(s->ControlPoints()[0]->GetTransform()->Position(), {5, 0, 0}));
    EXPECT_NEAR(s->Length, 5, 1e-5f);
    EXPECT_TRUE(Near(s->Interpolate(0), {5, 0, 0}));

    Runtime().Step(0.02f);
    // After the step the destroyed origin point is gone from the children too, and the two added
    // points have survived the clean-up.
    EXPECT_EQ(s->GetTransform()->ChildCount(), 2);
    EXPECT_EQ(s->ControlPointCount(), 2);
    EXPECT_NEAR(s->Length, 5, 1e-5f);
}

TEST_F(SprelleSplineTest, GranularityBelowOneCountsAsOne) {
    SprelleSpline* s = Spline(SprelleInterpolation::CatmulRom, {{0, 0, 0}, {4, 0, 4}, {8, 0, 0}}, 0);
    // The bad value is reported once and then read as 1, which leaves each segment with its two
    // end points as the whole table.
    EXPECT_EQ(log.Count(engine::LogType::Error, "Granularity"), 1);
    ASSERT_EQ(s->Count(), 2);
    SprelleSplineSegment* first = s->Item(0);
    ASSERT_EQ(first->Approximation.size(), 2u);
    // A straight approximation between the control points.
    EXPECT_TRUE(Near(s->InterpolateFast(0.25f), {2, 0, 2}));
    EXPECT_TRUE(Near(s->InterpolateFast(1), {8, 0, 0}));
    // The length is the sum of the table's chords and not the arc length: twice the square root of
    // 4 * 4 + 4 * 4 = 32.
    EXPECT_NEAR(s->Length, 2 * std::sqrt(32.0f), 1e-4f);
    EXPECT_TRUE(Finite(s->GetTangentFast(0.3f)));
}

TEST_F(SprelleSplineTest, ZeroLengthSegmentsGiveFiniteFrames) {
    for (auto orientation : {SprelleOrientation::Tangent, SprelleOrientation::ControlPoints, SprelleOrientation::None})
        for (bool closed : {false, true}) {
            auto* s = SceneObject::Create("path")->AddComponent<SprelleSpline>();
            s->Interpolation = SprelleInterpolation::CatmulRom;
            s->Orientation = orientation;
            s->Swirl = SprelleOrientationSwirl::Segment;
            s->SwirlTurns = 1;
            s->Closed = closed;
            // Two pairs of points coincide, so two chords have length 0 and a tangent at their
            // ends can vanish. Normalising such a vector, or dividing by such a length, is what
            // would bring NaN into the frames.
            s->Add({{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 5, 10}});
            for (float tf = 0; tf <= 1.0001f; tf += 0.005f) {
                EXPECT_TRUE(Finite(s->InterpolateFast(tf))) << tf;
                EXPECT_TRUE(Finite(s->GetTangent(tf))) << tf;
                EXPECT_TRUE(Finite(s->GetTangentFast(tf))) << tf;
                EXPECT_TRUE(Finite(s->GetOrientationUpFast(tf))) << tf;
                Quaternion q = s->GetOrientationFast(tf);
                EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w)) << tf;
            }
            float tf = 0;
            int direction = 1;
            // The moves add up to 60 units, so the walk also keeps pushing against the clamped
            // end.
            for (int i = 0; i < 200; ++i) EXPECT_TRUE(Finite(s->MoveByFast(tf, direction, 0.3f, SprelleClamping::Clamp, 0.002f)));
            EXPECT_TRUE(std::isfinite(tf));
        }

    // A whole path of length 0 neither hangs nor leaves its point when looped or bounced.
    SprelleSpline* dot = Spline(SprelleInterpolation::Linear, {{3, 0, 0}, {3, 0, 0}});
    for (auto clamping : {SprelleClamping::Loop, SprelleClamping::PingPong, SprelleClamping::Clamp}) {
        float tf = 1;
        int direction = 1;
        EXPECT_TRUE(Near(dot->MoveBy(tf, direction, 2, clamping, 5), {3, 0, 0}));
        EXPECT_TRUE(std::isfinite(tf));
    }
}

TEST_F(SprelleSplineTest, AddingAfterAPointSplitsItsSegment) {
    SprelleSpline* s = Spline(SprelleInterpolation::Linear, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    std::vector<SprelleSplineSegment*> points = s->ControlPoints();
    // The new point goes to the middle of the segment that starts at the given one, here (5, 0,
    // 0), and takes the next place in the order.
    SprelleSplineSegment* added = s->Add(points[0], true);
    EXPECT_TRUE(Near(added->GetTransform()->Position(), {5, 0, 0}));
    // The last point starts no segment: the new one goes on it.
    SprelleSplineSegment* atEnd = s->Add(s->ControlPoints().back(), true);
    EXPECT_TRUE(Near(atEnd->GetTransform()->Position(), {10, 0, 10}));
    SprelleSplineSegment* appended = s->Add(nullptr, true);
    EXPECT_TRUE(Near(appended->GetTransform()->Position(), Vector3::zero()));

    std::vector<std::string> names;
    for (SprelleSplineSegment* p : s->ControlPoints()) names.push_back(p->GetSceneObject()->Name());
    // The points are renumbered without gaps after an insertion. As the order comes from the
    // names, two equal ones would leave the order of the path open.
    EXPECT_EQ(names, (std::vector<std::string>{"CP000", "CP001", "CP002", "CP003", "CP004", "CP005"}));
    EXPECT_EQ(s->ControlPoints()[1], added);
    EXPECT_EQ(s->Count(), 5);
    // 5 + 5 + 10 + 0 + the way back to the origin.
    EXPECT_NEAR(s->Length, 20 + std::sqrt(200.0f), 1e-4f);

    SprelleSpline* curve = Spline(SprelleInterpolation::CatmulRom, {{0, 0, 0}, {4, 0, 4}, {8, 0, 0}});
    // Read before Add, which changes the segment. The middle of the curve is (1.75, 0, 2.25), not
    // the chord's (2, 0, 2), so a split at the middle of the chord would fail here.
    const Vector3 middle = curve->Item(0)->Interpolate(0.5f);
    EXPECT_TRUE(Near(curve->Add(curve->ControlPoints()[0], true)->GetTransform()->Position(), middle));

    engine::Transform* aimed = s->AddAimedPoint(false);
    EXPECT_EQ(aimed->GetSceneObject()->Name(), "AimedPoint");
    EXPECT_EQ(s->AimedPoint.Get(), aimed);
    EXPECT_TRUE(Near(aimed->LocalPosition(), Vector3::zero()));  // the last point's
}

TEST_F(SprelleSplineTest, UpVectorsFollowTheOrientationRule) {
    // A flat curve in the ground plane: a frame carried along its tangents keeps pointing up.
    auto* s = SceneObject::Create("path")->AddComponent<SprelleSpline>();
    s->Interpolation = SprelleInterpolation::CatmulRom;
    s->Orientation = SprelleOrientation::Tangent;
    s->Add({{0, 0, 0}, {5, 0, 5}, {10, 0, 0}, {15, 0, -5}});
    for (float tf = 0; tf <= 1.0001f; tf += 0.05f) {
        // The curve never leaves the ground plane, so carrying the frame along it brings in no
        // roll, even where the bend changes sides.
        EXPECT_TRUE(Near(s->GetOrientationUpFast(tf), Vector3::up(), 1e-3f)) << tf;
        const Quaternion q = s->GetOrientationFast(tf);
        EXPECT_TRUE(Near(q * Vector3::forward(), s->GetTangentFast(tf).normalized(), 1e-3f)) << tf;
    }

    // One swirl turn per segment on a straight line: upside down half way along each segment.
    auto* swirl = SceneObject::Create("swirl")->AddComponent<SprelleSpline>();
    swirl->Orientation = SprelleOrientation::Tangent;
    swirl->Swirl = SprelleOrientationSwirl::Segment;
    swirl->SwirlTurns = 1;
    swirl->Add({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    // With 20 pieces to a segment, entry 10 is half a turn and points down, while entry 20 is a
    // full turn and points up again.
    EXPECT_TRUE(Near(swirl->Item(0)->ApproximationUp[10], Vector3::down(), 1e-3f));
    EXPECT_TRUE(Near(swirl->Item(1)->ApproximationUp[20], Vector3::up(), 1e-3f));

    // Blended between the control points' own up axes.
    auto* blend = SceneObject::Create("blend")->AddComponent<SprelleSpline>();
    blend->Orientation = SprelleOrientation::ControlPoints;
    std::vector<SprelleSplineSegment*> points = blend->Add({{0, 0, 0}, {0, 0, 10}});
    points[1]->GetTransform()->SetRotation(Quaternion::Euler(0, 0, 90));  // up axis turned to -x
    blend->Refresh(true, true, false);
    // Half of (0, 1, 0) plus half of (-1, 0, 0). The blend is not brought back to unit length, so
    // callers get a vector about 0.71 long here.
    EXPECT_TRUE(Near(blend->GetOrientationUpFast(0.5f), {-0.5f, 0.5f, 0}, 1e-4f));

    // The minimum axis of a tangent along y is x.
    auto* rising = SceneObject::Create("rising")->AddComponent<SprelleSpline>();
    rising->InitialUpVector = SprelleInitialUpDefinition::MinAxis;
    rising->Orientation = SprelleOrientation::Tangent;
    rising->Add({{0, 0, 0}, {0, 10, 1}});
    // The tangent (0, 10, 1) has its smallest part along x. The sign of the axis is left open,
    // hence the absolute value.
    EXPECT_NEAR(std::fabs(rising->Item(0)->ApproximationUp[0].x), 1, 1e-3f);

    // A closed frame meets itself.
    auto* ring = SceneObject::Create("ring")->AddComponent<SprelleSpline>();
    ring->Interpolation = SprelleInterpolation::CatmulRom;
    ring->Orientation = SprelleOrientation::Tangent;
    ring->Closed = true;
    ring->Add({{0, 0, 0}, {10, 3, 0}, {10, 0, 10}, {0, -3, 10}});
    ASSERT_EQ(ring->Count(), 4);
    // An up vector carried round a ring that isn't flat generally comes back rolled against its
    // start. The last entry can only equal the first if that remainder is taken out along the way.
    EXPECT_TRUE(Near(ring->Item(3)->ApproximationUp.back(), ring->Item(0)->ApproximationUp.front(), 1e-6f));
    for (SprelleSplineSegment* seg : ring->Segments())
        for (std::size_t i = 0; i < seg->ApproximationUp.size(); ++i) {
            EXPECT_NEAR(seg->ApproximationUp[i].magnitude(), 1, 1e-3f);
            // Up vectors must stay at right angles to the tangents, or a rotation made from the
            // two would lean. The tolerance is wider than for the length.
            EXPECT_NEAR(Vector3::Dot(seg->ApproximationUp[i], seg->ApproximationT[i]), 0, 2e-2f);
        }
}

TEST_F(SprelleSplineTest, TangentsLookAheadIntoTheNextSegment) {
    // The right angle shows which segment a tangent was taken from, since the two directions have
    // nothing in common.
    SprelleSpline* s = Spline(SprelleInterpolation::Linear, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    EXPECT_TRUE(Near(s->Item(0)->ApproximationT.front(), {1, 0, 0}));
    // At the joint the tangent already points along the next segment...
    EXPECT_TRUE(Near(s->Item(0)->ApproximationT.back(), {0, 0, 1}));
    EXPECT_TRUE(Near(s->Item(1)->ApproximationT.front(), {0, 0, 1}));
    // ... and at the open end it looks back, pointing forwards.
    EXPECT_TRUE(Near(s->Item(1)->ApproximationT.back(), {0, 0, 1}));
    EXPECT_TRUE(Near(s->GetTangent(0.25f), {1, 0, 0}));
    EXPECT_TRUE(Near(s->GetTangentFast(0.75f), {0, 0, 1}));
}

TEST_F(SprelleSplineTest, MovedPointRefreshesThePathNextFrame) {
    SprelleSpline* s = Spline(SprelleInterpolation::Linear, {{0, 0, 0}, {10, 0, 0}});
    // This step takes up any refresh left over from building the path, so the counter added next
    // starts from a settled state.
    Runtime().Step(0.02f);
    int refreshes = 0;
    s->OnRefresh.Add([&refreshes](SprelleSpline*) { ++refreshes; });
    // A frame without changes must not rebuild the path, or the tables would be computed anew in
    // each frame.
    Runtime().Step(0.02f);
    EXPECT_EQ(refreshes, 0);

    s->ControlPoints()[1]->GetTransform()->SetPosition({20, 0, 0});
    Runtime().Step(0.02f);
    EXPECT_EQ(refreshes, 1);
    EXPECT_NEAR(s->Length, 20, 1e-4f);

    s->AutoRefresh = false;
    s->ControlPoints()[1]->GetTransform()->SetPosition({30, 0, 0});
    Runtime().Step(0.02f);
    // The point now stands at 30 but the path still measures 20: without AutoRefresh a moved point
    // leaves the tables as they were.
    EXPECT_NEAR(s->Length, 20, 1e-4f);

    // Disabled, it is no longer initialised; enabled again, it refreshes.
    s->SetEnabled(false);
    EXPECT_FALSE(s->IsInitialized);
    s->SetEnabled(true);
    Runtime().Step(0.02f);
    EXPECT_TRUE(s->IsInitialized);
    // Enabling refreshes the path although AutoRefresh is still off, so the move to 30 is picked
    // up only now.
    EXPECT_NEAR(s->Length, 30, 1e-4f);
}

TEST_F(SprelleSplineTest, AimedPathSpansFromSourceToDestination) {
    // A template drawn from its origin to an aimed point 5 ahead.
    struct Case {
        Vector3 dest;
        Vector3 offset;
        float scale;
        float yaw;
    } cases[] = {{{0, 0, 20}, {}, 4, 0}, {{20, 0, 0}, {}, 4, 90}, {{0, 0, 5}, {0, 0, 5}, 2, 0}};
    for (const auto& c : cases) {
        SprelleSpline* s = Spline(SprelleInterpolation::Linear, {{0, 0, 0}, {0, 0, 5}});
        s->AimedPointPosition = {0, 0, 5};
        s->SourcePosition = {0, 0, 0};
        s->DestPosition = c.dest;
        s->DestOffset = c.offset;
        // The scale is the distance from source to destination plus offset, divided by the
        // template's 5: 20 / 5 = 4, and with the offset (5 + 5) / 5 = 2. It is the same on all
        // axes, so the shape of the path is kept.
        s->RefreshToAimedTarget();
        engine::Transform* t = s->GetTransform();
        EXPECT_TRUE(Near(t->LocalScale(), {c.scale, c.scale, c.scale}));
        EXPECT_NEAR(t->EulerAngles().y, c.yaw, 1e-3f);
        // The aimed point, taken through the spline's transform, has to land on the target; this
        // checks position, turn and scale together.
        EXPECT_TRUE(Near(t->TransformPoint({0, 0, 5}), c.dest + c.offset, 1e-3f));
    }

    // A destination transform is followed every frame.
    SprelleSpline* s = Spline(SprelleInterpolation::Linear, {{0, 0, 0}, {0, 0, 5}});
    s->AimedPointPosition = {0, 0, 5};
    s->SourcePosition = {1, 0, 0};
    auto* target = SceneObject::Create("target");
    target->GetTransform()->SetPosition({1, 0, 10});
    s->DestTransform = target->GetTransform();
    // No call to RefreshToAimedTarget is made here; the frame itself fits the path: 10 / 5 = 2,
    // and 20 / 5 = 4 once the target has moved.
    Runtime().Step(0.02f);
    EXPECT_TRUE(Near(s->GetTransform()->LocalScale(), {2, 2, 2}));
    target->GetTransform()->SetPosition({1, 0, 20});
    Runtime().Step(0.02f);
    EXPECT_TRUE(Near(s->GetTransform()->LocalScale(), {4, 4, 4}));
    // DestPosition is overwritten with the transform's position, so a value set by hand doesn't
    // last while DestTransform is set.
    EXPECT_TRUE(Near(s->DestPosition, {1, 0, 20}));
}

}  // namespace
