/*
 * Pins down the contract of TransformHelper against small hand-built scene trees: reparenting,
 * copied placements, lookup of components and attachment points, paths, angles, and behaviour
 * driven by timers or drags. Node builds the trees, and Names and OwnerNames flatten results into
 * comma-joined strings, so one comparison checks order, count and null entries together. The tests
 * run on the WorldTest fixture and read its log to tell a silent miss from a reported one.
 * SetSelfScaleTest adds the hub, because half of that behaviour shows only after time has been
 * stepped.
 */
#include "game/core/TransformHelper.h"

#include <gtest/gtest.h>

#include "engine/Quaternion.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "game/data/ConfigManager.h"
#include "game/frame/CommonManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/ui/widgets/EventTriggerListener.h"
#include "tests/support/TestWorld.h"

using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

namespace {

// Counts parent-change callbacks, which tells a real reparent from a skipped one. Elsewhere it is
// the component that the lookups search for.
struct Mark : engine::Script {
    int parentChanges = 0;

protected:
    void OnTransformParentChanged() override { ++parentChanges; }
};

// Parenting with false keeps the new node's local values, so it starts at its parent's placement:
// under a parent at (0, 3, 0) it stands at (0, 3, 0).
Transform* Node(const char* name, Transform* parent = nullptr) {
    Transform* t = SceneObject::Create(name)->GetTransform();
    t->SetParent(parent, false);
    return t;
}

std::string Names(const std::vector<Transform*>& list) {
    std::string s;
    // A null entry prints as the word null instead of being dropped, so an expected string such as
    // "OkBtn,null" also fixes where the gaps are.
    for (Transform* t : list) s += (s.empty() ? "" : ",") + (t ? t->GetSceneObject()->Name() : std::string("null"));
    return s;
}

template <class T>
std::string OwnerNames(const std::vector<T*>& list) {
    std::vector<Transform*> ts;
    // Null components go through as null transforms, which keeps the list the same length for
    // Names.
    for (T* c : list) ts.push_back(c ? c->GetTransform() : nullptr);
    return Names(ts);
}

::testing::AssertionResult Near(Vector3 a, Vector3 b, float eps = 1e-3f) {
    // The tolerance applies to the length of the difference, so the three axes share it. Angles
    // are compared as plain numbers: 270 and -90 count as different.
    if ((a - b).magnitude() <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.ToString() << " vs " << b.ToString();
}

}  // namespace

class TransformHelperTest : public WorldTest {};

TEST_F(TransformHelperTest, SetParentSilentReparentsOnlyOnAChange) {
    Transform* parent = Node("parent");
    parent->SetPosition({5, 0, 0});
    Transform* child = Node("child", parent);
    child->SetLocalPosition({1, 0, 0});
    // Added after Node has parented the child, so the count starts at zero for the calls under
    // test.
    auto* mark = child->GetSceneObject()->AddComponent<Mark>();

    // The child already has this parent, so no callback may fire.
    TransformHelper::SetParentSilent(child, parent);
    EXPECT_EQ(mark->parentChanges, 0);
    // By default the world placement is kept: local 1 under a parent at 5 becomes 6 at the top
    // level.
    TransformHelper::SetParentSilent(child, nullptr);
    EXPECT_EQ(mark->parentChanges, 1);
    EXPECT_TRUE(Near(child->Position(), {6, 0, 0}));
    // With false the local value is kept instead, so 6 stays 6 although the parent stands at 5.
    TransformHelper::SetParentSilent(child, parent, false);
    EXPECT_TRUE(Near(child->LocalPosition(), {6, 0, 0}));
    TransformHelper::SetParentSilent(nullptr, parent);
}

TEST_F(TransformHelperTest, MoveAllChildrenToParentMovesEveryChild) {
    Transform* root = Node("root");
    Transform* from = Node("from", root);
    from->SetPosition({0, 3, 0});
    // Five children make skipping visible. Moving a child out shrinks the list being walked, so a
    // plain forward index would take a, c and e and leave b and d behind.
    for (const char* n : {"a", "b", "c", "d", "e"}) Node(n, from);
    // With no destination given, the children go to the parent of the node they leave, here root.
    TransformHelper::MoveAllChildrenToParent(from, nullptr);
    EXPECT_EQ(from->ChildCount(), 0);
    // The children are appended behind "from" in their old order.
    EXPECT_EQ(Names(root->Children()), "from,a,b,c,d,e");
    // World placement survives the move: the child keeps the height of 3 it had from its old
    // parent, although root is at the origin.
    EXPECT_TRUE(Near(root->GetChild(1)->Position(), {0, 3, 0}));
}

TEST_F(TransformHelperTest, PlacementResetCopySwapAndSavedRecords) {
    Transform* a = Node("a");
    a->SetLocalPosition({1, 2, 3});
    a->SetLocalEulerAngles({0, 90, 0});
    a->SetLocalScale({2, 2, 2});
    Transform* b = Node("b");
    // The source comes first, the destination second.
    TransformHelper::CopyTo(a, b);
    EXPECT_TRUE(Near(b->LocalPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(b->LocalEulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(Near(b->LocalScale(), {2, 2, 2}));

    // The record has to be taken before Reset, as it is the only copy of the placement that Load
    // can put back.
    TransformHelper::TransformData saved(a);
    TransformHelper::Reset(a);
    EXPECT_TRUE(Near(a->LocalPosition(), {0, 0, 0}));
    EXPECT_TRUE(Near(a->LocalScale(), {1, 1, 1}));
    // Load writes the record into the transform and hands the same transform back; given null it
    // returns null. The swap further down relies on these restored values.
    EXPECT_EQ(saved.Load(a), a);
    EXPECT_TRUE(Near(a->LocalEulerAngles(), {0, 90, 0}));
    EXPECT_EQ(saved.Load(nullptr), nullptr);
    // Saving null returns a zeroed record and must not overwrite the one it is called on.
    TransformHelper::TransformData zero = saved.Save(nullptr);
    EXPECT_TRUE(Near(zero.Position, {0, 0, 0}));
    EXPECT_TRUE(Near(saved.Position, {1, 2, 3}));  // left as it was

    Transform* c = Node("c");
    c->SetPosition({-1, 0, 0});
    c->SetLocalScale({3, 3, 3});
    // Position, rotation and scale all change owner, and both sides must be read before either is
    // written; otherwise one placement would end up on both.
    TransformHelper::Swap(a, c);
    EXPECT_TRUE(Near(a->Position(), {-1, 0, 0}));
    EXPECT_TRUE(Near(a->LocalScale(), {3, 3, 3}));
    EXPECT_TRUE(Near(c->Position(), {1, 2, 3}));
    EXPECT_TRUE(Near(c->EulerAngles(), {0, 90, 0}));
    // A null on either side makes these calls do nothing, so reaching the end of the test is the
    // check.
    TransformHelper::Swap(a, nullptr);
    TransformHelper::CopyTo(nullptr, a);
}

TEST_F(TransformHelperTest, ComponentByNameMatchesExactlyOrByPrefix) {
    Transform* root = Node("BtnOk");
    Transform* panel = Node("Panel", root);
    Transform* okBtn = Node("OkBtn", panel);
    Transform* hidden = Node("BtnHidden", panel);
    hidden->GetSceneObject()->SetActive(false);
    // Each node except Panel gets a Mark, so Panel can stand for a node that is found but lacks
    // the component.
    auto* rootMark = root->GetSceneObject()->AddComponent<Mark>();
    auto* okMark = okBtn->GetSceneObject()->AddComponent<Mark>();
    auto* hiddenMark = hidden->GetSceneObject()->AddComponent<Mark>();

    // The node's own name comes first: a prefix match takes the root itself.
    EXPECT_EQ(TransformHelper::GetComponentByName<Mark>(root, "Btn", false, true), rootMark);
    // "OkBtn" holds "Btn" at its end, not at its start, so it is no prefix match.
    EXPECT_EQ(TransformHelper::GetComponentByName<Mark>(okBtn, "Btn", true, true), nullptr);
    EXPECT_EQ(TransformHelper::GetComponentByName<Mark>(panel, "BtnH", true, true), hiddenMark);
    // The bare name reaches a grandchild here, while the next call spells out the path to the same
    // node.
    EXPECT_EQ(TransformHelper::GetComponentByName<Mark>(root, "OkBtn", true), okMark);
    EXPECT_EQ(TransformHelper::GetComponentByName<Mark>(root, "Panel/OkBtn"), okMark);
    EXPECT_EQ(TransformHelper::GetComponentByName<Mark>(root, "Panel"), nullptr);  // found, carries none
    // Neither the failed prefix match nor the node without a Mark has logged anything. The exact
    // name missed next does, and its message gives both the name and the starting node.
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_EQ(TransformHelper::GetComponentByName<Mark>(root, "Missing"), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "Can not get Missing from BtnOk"), 1);
    EXPECT_EQ(TransformHelper::GetComponentByName<Mark>(nullptr, "x"), nullptr);

    // Without search the names are direct children or paths; inactive nodes only when asked.
    const std::vector<std::string> names = {"Panel/OkBtn", "Panel/BtnHidden", "Panel", "OkBtn"};
    // Four names give two entries. Panel/OkBtn yields its Mark and the inactive BtnHidden yields
    // nothing; of Panel, which has no Mark, and OkBtn, which is no direct child of root, just one
    // leaves a null. A result therefore can't be matched to its name by index.
    EXPECT_EQ(OwnerNames(TransformHelper::GetComponentsByNames<Mark>(root, names, false, false)), "OkBtn,null");
    // Allowing inactive nodes adds BtnHidden at the place its name has in the list.
    EXPECT_EQ(OwnerNames(TransformHelper::GetComponentsByNames<Mark>(root, names, true, false)), "OkBtn,BtnHidden,null");
    EXPECT_EQ(OwnerNames(TransformHelper::GetComponentsByNames<Mark>(panel, {"OkBtn", "BtnHidden"}, true)),
              "OkBtn,BtnHidden");
    // One prefix can match several nodes, and root is listed twice, so entries are not unique.
    EXPECT_EQ(OwnerNames(TransformHelper::GetComponentsByNames<Mark>(root, {"Btn"}, true, true, true)),
              "BtnOk,BtnOk,BtnHidden");
    EXPECT_EQ(OwnerNames(TransformHelper::GetComponentsByNames<Mark>(root, {"Btn"}, false, true, true)), "BtnOk,BtnOk");
    // A null root gives an empty list, not one null for each name.
    EXPECT_TRUE(TransformHelper::GetComponentsByNames<Mark>(nullptr, names).empty());
}

TEST_F(TransformHelperTest, ComponentsUpwardsAndDownwards) {
    Transform* top = Node("top");
    Transform* mid = Node("mid", top);
    Transform* low = Node("low", mid);
    auto* topMark = top->GetSceneObject()->AddComponent<Mark>();
    auto* midMark = mid->GetSceneObject()->AddComponent<Mark>();
    auto* lowMark = low->GetSceneObject()->AddComponent<Mark>();
    // The search starts above the given node, so low's own Mark is passed over; the SelfAndParent
    // form begins with it.
    EXPECT_EQ(TransformHelper::GetComponentInParent<Mark>(low), midMark);
    EXPECT_EQ(TransformHelper::GetComponentInSelfAndParent<Mark>(low), lowMark);
    // Deactivating mid makes low inactive in the hierarchy as well, though low's own flag is
    // untouched.
    mid->GetSceneObject()->SetActive(false);
    // mid and low are inactive now; top is the first active one above.
    EXPECT_EQ(TransformHelper::GetComponentInParent<Mark>(low), topMark);
    EXPECT_EQ(TransformHelper::GetComponentInParent<Mark>(low, true), midMark);
    // Top has a Mark but no parent, and its own component does not count.
    EXPECT_EQ(TransformHelper::GetComponentInParent<Mark>(top), nullptr);

    std::vector<Mark*> seen;
    // The starting node is left out, inactive nodes are still visited, and a parent comes before
    // its child.
    TransformHelper::Recursive<Mark>(top, [&](Mark* m) { seen.push_back(m); });
    EXPECT_EQ(seen, (std::vector<Mark*>{midMark, lowMark}));
}

TEST_F(TransformHelperTest, AttachmentPointsByName) {
    // A body point's node name is "Point" plus the enumerator; a hit point's is "PointHit_" plus
    // the enumerator.
    EXPECT_EQ(TransformHelper::GetBodyPointName(TransformHelper::BodyPoint::FX_Muzzle), "PointFX_Muzzle");
    EXPECT_EQ(TransformHelper::GetBodyPointName(TransformHelper::BodyPoint::Other_OilDrum_Down), "PointOther_OilDrum_Down");
    EXPECT_EQ(TransformHelper::GetHitPointName(TransformHelper::HitPoint::AP_Hit_1), "PointHit_AP_Hit_1");
    // Values outside the enum give an empty name, whether above the range or negative.
    EXPECT_EQ(TransformHelper::GetBodyPointName(static_cast<TransformHelper::BodyPoint>(99)), "");
    EXPECT_EQ(TransformHelper::GetHitPointName(static_cast<TransformHelper::HitPoint>(-1)), "");
    // The numbered names come back without the leading "Point" that the nodes in the model carry.
    EXPECT_EQ(TransformHelper::GetGasVentBodyPointName(3), "FX_GasVent_3");
    EXPECT_EQ(TransformHelper::GetBulletBornBodyPointName(6), "FX_BulletBorn_6");

    Transform* model = Node("model");
    Transform* turret = Node("turret", model);
    Transform* muzzle = Node("PointFX_Muzzle", turret);
    Transform* hit = Node("PointHit_AP_Hit_2", model);
    Node("PointFX_GasVent_3", turret);
    Node("PointFX_GasVent_1", model);
    Node("PointFX_GasVent_6", model);  // beyond the count
    EXPECT_EQ(TransformHelper::GetBodyPointTransform(model, TransformHelper::BodyPoint::FX_Muzzle), muzzle);
    // A defined point that the model lacks gives null and, as the last check shows, logs no error.
    EXPECT_EQ(TransformHelper::GetBodyPointTransform(model, TransformHelper::BodyPoint::CloseUp), nullptr);
    // An undefined value has an empty name, and the lookup then answers with the model itself, so
    // a result that isn't null does not prove that a point was found.
    EXPECT_EQ(TransformHelper::GetBodyPointTransform(model, static_cast<TransformHelper::BodyPoint>(99)), model);
    EXPECT_EQ(TransformHelper::GetHitPointTransform(model, TransformHelper::HitPoint::AP_Hit_2), hit);
    EXPECT_EQ(TransformHelper::GetBodyPointTransform(nullptr, TransformHelper::BodyPoint::FX_Muzzle), nullptr);
    // This overload takes a model and returns nodes in number order: 1 precedes 3 although 3 was
    // created first. The absent 2 leaves no null entry.
    EXPECT_EQ(Names(TransformHelper::GetGasVentBodyPointName(model)), "PointFX_GasVent_1,PointFX_GasVent_3");
    EXPECT_TRUE(TransformHelper::GetBulletBornBodyPointTransform(model).empty());
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(TransformHelperTest, NamePathsAndIndexPathsFindTheNodeBack) {
    Transform* root = Node("root");
    // The siblings x, y and z push A and B away from index 0, so that a wrong index can't pass by
    // luck.
    Node("x", root);
    Transform* a = Node("A", root);
    Node("y", a);
    Node("z", a);
    Transform* b = Node("B", a);
    Transform* c = Node("C", b);

    // The root's own name is not part of the path, which is why the same root has to be given
    // again to resolve it.
    EXPECT_EQ(TransformHelper::GetInternalPath(c, root), "A/B/C");
    EXPECT_EQ(TransformHelper::FindByInternalPath(root, "A/B/C"), c);
    // A is child 1 of root, B is child 2 of A and C is child 0 of B, giving "1_2_0".
    EXPECT_EQ(TransformHelper::GetInternalChildIndexPath(c, root), "1_2_0");
    EXPECT_EQ(TransformHelper::FindByInternalChildIndexPath(root, "1_2_0"), c);
    // The node list includes both ends, unlike the two path strings.
    EXPECT_EQ(TransformHelper::GetHierarchyStructureFromChild(c, a), (std::vector<Transform*>{a, b, c}));

    EXPECT_EQ(TransformHelper::GetInternalPath(root, root), "");
    EXPECT_EQ(TransformHelper::GetInternalChildIndexPath(root, root), "");
    // The empty path is what a node has relative to itself, so resolving it returns the starting
    // node.
    EXPECT_EQ(TransformHelper::FindByInternalPath(b, ""), b);
    EXPECT_EQ(TransformHelper::FindByInternalChildIndexPath(b, ""), b);
    EXPECT_EQ(TransformHelper::FindByInternalPath(root, "A/Q"), nullptr);
    // An index out of range and a segment that is not a number both end in null.
    EXPECT_EQ(TransformHelper::FindByInternalChildIndexPath(root, "1_7"), nullptr);
    EXPECT_EQ(TransformHelper::FindByInternalChildIndexPath(root, "1_x"), nullptr);

    // A root that is no ancestor: the path starts at the topmost one.
    Transform* stranger = Node("stranger");
    EXPECT_EQ(TransformHelper::GetInternalPath(b, stranger), "root/A/B");
    // The topmost node has no parent, so its index is -1; A at 1 and B at 2 follow.
    EXPECT_EQ(TransformHelper::GetInternalChildIndexPath(b, stranger), "-1_1_2");
    EXPECT_EQ(Names(TransformHelper::GetHierarchyStructureFromChild(b, stranger)), "root,A,B");
    EXPECT_TRUE(TransformHelper::GetHierarchyStructureFromChild(nullptr, root).empty());

    EXPECT_EQ(TransformHelper::GetChildIndexOfParent(root), -1);
    EXPECT_EQ(TransformHelper::GetChildIndexOfParent(nullptr), -1);
    EXPECT_EQ(TransformHelper::GetChildIndexOfParent(b), 2);
}

TEST_F(TransformHelperTest, TopParentStopsAfterFiveSteps) {
    std::vector<Transform*> chain{Node("n0")};
    // Each node hangs under the one before, so chain[i] has exactly i ancestors.
    for (int i = 1; i <= 9; ++i) chain.push_back(Node(("n" + std::to_string(i)).c_str(), chain.back()));
    // Five steps up from n9 end at n4, which still has a parent. From n3 the real top is reached
    // after three, so the result is the root only for nodes at most five levels deep.
    EXPECT_EQ(TransformHelper::GetTopParentOfTransform(chain[9]), chain[4]);
    EXPECT_EQ(TransformHelper::GetTopParentOfTransform(chain[3]), chain[0]);
    EXPECT_EQ(TransformHelper::GetTopParentOfTransform(chain[0]), chain[0]);
    EXPECT_EQ(TransformHelper::GetTopParentOfTransform(nullptr), nullptr);
}

TEST_F(TransformHelperTest, AnglesTakeTheShortWay) {
    // Each axis of the second angle is shifted by 360 when it lies more than 180 from the first:
    // 350 seen from 10 becomes -10, and 10 seen from 350 becomes 370. A difference of exactly 180
    // is left alone.
    struct Case {
        Vector3 from, to, expected;
    } cases[] = {
        {{0, 10, 0}, {0, 350, 0}, {0, -10, 0}},
        {{0, 350, 0}, {0, 10, 0}, {0, 370, 0}},
        {{90, 0, 0}, {100, 180, 270}, {100, 180, -90}},
        {{0, 0, 0}, {0, 180, 0}, {0, 180, 0}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(TransformHelper::LimitToSmallRotation(c.from, c.to), c.expected)) << c.to.ToString();
}

TEST_F(TransformHelperTest, LookAtAngles) {
    Transform* eye = Node("eye");
    eye->SetPosition({0, 0, 0});
    eye->SetEulerAngles({0, 90, 0});  // facing +x
    Transform* target = Node("target");
    // The angle is unsigned, so targets on the left and right both give 90. Height is ignored: (3,
    // 7, 3) counts as (3, 0, 3), which is 45 degrees off +x.
    struct Case {
        Vector3 at;
        float angle;
    } cases[] = {{{5, 0, 0}, 0}, {{-5, 0, 0}, 180}, {{0, 0, 5}, 90}, {{0, 0, -5}, 90}, {{3, 7, 3}, 45}};
    for (const Case& c : cases) {
        target->SetPosition(c.at);
        EXPECT_NEAR(TransformHelper::LookAtTargetAngleY(eye, target), c.angle, 0.01f) << c.at.ToString();
    }
    EXPECT_EQ(TransformHelper::LookAtTargetAngleY(nullptr, target), 0);

    // The result is a world angle: the eye's own yaw of 90 is not subtracted. Straight up reads as
    // a pitch of 270, not -90.
    EXPECT_TRUE(Near(TransformHelper::GetLookAtEuler(eye, {-1, 0, 0}), {0, 270, 0}));
    EXPECT_TRUE(Near(TransformHelper::GetLookAtEuler(eye, {0, 1, 0}), {270, 0, 0}));
}

TEST_F(TransformHelperTest, AlignToAnOffsetOfAnotherTransform) {
    Transform* anchor = Node("anchor");
    anchor->SetPosition({10, 0, 0});
    anchor->SetEulerAngles({0, 90, 0});
    Transform* t = Node("t");
    // The offset lies along the axis the anchor is turned about, so it simply adds: (10, 0, 0)
    // becomes (10, 1, 0). Zero angles take over the anchor's yaw.
    TransformHelper::AlignToOffsetOfTransform(t, anchor, {0, 1, 0}, {0, 0, 0});
    EXPECT_TRUE(Near(t->Position(), {10, 1, 0}));
    EXPECT_TRUE(Near(t->EulerAngles(), {0, 90, 0}));

    // With the parent at the origin the child lands on the target.
    Transform* parent = Node("parent");
    Transform* child = Node("child", parent);
    child->SetLocalPosition({0, 0, 2});
    TransformHelper::AlignChildByMoveParent(child, anchor);
    // An anchor with a yaw of 90 looks along +x, and the child must do so too once its parent has
    // been turned.
    EXPECT_TRUE(Near(child->Rotation() * Vector3::forward(), anchor->Forward()));
    TransformHelper::AlignChildByMoveParent(parent, anchor);  // no parent: nothing
}

namespace {

// Prepares the hub, since SetSelfScale sets the scale to one at once but leaves the compensation
// to a timer that moves only when the hub is ticked.
class SetSelfScaleTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        hub = CommonManager::Instance();
        hub->GuidGenerator()->Init();
    }
    // The hub's timers moved on by `seconds`.
    void Advance(float seconds) {
        // Runtime and hub advance by the same amount, so their clocks stay in step.
        Runtime().Step(seconds);
        hub->Tick(seconds);
    }
    // node under a parent under a rectangle (or a plain transform) under "Canvas".
    Transform* Chain(Vector3 grandScale, bool rectangle = true) {
        Transform* canvas = Node("Canvas");
        SceneObject* panel = SceneObject::Create("Panel");
        // The transform is fetched anew after this call, so the lines below work on whichever one
        // the panel then has.
        if (rectangle) engine::RectTransform::Ensure(panel);
        panel->GetTransform()->SetParent(canvas, false);
        panel->GetTransform()->SetLocalPosition(Vector3(3, 4, 0));
        panel->GetTransform()->SetLocalScale(grandScale);
        // The inner call runs first: Holder goes under the panel and Node under Holder, which
        // makes the panel the node's grandparent.
        Transform* node = Node("Node", Node("Holder", panel->GetTransform()));
        // A starting scale that is neither one nor an expected result makes the immediate reset
        // visible.
        node->SetLocalScale(Vector3(5, 5, 5));
        return node;
    }

    CommonManager* hub = nullptr;
};

TEST_F(SetSelfScaleTest, CompensatesTheGrandparentScaleAfterTheDelay) {
    struct Row {
        Vector3 grandScale, expected;
    } rows[] = {
        {Vector3(2, 4, 0.5f), Vector3(0.5f, 0.25f, 2)},
        {Vector3(1.005f, 0.995f, 1), Vector3(1, 1, 1)},  // close enough to one: left alone
        {Vector3(2, 0, 1), Vector3(0.5f, 0, 1)},          // a flat axis divides to zero, not to infinity
    };
    for (const Row& row : rows) {
        // Each row must produce its own log line, so the previous row's is removed.
        log.Clear();
        Transform* node = Chain(row.grandScale);
        TransformHelper::SetSelfScale(node);
        EXPECT_TRUE(Near(node->LocalScale(), Vector3(1, 1, 1)));
        Advance(0.15f);
        EXPECT_TRUE(Near(node->LocalScale(), Vector3(1, 1, 1)));
        // This brings the total to 0.25 seconds. Nothing had changed at 0.15, so the delay ends
        // between the two.
        Advance(0.1f);
        EXPECT_TRUE(Near(node->LocalScale(), row.expected)) << row.expected.ToString();
        EXPECT_TRUE(log.Contains("Panel  Canvas  (3.0, 4.0, 0.0)"));
    }
}

TEST_F(SetSelfScaleTest, NothingHappensLaterWithoutARectangleOrANode) {
    Transform* plain = Chain(Vector3(2, 2, 2), false);
    // The grandparent here is no rectangle, and the orphan below has no grandparent; both still
    // get the immediate reset to one.
    TransformHelper::SetSelfScale(plain);
    Transform* orphan = Node("Orphan");
    orphan->SetLocalScale(Vector3(3, 3, 3));
    TransformHelper::SetSelfScale(orphan);
    Transform* gone = Chain(Vector3(2, 2, 2));
    TransformHelper::SetSelfScale(gone);
    // Destroyed while its timer is still waiting, so the callback must cope with a node that is
    // gone.
    engine::Object::Destroy(gone->GetSceneObject());
    TransformHelper::SetSelfScale(nullptr);
    Advance(0.5f);
    EXPECT_TRUE(Near(plain->LocalScale(), Vector3(1, 1, 1)));
    EXPECT_TRUE(Near(orphan->LocalScale(), Vector3(1, 1, 1)));
    EXPECT_FALSE(log.Contains("Panel"));
}

TEST_F(TransformHelperTest, RotateTargetZAxisTurnsTheTargetAboutYWhileDragged) {
    CommonManager::Instance();
    // The rotation speed comes from this config, so it must exist before a drag is handled.
    ManagerMediator::ConfigManager()->ClientGameConfig = std::make_shared<ClientGameConfig>();
    ManagerMediator::ConfigManager()->ClientGameConfig->TankArrayTankRotationSpeed = 50;  // half a degree a pixel
    auto* area = engine::SceneObject::Create("Area");
    auto* listener = EventTriggerListener::Get(area);
    int oldDown = 0;
    listener->OnDownDelegate.Add([&oldDown](engine::SceneObject*, engine::PointerEventData&) { ++oldDown; });
    engine::Transform* model = engine::SceneObject::Create("Model")->GetTransform();
    model->SetLocalEulerAngles({10, 20, 0});
    TransformHelper::RotateTargetZAxis(listener, model);
    // The null call must also leave the handlers of the line above in place, or the drags below
    // would turn nothing.
    TransformHelper::RotateTargetZAxis(listener, nullptr);  // nothing

    engine::PointerEventData data;
    // The event data is never filled in; the finger's position reaches the handlers through Input,
    // which gets a runtime step after each move.
    auto at = [&](float x) {
        engine::Input::MoveTouch(0, {x, 300});
        Runtime().Step(0.02f);
    };
    engine::Input::BeginTouch(0, {400, 300});
    Runtime().Step(0.02f);
    // The press fixes the start: finger at x 400, yaw 20.
    listener->OnDownDelegate.Invoke(area, data);
    at(360);
    listener->OnDragDelegate.Invoke(area, data);
    // From 400 to 360 is 40 pixels to the left, which adds 20 degrees; the pitch stays as it was.
    EXPECT_NEAR(model->LocalEulerAngles().y, 20 + 0.5f * 40, 1e-3f);
    EXPECT_NEAR(model->LocalEulerAngles().x, 10, 1e-3f);
    at(420);
    listener->OnDragDelegate.Invoke(area, data);  // from the same start: the angles at the press
    // At 420 the finger is 20 pixels to the right of the press, so the yaw is 20 - 10 = 10.
    EXPECT_NEAR(model->LocalEulerAngles().y, 20 - 0.5f * 20, 1e-3f);
    listener->OnUpDelegate.Invoke(area, data);
    EXPECT_EQ(oldDown, 0);  // the handlers were replaced, not chained

    engine::Object::DestroyImmediate(model->GetSceneObject());
    listener->OnDragDelegate.Invoke(area, data);  // a destroyed target is left alone
}

}  // namespace
