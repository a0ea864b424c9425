/*
 * Checks the transform hierarchy and the rotation maths beneath it. The quaternion tests fix the
 * conventions, a left-handed frame with angles applied z, x, y, and the transform tests rely on
 * them when they compare world and local poses. Chain builds nested parents from local poses, and
 * the two Near helpers compare positions by distance and rotations by angle. The remaining tests
 * cover reparenting, its refusal where it would form a loop, turning about own or world axes, and
 * the order of siblings, including root objects.
 */
#include "engine/Transform.h"

#include <gtest/gtest.h>

#include "engine/Quaternion.h"
#include "engine/SceneObject.h"
#include "tests/support/TestWorld.h"

using engine::Quaternion;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

namespace {

::testing::AssertionResult Near(Vector3 a, Vector3 b, float eps = 1e-3f) {
    // Returning an AssertionResult instead of a bool lets a failed check print both vectors.
    if ((a - b).magnitude() <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.ToString() << " vs " << b.ToString();
}

::testing::AssertionResult Near(Quaternion a, Quaternion b) {
    // Compares the angle between the rotations and not the four components, because q and -q are
    // the same rotation with opposite signs.
    if (engine::Quaternion::Angle(a, b) <= 0.05f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << engine::Quaternion::Angle(a, b) << " degrees";
}

// Serves as a local pose in Chain and as a world pose in the round trip test, where the scale is
// left unset and not used.
struct Pose {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// Makes each pose a child of the one before and returns the innermost transform, or null for an
// empty list. Parenting comes first and the local values after it, so the poses are read as local
// to their parent.
Transform* Chain(const std::vector<Pose>& poses) {
    Transform* parent = nullptr;
    for (const Pose& p : poses) {
        Transform* t = SceneObject::Create("node")->GetTransform();
        t->SetParent(parent, false);
        t->SetLocalPosition(p.position);
        t->SetLocalEulerAngles(p.euler);
        t->SetLocalScale(p.scale);
        parent = t;
    }
    return parent;
}

}  // namespace

class TransformTest : public WorldTest {};

TEST_F(TransformTest, EulerAnglesApplyZThenXThenYInALeftHandedFrame) {
    // Each row turns in by euler and must arrive at out. The rows with two angles are the ones
    // that tell the order of the axes apart.
    struct Case {
        Vector3 euler, in, out;
    } cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        // z first takes right to up, then x takes up to forward; x first would leave up.
        {{90, 0, 90}, Vector3::right(), Vector3::forward()},
        // x first takes forward to down, then y leaves it.
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out)) << c.euler.ToString();
}

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360) {
    // The pitches lie within 90 degrees of level: 300 is -60 and 350 is -10. Past that, the same
    // rotation can also be written as a second triple, so comparing the angles one by one would no
    // longer be fair.
    const Vector3 cases[] = {{10, 20, 30}, {350, 0, 0}, {0, 270, 45}, {80, 190, 359}, {300, 120, 200}};
    for (Vector3 e : cases) {
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        EXPECT_TRUE(Near(back, e)) << e.ToString();
        // Compares the rotations as well, which holds whichever triple was read back.
        EXPECT_TRUE(Near(Quaternion::Euler(back), Quaternion::Euler(e)));
    }
    EXPECT_TRUE(Near(Quaternion::Euler(0, -10, 0).eulerAngles(), {0, 350, 0}));
}

TEST_F(TransformTest, WorldAndLocalRoundTripUnderNestedParents) {
    // Uneven scales appear only on parents without rotation. An uneven scale above a rotated child
    // transform shears its space, which a position, rotation and scale cannot express exactly.
    const std::vector<std::vector<Pose>> chains = {
        {{{1, 2, 3}, {0, 0, 0}, {1, 1, 1}}},
        {{{0, 5, 0}, {0, 90, 0}, {2, 2, 2}}, {{1, 0, 0}, {30, 0, 0}, {1, 1, 1}}},
        {{{-3, 1, 4}, {10, 20, 30}, {0.5f, 0.5f, 0.5f}}, {{2, -1, 0}, {0, 0, 45}, {3, 3, 3}},
         {{0, 0, 1}, {15, 250, 5}, {1, 1, 1}}},
        {{{1, 1, 1}, {0, 0, 0}, {2, 3, 4}}, {{1, 2, 3}, {0, 0, 0}, {1, 0.5f, 2}}},
    };
    const Pose worlds[] = {{{0, 0, 0}, {0, 0, 0}, {}}, {{4, -2, 7}, {20, 40, 60}, {}}, {{-1, 9, 3}, {270, 10, 0}, {}}};
    for (const auto& chain : chains) {
        Transform* parent = Chain(chain);
        for (const Pose& w : worlds) {
            Transform* t = SceneObject::Create("child")->GetTransform();
            t->SetParent(parent, false);
            t->SetPosition(w.position);
            t->SetRotation(Quaternion::Euler(w.euler));
            EXPECT_TRUE(Near(t->Position(), w.position));
            EXPECT_TRUE(Near(t->Rotation(), Quaternion::Euler(w.euler)));
            // The local pose is what the parent's frame makes of it.
            EXPECT_TRUE(Near(parent->TransformPoint(t->LocalPosition()), w.position));
            EXPECT_TRUE(Near(parent->InverseTransformPoint(w.position), t->LocalPosition()));
            Vector3 local = t->LocalPosition();
            // Writing back the local position just read must not move the object, which shows that
            // the two setters agree on the parent's frame.
            t->SetLocalPosition(local);
            EXPECT_TRUE(Near(t->Position(), w.position));
        }
    }
}

TEST_F(TransformTest, ReparentKeepsTheWorldPoseOrTheLocalOne) {
    const std::vector<Pose> parents = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{5, 1, -2}, {0, 90, 0}, {2, 2, 2}},
        {{-1, 3, 2}, {30, 60, 90}, {0.5f, 0.5f, 0.5f}},
        {{2, 2, 2}, {0, 0, 0}, {1, 2, 4}},
    };
    for (const Pose& p : parents) {
        Transform* parent = Chain({p});
        Transform* t = SceneObject::Create("child")->GetTransform();
        t->SetPosition({1, 2, 3});
        t->SetRotation(Quaternion::Euler(10, 20, 30));
        t->SetLocalScale({2, 2, 2});
        // With no second argument the world pose is kept, so the local values must change to make
        // up for the parent.
        t->SetParent(parent);
        EXPECT_EQ(t->Parent(), parent);
        EXPECT_TRUE(Near(t->Position(), {1, 2, 3}));
        EXPECT_TRUE(Near(t->Rotation(), Quaternion::Euler(10, 20, 30)));
        EXPECT_TRUE(Near(t->LossyScale(), {2, 2, 2}));

        // Back to the root keeping world, then under the parent keeping the local pose.
        t->SetParent(nullptr);
        // Without a parent, local and world are the same, so the original world position must
        // reappear as the local one.
        EXPECT_TRUE(Near(t->LocalPosition(), {1, 2, 3}));
        t->SetParent(parent, false);
        EXPECT_TRUE(Near(t->LocalPosition(), {1, 2, 3}));
        // The local values stay at (1, 2, 3), so the object is now where the parent's frame puts
        // that point.
        EXPECT_TRUE(Near(t->Position(), parent->TransformPoint({1, 2, 3})));
    }
}

TEST_F(TransformTest, ReparentUnderOwnDescendantIsRefused) {
    Transform* a = SceneObject::Create("A")->GetTransform();
    Transform* b = SceneObject::Create("B")->GetTransform();
    b->SetParent(a);
    // This would close a loop, as b is already below a. The call must leave both parents as they
    // were and log one error.
    a->SetParent(b);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(b->Parent(), a);
    EXPECT_EQ(log.Count(engine::LogType::Error, "child of itself"), 1);
}

TEST_F(TransformTest, LookRotationFacesTheDirectionWithUpKeptUp) {
    // The directions are not of unit length, apart from the axes, so LookRotation must normalise.
    // The last one is parallel to up, where up gives no hint about the roll.
    const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-2, 0.5f, 3}, {0, 1, 0}};
    for (Vector3 d : dirs) {
        Quaternion q = Quaternion::LookRotation(d);
        EXPECT_TRUE(Near(q * Vector3::forward(), d.normalized())) << d.ToString();
        // When looking straight up, the object's own up lies level and its y is 0, so the small
        // negative margin absorbs rounding.
        EXPECT_GE((q * Vector3::up()).y, -1e-4f) << d.ToString();
    }
    // Straight up or down is a pure pitch.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up()).eulerAngles(), {270, 0, 0}));
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::down()).eulerAngles(), {90, 0, 0}));
    Transform* t = SceneObject::Create("eye")->GetTransform();
    t->SetPosition({1, 0, 1});
    // LookAt takes a point, not a direction: from (1, 0, 1) to (1, 0, -5) is (0, 0, -6), which is
    // straight back, a yaw of 180.
    t->LookAt({1, 0, -5});
    EXPECT_TRUE(Near(t->Forward(), Vector3::back()));
    EXPECT_TRUE(Near(t->EulerAngles(), {0, 180, 0}));
}

TEST_F(TransformTest, RotateInWorldOrOwnAxes) {
    // The parent's yaw of 90 keeps the two sets of axes apart; without it, own x and world x would
    // coincide and both calls would do the same.
    Transform* parent = Chain({{{0, 0, 0}, {0, 90, 0}, {1, 1, 1}}});
    Transform* self = SceneObject::Create("self")->GetTransform();
    self->SetParent(parent, false);
    Transform* world = SceneObject::Create("world")->GetTransform();
    world->SetParent(parent, false);
    self->Rotate({90, 0, 0});
    world->Rotate({90, 0, 0}, engine::Space::World);
    // About its own x (the world's -z after the parent's turn) forward tips down; about the
    // world's x the forward (world +x) stays put.
    EXPECT_TRUE(Near(self->Forward(), Vector3::down()));
    EXPECT_TRUE(Near(world->Forward(), Vector3::right()));
    // Forward lies on the turning axis and would stay put even if nothing had happened; up moving
    // to forward proves the turn.
    EXPECT_TRUE(Near(world->Up(), Vector3::forward()));
}

TEST_F(TransformTest, SiblingOrderForChildrenAndRoots) {
    Transform* parent = SceneObject::Create("P")->GetTransform();
    // Keeps the order of creation, so kids[3] is "d" wherever it stands among its siblings.
    std::vector<Transform*> kids;
    for (const char* n : {"a", "b", "c", "d"}) {
        kids.push_back(SceneObject::Create(n)->GetTransform());
        kids.back()->SetParent(parent);
    }
    auto names = [](const std::vector<Transform*>& list) {
        std::string s;
        for (Transform* t : list) s += t->GetSceneObject()->Name();
        return s;
    };
    kids[3]->SetAsFirstSibling();
    EXPECT_EQ(names(parent->Children()), "dabc");
    kids[3]->SetAsLastSibling();
    // From "abcd" again, "a" is taken out and put back at index 2, counted in the resulting order:
    // "bcad".
    kids[0]->SetSiblingIndex(2);
    EXPECT_EQ(names(parent->Children()), "bcad");
    // An index past the end is clamped to the last place, here 3.
    kids[1]->SetSiblingIndex(99);
    EXPECT_EQ(names(parent->Children()), "cadb");
    EXPECT_EQ(kids[1]->GetSiblingIndex(), 3);

    Transform* r1 = SceneObject::Create("r1")->GetTransform();
    Transform* r2 = SceneObject::Create("r2")->GetTransform();
    // Roots are ordered as they were created: P is 0, r1 is 1, r2 is 2. The four children left
    // this order when they were parented.
    EXPECT_EQ(r2->GetSiblingIndex(), 2);
    r2->SetAsFirstSibling();
    EXPECT_EQ(r2->GetSiblingIndex(), 0);
    // Moving r2 to the front pushes P and r1 back by one each.
    EXPECT_EQ(parent->GetSiblingIndex(), 1);
    EXPECT_EQ(r1->GetSiblingIndex(), 2);
}
